// Any bytes as a time-depth text file: whatever the reader keeps is a pair of
// a whole second and a finite depth, in time order, and the file reads as its
// text does; rows mapped by it get depths that are numbers and never decrease,
// and the pairs written again read back, each a line can hold.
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

// Rows on every time of the pairs and half a second after it.
void checkMapping(const QList<TimeDepthPair>& pairs)
{
    std::vector<double> times;
    for (const TimeDepthPair& pair : pairs)
        times.insert(times.end(), {pair.time, pair.time + 0.5});
    std::sort(times.begin(), times.end());
    std::vector<double> depths(times.size(), 7.0);
    TimeDepthMapping mapping;
    mapping.maxTimeStep = 1e9;
    mapping.maxDepthStep = 1e300;
    TimeDepthMapping::Counts counts;
    const std::vector<bool> changed = mapping.map(times, depths, pairs, &counts);
    double last = -std::numeric_limits<double>::infinity();
    qsizetype mapped = 0;
    for (size_t row = 0; row < depths.size(); ++row) {
        fuzzRequire(std::isfinite(depths[row]));
        if (!changed[row] || depths[row] == MwdNullValue)
            continue;
        fuzzRequire(depths[row] >= last);
        last = depths[row];
        ++mapped;
    }
    fuzzRequire(counts.mapped == mapped && counts.mapped <= counts.inSpan);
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
    checkMapping(pairs);
    checkWrittenAgain(pairs, dir.filePath(QStringLiteral("written.txt")));
    return 0;
}
