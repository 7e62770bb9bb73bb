#pragma once

#include "logs/plot/PlotCurve.h"

#include <QJsonObject>

#include <cstddef>
#include <vector>

class QJsonValue;

// One column (track) of a log plot: its value scale and grid, and its curves
// in drawing order.
struct PlotColumn {
    enum Scale { Linear = 0, Logarithmic = 1 }; // any other value: no scale and no curves drawn

    int scale = Linear;
    int major = 1;  // major divisions across the column, 1..10
    int minor = 10; // minor divisions per major one, 0..10
    double logbase = 10.0;
    std::vector<PlotCurve> curves;
    int left = 0; // page pixels, set by the plot engine
    int right = 0;

    // Lenient; grid counts and log base are held where drawing stays bounded.
    static PlotColumn fromJson(const QJsonValue& json);
    QJsonObject toJson() const;

    // Before the curve at index, or appended when index is past the end; then unifyLogRanges.
    void insertCurve(std::size_t index, const QJsonValue& json);
    // Both bounds positive and at least one log base apart.
    bool isValidLogRange(double a, double b) const;
    // A logarithmic column gives all its curves the first valid range among
    // them (1..200 when none has one) and turns their automatic range off.
    void unifyLogRanges();
};
