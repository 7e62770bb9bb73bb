// Any bytes as a memory dump file, through every tool's reader as the import
// uses them: a score of the family's, and either LAS text or the one failure
// with nothing written.
#include "FuzzCheck.h"

#include "downhole/MemoryReaders.h"
#include "downhole/ToolRegistry.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdlib>
#include <ctime>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool zoneSet = [] {
        setenv("TZ", "UTC0", 1);
        tzset();
        return true;
    }();
    (void)zoneSet;
    silenceQtMessages();

    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    tool::MemoryFileReader file(&in);
    const std::vector<tool::RankedMemoryReader> ranked =
        tool::rankMemoryReaders(file, tool::allToolInstances(tool::toolRegistryInstance()));
    fuzzRequire(ranked.size() == 6);
    for (const tool::RankedMemoryReader& entry : ranked) {
        fuzzRequire(entry.score == 0 || entry.score == 0.95F || entry.score == 1);
        QByteArray las;
        QBuffer out(&las);
        out.open(QIODevice::ReadWrite);
        file.message.clear();
        file.seek(0);
        if (entry.reader->convert(file, out))
            fuzzRequire(las.startsWith("~Version Information\n") && las.contains("\n~Ascii\n"));
        else
            fuzzRequire(las.isEmpty() && file.message == "Error: invalid source file.");
    }
    return 0;
}
