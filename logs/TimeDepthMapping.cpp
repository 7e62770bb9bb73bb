/*
 * Fills table depths from a time-depth record by walking the table's timed rows and the record's
 * pairs together in time order. apply sorts the source and the rows that have a time, copies their
 * times and depths into arrays, and lets map interpolate and apply the limits. It then writes back
 * only the rows map marks changed and saves the table. map keeps a single forward cursor into the
 * source, so both inputs must ascend by time.
 */
#include "logs/TimeDepthMapping.h"

#include "base/NullValue.h"
#include "project/MwdTable.h"

#include <algorithm>
#include <limits>

std::vector<bool> TimeDepthMapping::map(std::span<const double> times, std::span<double> depths,
                                        const QList<TimeDepthPair>& source, Counts* counts) const
{
    Counts found;
    std::vector<bool> changed(times.size(), false);
    const qsizetype n = source.size();
    // The depth last given; a later row whose interpolated depth falls below it gets none, which
    // keeps mapped depths from decreasing.
    double last = std::numeric_limits<double>::lowest();
    qsizetype j = 0;
    for (size_t row = 0; row < times.size(); ++row) {
        const double time = times[row];
        // Moves j to the first pair at or after the row's time, never leaving it at 0, so source[j
        // - 1] exists. Rows ascend, so j never moves back. Example: source times 10, 20 and 30
        // with a row at 25 stop j at 2, which gives the step from 20 to 30.
        while (j < n && (j == 0 || source[j].time < time))
            ++j;
        // Past the last source time, or with fewer than two pairs, no later row can be mapped.
        if (j >= n)
            break;
        const TimeDepthPair& before = source[j - 1];
        const TimeDepthPair& after = source[j];
        const double dt = time - before.time;
        // Before the source's first time the source says nothing: the row keeps its depth.
        if (dt < 0.0)
            continue;
        ++found.inSpan;
        const double stepTime = after.time - before.time;
        const double stepDepth = after.depth - before.depth;
        // Two records of one second (times are read to the second): a row at
        // that second takes the first one's depth, as it does inside the source.
        const double fraction = stepTime > 0.0 ? dt / stepTime : 0.0;
        const double depth = fraction * stepDepth + before.depth;
        // Example with the defaults: pairs (10 s, 100 m) and (20 s, 101 m) and a row at 15 s give
        // fraction 0.5 and depth 100.5. The steps of 10 s and 1 m are within the limits, so the
        // row is given that depth; a flat step gives nothing.
        const bool given = stepTime <= maxTimeStep && stepDepth > 0.0 && stepDepth <= maxDepthStep && depth >= last;
        if (given) {
            last = depth;
            depths[row] = depth - offsetToBit;
            changed[row] = true;
            ++found.mapped;
        } else if (resetUndefined && depths[row] != MwdNullValue) {
            depths[row] = MwdNullValue;
            changed[row] = true;
            ++found.erased;
        }
    }
    if (counts)
        *counts = found;
    return changed;
}

bool TimeDepthMapping::apply(MwdTable& table, QList<TimeDepthPair> source, Counts* counts) const
{
    std::stable_sort(source.begin(), source.end(),
                     [](const TimeDepthPair& a, const TimeDepthPair& b) { return a.time < b.time; });
    // A row without a time has no place in the source: the absent value would read as 1969.
    std::vector<int> order;
    order.reserve(size_t(table.rowCount()));
    for (int row = 0; row < table.rowCount(); ++row) {
        if (finiteOrAbsent(table.value(row, 0)) != MwdNullValue)
            order.push_back(row);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return table.value(a, 0) < table.value(b, 0); });
    std::vector<double> times(order.size());
    std::vector<double> depths(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        times[i] = table.value(order[i], 0);
        depths[i] = table.value(order[i], 1);
    }
    const std::vector<bool> changed = map(times, depths, source, counts);
    if (counts)
        counts->withoutTime = table.rowCount() - qsizetype(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        if (!changed[i])
            continue;
        MwdRecord record = table.record(order[i]);
        record.values[1] = depths[i];
        record.flags |= MwdRecord::Modified;
        table.setRecord(order[i], record);
    }
    return table.save();
}
