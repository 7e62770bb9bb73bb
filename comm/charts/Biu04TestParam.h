#pragma once

#include "base/LinearFit.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>

#include <string>
#include <string_view>

class QChart;
class QColor;
class QLabel;
class QLineSeries;
class QStandardItemModel;
class QValueAxis;
class QWidget;

// One measured channel of the interface block (tool power voltage, current,
// pressure input): turns raw codes into values with y = slope × code + offset,
// keeps the last chartLength values for its chart line, shows the mean of the
// last meanLength, and owns the coefficients read from the block, fitted from
// measurements and written back.
class Biu04TestParam : public QObject {
    Q_OBJECT
public:
    static constexpr int chartLength = 200;
    static constexpr int meanLength = 50;

    // The value label is a child of parent; the axis goes to the chart's left
    // and the series onto the chart's first horizontal axis and this axis.
    Biu04TestParam(uint id, const QString& name, const QString& unit, QChart* chart, QWidget* parent);

    // The channel's name and unit in the language now in use: the axis
    // title, the series, the value shown and the measurements' columns
    // take them.
    void setNames(const QString& name, const QString& unit);

    void addSample(uint code);
    // The eight bytes slope, offset (float32) of the block's answer. A
    // shorter answer is not taken and leaves the coefficients unread;
    // coefficients that are no usable calibration count as read but stay.
    void setCoefficientsFromReply(std::string_view data);
    // The least-squares line of (code, measured value); taken only when it
    // is a usable calibration.
    void fitCoefficients(const QList<QPointF>& points);
    void setCoefficients(const LinearLaw& law);
    // Channel id (u16), slope and offset (float32), little-endian.
    std::string coefficientsPayload() const;
    QString formulaText() const;
    void setColor(const QColor& color);
    void setAxisRange(double low, double high);

    // The calibration measurements, kept for every later calibration dialog;
    // made on first use, owned by the channel.
    QStandardItemModel* measurements();

    uint id() const { return m_id; }
    const QString& name() const { return m_name; }
    const QString& unit() const { return m_unit; }
    QLabel* valueLabel() const { return m_valueLabel; }
    QValueAxis* axis() const { return m_axis; }
    QLineSeries* series() const { return m_series; }
    bool coefficientsRead() const { return m_coefficientsRead; }
    double slope() const { return m_slope; }
    double offset() const { return m_offset; }
    double value() const { return m_value; }
    double meanCode() const { return m_meanCode; }
    // The y of chart point i; 0 before the first sample.
    double chartValue(int i) const;

signals:
    void coeffChanged();

private:
    void showValue();
    void nameMeasurementColumns();

    uint m_id;
    QString m_name;
    QString m_unit;
    QLabel* m_valueLabel;
    QValueAxis* m_axis;
    QLineSeries* m_series;
    bool m_coefficientsRead = false;
    double m_slope = 0.02;
    double m_offset = 0.0;
    QStandardItemModel* m_measurements = nullptr;
    double m_value = 0.0;
    double m_meanCode = 0.0;
    QList<QPointF> m_points;
    QList<uint> m_codes;
};
