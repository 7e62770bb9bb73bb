// Any bytes as a time-depth text file: whatever the reader keeps is a pair of
// a whole second and a finite depth, in time order, and the file reads as its text does.
#include "fuzz/FuzzCheck.h"
#include "logs/TimeDepth.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>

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
    return 0;
}
