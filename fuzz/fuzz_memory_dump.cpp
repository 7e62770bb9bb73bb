// Any bytes as a memory dump file, through every tool's reader as the import
// uses them: a score of the family's, and either LAS text that the LAS import
// reads (mnemonics each once, every record a number per curve) or the one
// failure with nothing written. The readers that convert it convert it again
// with its records repeated past the 64 KiB the text is written in, and into a
// device that takes only part of the text: the failed write is told, and never
// passed as a conversion.
#include "FuzzCheck.h"

#include "base/AsciiText.h"

#include "downhole/MemoryReaders.h"
#include "downhole/ToolRegistry.h"

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QSet>

#include <algorithm>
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

// Takes the first `room` bytes written to it, then refuses, as a full disk does.
class ShortDevice : public QIODevice {
public:
    explicit ShortDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }
    const QByteArray& taken() const { return m_taken; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_taken.size() + size > m_room)
            return -1;
        m_taken.append(data, size);
        return size;
    }

private:
    qint64 m_room;
    QByteArray m_taken;
};

// The dump with its lines after the first repeated until it passes `bytes`.
QByteArray repeatedRecords(const QByteArray& dump, qsizetype bytes)
{
    const qsizetype firstLineEnd = dump.indexOf('\n');
    const QByteArray records = firstLineEnd < 0 ? QByteArray() : dump.mid(firstLineEnd + 1);
    if (records.isEmpty())
        return dump;
    QByteArray repeated = dump;
    if (!repeated.endsWith('\n'))
        repeated += '\n';
    while (repeated.size() <= bytes)
        repeated += records.endsWith('\n') ? records : records + '\n';
    return repeated;
}

QByteArray convert(tool::ToolLasMemory& reader, const QByteArray& dump, bool* converted)
{
    QByteArray source = dump;
    QBuffer in(&source);
    in.open(QIODevice::ReadOnly);
    tool::MemoryFileReader file(&in);
    QByteArray las;
    QBuffer out(&las);
    out.open(QIODevice::ReadWrite);
    *converted = reader.convert(file, out);
    return las;
}

// Converted again with its records repeated past the text's 64 KiB, then into a
// device with room for part of that text only.
void requireLongConversion(tool::ToolLasMemory& reader, const QByteArray& dump, size_t size)
{
    bool converted = false;
    const QByteArray las = convert(reader, repeatedRecords(dump, 80 * 1024), &converted);
    if (!converted)
        return; // the repeated lines may make another file of it
    requireReadableLas(las);
    QByteArray source = repeatedRecords(dump, 80 * 1024);
    QBuffer in(&source);
    in.open(QIODevice::ReadOnly);
    tool::MemoryFileReader file(&in);
    ShortDevice out(qint64(size * 97 % std::max<qsizetype>(las.size(), 1)));
    const bool written = reader.convert(file, out);
    fuzzRequire(!written && file.message == "Error: cannot write the LAS text.");
    fuzzRequire(las.startsWith(out.taken()));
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
            if (entry.score > 0)
                requireLongConversion(*entry.reader, bytes, size);
        } else {
            fuzzRequire(las.isEmpty()
                        && (file.message == "Error: invalid source file."
                            || file.message == "Error: the line of column names is longer than 2047 bytes."));
        }
    }
    return 0;
}
