#pragma once

#include <QList>
#include <QPointF>

#include <optional>

// A straight line y = slope × x + offset.
struct LinearLaw {
    double slope = 0.0;
    double offset = 0.0;
};

// A law that can serve as a calibration: slope and offset finite, slope above 0.
bool isUsableCalibration(const LinearLaw& law);

// The least-squares line through the points (x the input, y the measured
// value), or none when it cannot serve as a calibration: fewer than two
// points, inputs that are all equal (|n·Sxx − Sx²| ≤ 1e-9·n·Sxx, which also
// catches the rounding residue of equal inputs), or a line that is not a
// usable calibration.
std::optional<LinearLaw> fitCalibrationLine(const QList<QPointF>& points);
