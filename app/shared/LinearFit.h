#pragma once

#include <QList>
#include <QPointF>

#include <optional>

// A straight line y = slope × x + offset.
struct LinearLaw {
    double slope = 0.0;
    double offset = 0.0;
};

// The least-squares line through the points (x the input, y the measured
// value), or none when it cannot serve as a calibration: fewer than two
// points, inputs that are all equal (|n·Sxx − Sx²| ≤ 1e-9·n·Sxx, which also
// catches the rounding residue of equal inputs), a slope that is not above 0,
// or a result that is not finite.
std::optional<LinearLaw> fitCalibrationLine(const QList<QPointF>& points);
