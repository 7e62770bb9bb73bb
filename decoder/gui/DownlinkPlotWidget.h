#pragma once

#include <QBrush>
#include <QFrame>
#include <QPen>
#include <QString>

#include <vector>

// One labelled interval of the downlink timeline, in seconds from the start.
struct ScheduleLabel {
    QString text;
    double start = 0.0;
    double end = 0.0;
};

// The downlink timeline: labelled slots on top, the pump switches below as
// on/off slots with arrows, a time axis counted from the first switch, and
// the elapsed time as a shaded bar.
class DownlinkPlotWidget : public QFrame {
    Q_OBJECT
public:
    explicit DownlinkPlotWidget(QWidget* parent = nullptr);

    void setSchedule(const std::vector<double>& times, const std::vector<ScheduleLabel>& labels);
    void setPosition(double seconds);

    const std::vector<double>& switchTimes() const { return m_switchTimes; }
    const std::vector<ScheduleLabel>& labels() const { return m_labels; }
    double span() const { return m_span; }
    double position() const { return m_position; }

    QSize sizeHint() const override;

    // Seconds between axis labels on an axis `width` pixels wide at `scale`
    // pixels per second, with labels of `textWidth`.
    static int axisStep(int width, double scale, int textWidth);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int xOf(double seconds) const;
    void drawLabels(QPainter& painter, const QRect& row) const;
    void drawPumps(QPainter& painter, const QRect& row) const;
    void drawSlot(QPainter& painter, const QRect& slot, bool open) const;
    void drawArrow(QPainter& painter, QPoint from, QPoint tip) const;
    void drawAxis(QPainter& painter, const QRect& row) const;

    QRect m_textRect;
    std::vector<double> m_switchTimes;
    std::vector<ScheduleLabel> m_labels;
    QRect m_plotRect;
    double m_position = 0.0;
    double m_span = 60.0;
    double m_scale = 1.0;
    QPen m_switchPen;
    QBrush m_pumpBrush;
    QPen m_textPen;
    QBrush m_labelBrush;
    QBrush m_elapsedBrush;
};
