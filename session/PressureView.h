#pragma once

#include "decoder/PressureValue.h"

#include <QRectF>
#include <QWidget>

#include <memory>

class PressureRange;

// The standpipe pressure gauge: a bar filled up to the pressure, a scale from
// zero to the transducer's full range, the pumps threshold, two markers of the
// pumps range to drag and the pressure in large digits. Bound to one range,
// whose unit and limits it shows and changes.
class PressureView : public QWidget {
    Q_OBJECT
public:
    explicit PressureView(QWidget* parent = nullptr);
    ~PressureView() override;

    // Follows every change of the range and sends the operator's changes to it.
    void setPressureSettings(PressureRange* range);
    // A transducer current in mA.
    void setValue(double milliamps);
    // The shown pressure in the range's unit.
    double value() const;
    void refresh();
    // The caption along the bar: "Pressure, " and the unit's symbol.
    QString caption() const;

    // What the last paint drew, and the gauge's own limits.
    QRectF bar() const;
    double gaugeMinimum() const;
    double gaugeMaximum() const;
    double threshold() const;
    bool markersEnabled() const;
    // The marker's value; after a paint also its place (0 the minimum, 1 the maximum).
    double markerValue(int marker) const;
    QPointF markerPlace(int marker) const;

signals:
    void userChangeUnit(PressureValue::Unit unit);
    void userChangeRange(double vmin, double vmax);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Impl;
    void applyRange(const PressureRange* range);

    std::unique_ptr<Impl> d;
};
