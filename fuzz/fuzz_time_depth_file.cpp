// Any bytes as a time-depth text file: whatever the reader keeps is a pair of
// a whole second and a finite depth, in time order, and the file reads as its
// text does; the pairs written again read back, each a line can hold. Rows
// mapped by it, before, on, between and after its times, some without a depth,
// with depths reset where none is found or kept, under the dialog's limits and
// under none: depths that are numbers and never decrease, rows outside the
// source's span left alone, a row that gets no depth losing the one it had
// only when resetting, and the rows counted as mapped and erased those that
// got one and lost one. The same rows in a table, among rows without a date:
// those left alone and counted, the others as the mapping of the dated ones.
#include "fuzz/FuzzCheck.h"
#include "logs/TimeDepth.h"
#include "logs/TimeDepthMapping.h"
#include "project/MwdRecord.h"
#include "project/MwdTable.h"
#include "project/MwdTrackHeader.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>
#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace {

// Rows before, on and after each time of the source, ascending.
std::vector<double> rowTimes(const QList<TimeDepthPair>& pairs)
{
    std::vector<double> times;
    for (const TimeDepthPair& pair : pairs)
        times.insert(times.end(), {pair.time - 1.5, pair.time, pair.time + 0.5});
    std::sort(times.begin(), times.end());
    return times;
}

// Every third row has no depth yet.
std::vector<double> rowDepths(size_t count)
{
    std::vector<double> depths(count);
    for (size_t row = 0; row < count; ++row)
        depths[row] = row % 3 == 2 ? MwdNullValue : 7.0;
    return depths;
}

void checkMapping(const QList<TimeDepthPair>& pairs, bool resetUndefined, bool limited)
{
    const std::vector<double> times = rowTimes(pairs);
    const std::vector<double> before = rowDepths(times.size());
    std::vector<double> depths = before;
    TimeDepthMapping mapping;
    mapping.resetUndefined = resetUndefined;
    if (!limited) {
        mapping.maxTimeStep = 1e9;
        mapping.maxDepthStep = 1e300;
    }
    TimeDepthMapping::Counts counts;
    const std::vector<bool> changed = mapping.map(times, depths, pairs, &counts);
    // The source says something only from its first time to its last.
    const bool spans = pairs.size() >= 2;
    const double first = spans ? pairs.front().time : 0.0;
    const double last = spans ? pairs.back().time : 0.0;
    double mapped = -std::numeric_limits<double>::infinity();
    qsizetype changedRows = 0;
    qsizetype rowsGivenADepth = 0;
    qsizetype erasedRows = 0;
    for (size_t row = 0; row < depths.size(); ++row) {
        fuzzRequire(std::isfinite(depths[row]));
        const bool inSpan = spans && times[row] >= first && times[row] <= last;
        if (!changed[row]) {
            fuzzRequire(depths[row] == before[row]);
            // Resetting leaves a row of the span no depth the source did not give it.
            fuzzRequire(!inSpan || !resetUndefined || before[row] == MwdNullValue);
            continue;
        }
        fuzzRequire(inSpan);
        ++changedRows;
        if (depths[row] == MwdNullValue) {
            erasedRows += before[row] != MwdNullValue; // reset (or mapped to the absent value itself)
            continue;
        }
        fuzzRequire(depths[row] >= mapped);
        mapped = depths[row];
        ++rowsGivenADepth;
    }
    fuzzRequire(counts.mapped + counts.erased <= counts.inSpan && counts.mapped >= rowsGivenADepth);
    // A row changes by being mapped, or by losing its depth when resetting.
    fuzzRequire(counts.mapped + counts.erased == changedRows);
    fuzzRequire(resetUndefined || counts.erased == 0);
    // Rows mapped to the absent value itself read as erased too.
    fuzzRequire(counts.erased <= erasedRows && erasedRows <= counts.erased + counts.mapped - rowsGivenADepth);
}

// The rows of checkMapping in a table, a row without a date (absent, NaN, infinite)
// after every fourth: those keep their depth and are counted, the dated ones take
// the depths the mapping gives them alone.
void checkApply(const QList<TimeDepthPair>& pairs, bool resetUndefined)
{
    const std::vector<double> times = rowTimes(pairs);
    std::vector<double> expected = rowDepths(times.size());
    const double noDates[] = {MwdNullValue, std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity()};
    QList<MwdRecord> records;
    std::vector<int> datedRows;
    qsizetype undated = 0;
    for (size_t i = 0; i < times.size(); ++i) {
        datedRows.push_back(int(records.size()));
        MwdRecord& dated = records.emplace_back();
        dated.values[0] = times[i];
        dated.values[1] = expected[i];
        if (i % 4 == 1) {
            MwdRecord& undatedRow = records.emplace_back();
            undatedRow.values[0] = noDates[undated++ % 3];
            undatedRow.values[1] = 5.0;
        }
    }
    TimeDepthMapping mapping;
    mapping.resetUndefined = resetUndefined;
    TimeDepthMapping::Counts mapped;
    mapping.map(times, expected, pairs, &mapped);

    MwdTrackHeader header;
    header.kind = MwdTrackHeader::Logging;
    header.setColumns({});
    MwdTable table(nullptr, header, records, nullptr);
    TimeDepthMapping::Counts applied;
    fuzzRequire(mapping.apply(table, pairs, &applied));
    fuzzRequire(table.rowCount() == records.size());
    fuzzRequire(applied.withoutTime == undated);
    fuzzRequire(applied.inSpan == mapped.inSpan && applied.mapped == mapped.mapped && applied.erased == mapped.erased);
    for (size_t i = 0; i < datedRows.size(); ++i)
        fuzzRequire(table.value(datedRows[i], 1) == expected[i]);
    for (int row = 0; row < table.rowCount(); ++row) {
        if (!std::isfinite(records[row].values[0]) || records[row].values[0] == MwdNullValue)
            fuzzRequire(table.value(row, 1) == 5.0);
    }
}

// The pairs written again: a line for each pair a line can hold, and each line reads back.
void checkWrittenAgain(const QList<TimeDepthPair>& pairs, const QString& path)
{
    qsizetype written = -1;
    fuzzRequire(writeTimeDepthFile(path, pairs, nullptr, &written));
    fuzzRequire(written == std::count_if(pairs.begin(), pairs.end(), fitsTimeDepthLine));
    fuzzRequire(readTimeDepthFile(path).size() == written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool zoneSet = [] {
        // Local times of files without a suffix need a zone with daylight saving to be read in.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
        return true;
    }();
    (void)zoneSet;
    static QTemporaryDir dir;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = dir.filePath(QStringLiteral("depths.txt"));
    {
        QFile file(path);
        fuzzRequire(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    const QList<TimeDepthPair> pairs = readTimeDepthFile(path);
    fuzzRequire(pairs == parseTimeDepthText(bytes));
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        fuzzRequire(std::isfinite(pairs[i].depth));
        fuzzRequire(pairs[i].time == std::trunc(pairs[i].time));
        fuzzRequire(i == 0 || pairs[i - 1].time <= pairs[i].time);
    }
    checkWrittenAgain(pairs, dir.filePath(QStringLiteral("written.txt")));
    for (const bool resetUndefined : {true, false}) {
        for (const bool limited : {true, false})
            checkMapping(pairs, resetUndefined, limited);
        checkApply(pairs, resetUndefined);
    }
    return 0;
}
