// Any bytes as a memory dump file, through every tool's reader as the import
// uses them: a score of the family's, and either LAS text that the LAS import
// reads (mnemonics each once, every record a number per curve) or the one
// failure with nothing written.
#include "FuzzCheck.h"

#include "base/AsciiText.h"

#include "downhole/MemoryReaders.h"
#include "downhole/ToolRegistry.h"

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QSet>

#include <cstdlib>
#include <ctime>

namespace {

// The curve section's mnemonics are distinct (case ignored) and each record
// line holds one number per curve.
void requireReadableLas(const QByteArray& las)
{
    const QList<QByteArray> lines = las.split('\n');
    const qsizetype curvesAt = lines.indexOf("~Curve Information Block") + 1;
    const qsizetype asciiAt = lines.indexOf("~Ascii");
    fuzzRequire(curvesAt > 0 && asciiAt >= curvesAt);
    QSet<QByteArray> mnemonics;
    for (qsizetype i = curvesAt; i < asciiAt; ++i) {
        const QByteArray mnemonic = lines[i].left(lines[i].indexOf('.')).trimmed().toLower();
        fuzzRequire(!mnemonic.isEmpty() && !mnemonic.contains(' ') && !mnemonics.contains(mnemonic));
        mnemonics.insert(mnemonic);
    }
    for (qsizetype i = asciiAt + 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        const QList<QByteArray> fields = lines[i].split(' ');
        fuzzRequire(fields.size() == mnemonics.size());
        for (const QByteArray& field : fields)
            fuzzRequire(doubleText(std::string_view(field.constData(), size_t(field.size()))).has_value());
    }
}

} // namespace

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
        if (entry.reader->convert(file, out)) {
            fuzzRequire(las.startsWith("~Version Information\n") && las.contains("\n~Ascii\n"));
            requireReadableLas(las);
        } else
            fuzzRequire(las.isEmpty() && file.message == "Error: invalid source file.");
    }
    return 0;
}
