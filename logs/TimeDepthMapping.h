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

    // What a mapping found: the rows within the source's span, those of them given a
    // depth, those whose depth was erased (reset, none found), and the rows left alone
    // for having no time.
    struct Counts {
        qsizetype inSpan = 0;
        qsizetype mapped = 0;
        qsizetype erased = 0;
        qsizetype withoutTime = 0;
    };

    // Depths of rows at these times (ascending) from the source (ascending by
    // time), interpolated linearly within each step of the source and never
    // decreasing along time. Rows before the source's first time or past its
    // last are left alone, even when resetting, and so is every row when the
    // source is empty. True for each depth that changed; *counts, when given,
    // says what was found.
    std::vector<bool> map(std::span<const double> times, std::span<double> depths,
                          const QList<TimeDepthPair>& source, Counts* counts = nullptr) const;
    // The same on the table's rows in time order (value 0 time, value 1 MD);
    // rows without a time (absent or no finite number) are left alone. Changed
    // rows are marked modified and the table is saved (false when refused).
    bool apply(MwdTable& table, QList<TimeDepthPair> source, Counts* counts = nullptr) const;
};
