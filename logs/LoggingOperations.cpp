/*
 * Batch operations on a logging table whose columns 0 and 1 hold time and measured depth.
 * timeDepthPairs and computeRop collect the rows that have both values and stable-sort them by
 * time. computeRop turns consecutive pairs into rate rows that it appends to the table holding an
 * ROP column. calculateTvd, correctRows and shiftTimes rewrite records in place, mark them
 * Modified and save the table once at the end, returning what the save returns.
 */
#include "logs/LoggingOperations.h"

#include "downhole/well/DerivedMappings.h"
#include "logs/LoggingSession.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "project/SurveyParamNames.h"
#include "wellpath/wpSurveyTrack.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

void sortByTime(QList<TimeDepthPair>& pairs)
{
    // A stable sort keeps rows of equal time in row order; in computeRop such a pair then has a
    // zero time step and gives no rate.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const TimeDepthPair& a, const TimeDepthPair& b) { return a.time < b.time; });
}

// The row's time and depth (moved by offset); none where either is absent or no finite number.
std::optional<TimeDepthPair> rowPair(const MwdTable& table, int row, double offset)
{
    const double time = finiteOrAbsent(table.value(row, 0));
    const double depth = finiteOrAbsent(table.value(row, 1));
    if (time == MwdNullValue || depth == MwdNullValue)
        return std::nullopt;
    return TimeDepthPair{time, depth + offset};
}

} // namespace

// The table must not be null; it is dereferenced at once.
QList<TimeDepthPair> timeDepthPairs(const MwdTable* table, double offset)
{
    QList<TimeDepthPair> pairs;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (const std::optional<TimeDepthPair> pair = rowPair(*table, row, offset))
            pairs.append(*pair);
    }
    sortByTime(pairs);
    return pairs;
}

bool computeRop(MwdTable* table, const std::vector<int>& rows, qsizetype* madeRows)
{
    if (madeRows)
        *madeRows = 0;
    QList<TimeDepthPair> pairs;
    for (const int row : rows) {
        if (const std::optional<TimeDepthPair> pair = rowPair(*table, row, 0.0))
            pairs.append(*pair);
    }
    // With fewer than two pairs there is no step. This is success, because nothing was refused.
    if (pairs.size() < 2)
        return true;
    sortByTime(pairs);
    int ropColumn = -1;
    // The target may be a different table from the source; ropColumn receives the place of its ROP
    // column.
    MwdTable* target = MwdTables::instance()->findTableByColumn(QLatin1String("ROP"), &ropColumn);
    if (!target)
        return true;
    const double offset = sessionDepthOffset(table->header().trackId);
    QList<MwdRecord> made;
    for (qsizetype i = 1; i < pairs.size(); ++i) {
        const double stepDepth = pairs[i].depth - pairs[i - 1].depth;
        const double stepTime = pairs[i].time - pairs[i - 1].time;
        // The sensor offset is added only to the depth stored; the steps are taken between raw
        // depths, where it cancels out.
        const double depth = pairs[i].depth + offset;
        // Time is in seconds and the rate per hour: 10 depth units over 600 s is 10 / (600/3600) =
        // 60 per hour. findRow on column 1 skips depths the target already holds, so running this
        // again adds no duplicates.
        const double rop = stepDepth / (stepTime / 3600.0);
        // Depths far beyond any well overflow the step or the rate: such a pair has no rate to store.
        if (stepTime == 0.0 || stepDepth < 0.0 || !std::isfinite(rop) || !std::isfinite(depth)
            || target->findRow(1, depth) >= 0)
            continue;
        MwdRecord record;
        record.values[0] = pairs[i].time;
        record.values[1] = depth;
        record.values[size_t(ropColumn)] = rop;
        made.append(record);
    }
    if (made.isEmpty())
        return true;
    // All rows go in one append; madeRows is set only when the append succeeds.
    if (!target->appendRecords(made))
        return false;
    if (madeRows)
        *madeRows = made.size();
    return true;
}

bool calculateTvd(MwdTable& table, const QList<int>& rows, wpSurveyTrack& track, double altitude)
{
    // The place of the TVDSS column, -1 when the table has none.
    const int tvdss = table.header().indexOf(systemColumnName(3));
    for (const int row : rows) {
        MwdRecord record = table.record(row);
        // The MD in column 1 gives the TVD written to column 2.
        const double tvd = track.interpolateAtMd(record.values[1]);
        record.values[2] = tvd;
        // With no TVD, the TVDSS value is left as it was.
        if (tvdss >= 0 && tvd != MwdNullValue)
            record.values[size_t(tvdss)] = finiteOrAbsent(altitude - tvd);
        record.flags |= MwdRecord::Modified;
        table.setRecord(row, record);
    }
    return table.save();
}

bool correctRows(MwdTable& table, const QList<int>& rows, const QJsonValue& bhcSettings)
{
    const std::vector<DerivedMapping> mappings = buildDerivedMappings(table.header(), bhcSettings);
    for (const int row : rows) {
        MwdRecord record = table.record(row);
        applyDerivedMappings(mappings, record);
        record.flags |= MwdRecord::Modified;
        table.setRecord(row, record);
    }
    return table.save();
}

bool shiftTimes(MwdTable& table, int firstRow, int64_t seconds, int* undated)
{
    if (undated)
        *undated = 0;
    // Nothing is written or saved, and true is returned.
    if (seconds == 0 || firstRow < 0)
        return true;
    for (int row = firstRow; row < table.rowCount(); ++row) {
        MwdRecord record = table.record(row);
        // A row without a time (absent or no finite number) has none to move.
        if (finiteOrAbsent(record.values[0]) == MwdNullValue) {
            if (undated)
                ++*undated;
            continue;
        }
        // The shift is applied as a double; the time stays in the units of column 0.
        record.values[0] += double(seconds);
        record.flags |= MwdRecord::Modified;
        table.setRecord(row, record);
    }
    return table.save();
}
