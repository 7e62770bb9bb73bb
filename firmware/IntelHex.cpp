#include "firmware/IntelHex.h"

#include "base/AsciiText.h"
#include "base/TextLines.h"

#include <QCoreApplication>
#include <QtDebug>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <numeric>
#include <vector>

namespace firmware {

namespace {

enum RecordType : uint8_t {
    Data = 0,
    EndOfFile = 1,
    ExtendedSegmentAddress = 2,
    StartSegmentAddress = 3,
    ExtendedLinearAddress = 4,
    StartLinearAddress = 5,
};

constexpr size_t recordFrame = 5; // count, address (2), type, checksum
constexpr size_t baseRecordSize = 2;
constexpr size_t startRecordSize = 4;

// Why a line is no record; the log keeps the English, the operator reads the translation.
constexpr const char* notIntelHex = QT_TRANSLATE_NOOP("firmware", "is not intel-hex");
constexpr const char* twoRecords = QT_TRANSLATE_NOOP("firmware", "holds more than one record");
constexpr const char* notHexDigit = QT_TRANSLATE_NOOP("firmware", "holds a character that is no hex digit");
constexpr const char* oddDigits = QT_TRANSLATE_NOOP("firmware", "has an odd number of hex digits");
constexpr const char* tooShort = QT_TRANSLATE_NOOP("firmware", "too short");
constexpr const char* longerThanItsCount = QT_TRANSLATE_NOOP("firmware", "is longer than the one record its byte count makes");
constexpr const char* badChecksum = QT_TRANSLATE_NOOP("firmware", "invalid checksum");
constexpr const char* afterTheEnd = QT_TRANSLATE_NOOP("firmware", "follows the end-of-file record");
// Records this reader does not understand: passed over, they would burn an image other than its maker meant.
constexpr const char* unknownType = QT_TRANSLATE_NOOP("firmware", "unsupported type: 0x%1");
constexpr const char* oddBaseRecord =
    QT_TRANSLATE_NOOP("firmware", "is an address record that is not standard (2 bytes at address 0000)");
constexpr const char* oddStartRecord =
    QT_TRANSLATE_NOOP("firmware", "is a start address record that is not standard (4 bytes at address 0000)");
constexpr const char* endWithData = QT_TRANSLATE_NOOP("firmware", "is an end-of-file record that holds data");
constexpr const char* writtenTwice = QT_TRANSLATE_NOOP("firmware", "writes address %1 again, which line %2 wrote");

// The address ranges the data records wrote, each with its line: no two
// records may write one address, whichever would win.
class WrittenRanges {
public:
    struct Overlap {
        uint64_t address = 0;
        int lineNumber = 0; // 0: none
    };

    // The first address of [start, end) an earlier record wrote, and its line.
    Overlap overlap(uint64_t start, uint64_t end) const
    {
        auto next = m_ranges.upper_bound(start);
        if (next != m_ranges.begin()) {
            const auto before = std::prev(next);
            if (before->second.end > start)
                return {start, before->second.lineNumber};
        }
        if (next != m_ranges.end() && next->first < end)
            return {next->first, next->second.lineNumber};
        return {};
    }
    void add(uint64_t start, uint64_t end, int lineNumber) { m_ranges[start] = {end, lineNumber}; }

private:
    struct Range {
        uint64_t end = 0;
        int lineNumber = 0;
    };
    std::map<uint64_t, Range> m_ranges; // by start; they never overlap
};

// Why an address record cannot be read, or nullptr.
const char* addressRecordFault(uint8_t type, size_t count, uint16_t address)
{
    switch (type) {
    case ExtendedSegmentAddress:
    case ExtendedLinearAddress: return count == baseRecordSize && address == 0 ? nullptr : oddBaseRecord;
    case StartSegmentAddress:
    case StartLinearAddress: return count == startRecordSize && address == 0 ? nullptr : oddStartRecord;
    default: return nullptr;
    }
}

// The bytes of one record: ':' then hexadecimal digit pairs only, spaces
// or tabs at the end at most; empty, with the reason, for anything else.
std::vector<uint8_t> recordBytes(QByteArrayView line, const char*& fault)
{
    line = line.sliced(1);
    while (!line.isEmpty() && (line.back() == ' ' || line.back() == '\t'))
        line.chop(1);
    if (line.contains(':')) {
        fault = twoRecords;
        return {};
    }
    if (std::any_of(line.begin(), line.end(), [](char c) { return hexDigitValue(c) < 0; })) {
        fault = notHexDigit;
        return {};
    }
    if (line.size() % 2 != 0) {
        fault = oddDigits;
        return {};
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(size_t(line.size() / 2));
    for (qsizetype i = 0; i < line.size(); i += 2)
        bytes.push_back(uint8_t(hexDigitValue(line[i]) << 4 | hexDigitValue(line[i + 1])));
    if (bytes.size() < recordFrame || bytes.size() < recordFrame + bytes[0]) {
        fault = tooShort;
        return {};
    }
    // Two records on one line would pass the checksum of their sum: the
    // second one's data would be lost without a word.
    if (bytes.size() > recordFrame + bytes[0]) {
        fault = longerThanItsCount;
        return {};
    }
    if (std::accumulate(bytes.begin(), bytes.end(), uint8_t(0)) != 0) {
        fault = badChecksum;
        return {};
    }
    return bytes;
}

} // namespace

// The reading stops at the first fault; its line goes to the critical log and,
// as the reason, to the image's error text.
bool parseIntelHex(FirmwareImage& image, QByteArrayView text)
{
    image.clear();
    bool refused = false;
    const auto refuse = [&image, &refused](qsizetype lineNumber, const char* what, std::initializer_list<QString> values = {}) {
        QString english = QLatin1String(what);
        QString translated = QCoreApplication::translate("firmware", what);
        for (const QString& value : values) {
            english = english.arg(value);
            translated = translated.arg(value);
        }
        qCritical("line:%.4d %s", int(lineNumber), qPrintable(english));
        image.error = QCoreApplication::translate("firmware", "line %1: %2").arg(lineNumber).arg(translated);
        refused = true;
        return false;
    };
    uint64_t base = 0;
    WrittenRanges written;
    bool ended = false;
    forEachNumberedTextLine(text, [&](qsizetype lineNumber, QByteArrayView line) {
        // A blank line says nothing: an editor's or a copy's (an LF CR line end
        // reads as a line end and a blank line).
        if (line.trimmed().isEmpty())
            return true;
        // Nothing may follow the end of the image but blank lines: a text cut or
        // joined before enciphering would otherwise be burned as whole.
        if (ended)
            return refuse(lineNumber, afterTheEnd);
        if (!line.startsWith(':'))
            return refuse(lineNumber, notIntelHex);
        const char* fault = nullptr;
        const std::vector<uint8_t> bytes = recordBytes(line, fault);
        if (bytes.empty())
            return refuse(lineNumber, fault);
        const size_t count = bytes[0];
        const uint16_t address = uint16_t(bytes[1] << 8 | bytes[2]);
        const uint8_t type = bytes[3];
        const std::span<const uint8_t> data(bytes.data() + 4, count);
        if (const char* oddAddress = addressRecordFault(type, count, address))
            return refuse(lineNumber, oddAddress);
        switch (type) {
        case Data: {
            if (count == 0)
                break;
            const uint64_t start = base + address;
            const WrittenRanges::Overlap overlap = written.overlap(start, start + count);
            if (overlap.lineNumber != 0)
                return refuse(lineNumber, writtenTwice,
                              {QStringLiteral("%1").arg(overlap.address, 5, 16, QLatin1Char('0')),
                               QString::number(overlap.lineNumber)});
            written.add(start, start + count, int(lineNumber));
            image.store(start, data);
            break;
        }
        case ExtendedSegmentAddress: base = uint64_t(data[0] << 8 | data[1]) * 16; break;
        case ExtendedLinearAddress: base = uint64_t(data[0] << 8 | data[1]) << 16; break;
        case StartSegmentAddress:
        case StartLinearAddress: break; // where the program starts: the bootloader knows
        case EndOfFile:
            if (count != 0)
                return refuse(lineNumber, endWithData);
            ended = true;
            break;
        default: return refuse(lineNumber, unknownType, {QStringLiteral("%1").arg(type, 2, 16, QLatin1Char('0')).toUpper()});
        }
        return true;
    });
    if (refused)
        return false;
    if (!ended) {
        qCritical("no end-of-file record");
        image.error = QCoreApplication::translate("firmware", "no end-of-file record: the image may be cut short");
    }
    return ended;
}

} // namespace firmware
