#pragma once

#include "wellpath/SurveyStation.h"

#include <QGraphicsView>
#include <QList>
#include <QPointF>

#include <vector>

class QChart;
class QGraphicsTextItem;
class QSplineSeries;

// The directional probe's last 16 raw sensor samples as curves, and the survey
// values computed from the latest one in a table beside them.
class ToolDpTestGraphView : public QGraphicsView {
    Q_OBJECT
public:
    static constexpr int pointCount = 16;

    explicit ToolDpTestGraphView(QWidget* parent = nullptr);
    ~ToolDpTestGraphView() override;

    // Ax, Ay, Az, Mx, My, Mz, Temp; a shorter list changes no sensor value.
    void addSample(const QList<double>& sample);
    // Every value absent; the curves keep their points.
    void clearValues();
    // Station values for ids 0 to 30, the gamma reading for 259, else absent.
    double value(unsigned id) const;

    // Written by the diagnostics before each sample.
    double gamma = 0;
    double toolFaceOffset = 0;
    double batteryVoltage = 0;

    QList<QPointF> curvePoints(int curve) const { return m_curves[size_t(curve)].points; }
    // The value table as the operator reads it.
    QString tableText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Curve {
        int id;
        QSplineSeries* series;
        QList<QPointF> points;
    };

    void addPoint(Curve& curve, double value);
    void computeStation();
    static QString valueRow(int id, double value);
    void arrangeItems();

    QChart* m_chart;
    QGraphicsTextItem* m_table;
    std::vector<Curve> m_curves;
    SurveyStation m_station;
};
