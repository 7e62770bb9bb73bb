// Any bytes as a time-depth text file: whatever the reader keeps is a pair of
// a whole second and a finite depth, in time order, and the file reads as its
// text does; the pairs written again read back, each a line can hold. Rows
// mapped by it, before, on, between and after its times, some without a depth,
// with depths reset where none is found or kept, under the dialog's limits and
// under none: depths that are numbers and never decrease, rows outside the
// source's span left alone, a row that gets no depth losing the one it had
// only when resetting, and the rows counted as mapped those that got one.
#include "fuzz/FuzzCheck.h"
#include "logs/TimeDepth.h"
#include "logs/TimeDepthMapping.h"
#include "project/MwdRecord.h"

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

void checkMapping(const QList<TimeDepthPair>& pairs, bool resetUndefined, bool limited)
{
    std::vector<double> times;
    for (const TimeDepthPair& pair : pairs)
        times.insert(times.end(), {pair.time - 1.5, pair.time, pair.time + 0.5});
    std::sort(times.begin(), times.end());
    // Every third row has no depth yet.
    std::vector<double> before(times.size());
    for (size_t row = 0; row < before.size(); ++row)
        before[row] = row % 3 == 2 ? MwdNullValue : 7.0;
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
        if (depths[row] == MwdNullValue)
            continue; // reset (or mapped to the absent value itself)
        fuzzRequire(depths[row] >= mapped);
        mapped = depths[row];
        ++rowsGivenADepth;
    }
    fuzzRequire(counts.mapped <= counts.inSpan && counts.mapped >= rowsGivenADepth);
    // Without resetting, a row changes only by being mapped.
    fuzzRequire(resetUndefined ? counts.mapped <= changedRows : counts.mapped == changedRows);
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
    }
    return 0;
}
