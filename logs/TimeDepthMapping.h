#pragma once

#include "logs/TimeDepth.h"

#include <QList>

#include <span>
#include <vector>

class MwdTable;

// How rows take their depth from a record of depth against time.
struct TimeDepthMapping {
    double offsetToBit = 0.0;  // subtracted from the record's depth: the sensor lies above the bit
    double maxDepthStep = 2.0; // longer steps of the record map nothing
    double maxTimeStep = 60.0; // seconds; longer gaps of the record map nothing
    bool resetUndefined = true; // rows that get no depth lose the one they had

    // Depths of rows at these times (ascending) from the source (ascending by
    // time), interpolated linearly within each step of the source and never
    // decreasing along time. Rows before the source's first time or past its
    // last are left alone, even when resetting, and so is every row when the
    // source is empty. True for each depth that changed.
    std::vector<bool> map(std::span<const double> times, std::span<double> depths,
                          const QList<TimeDepthPair>& source) const;
    // The same on the table's rows in time order (value 0 time, value 1 MD);
    // changed rows are marked modified and the table is saved (false when refused).
    bool apply(MwdTable& table, QList<TimeDepthPair> source) const;
};
