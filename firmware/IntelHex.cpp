#include "firmware/IntelHex.h"

#include "base/AsciiText.h"
#include "base/TextLines.h"

#include <QCoreApplication>
#include <QtDebug>

#include <algorithm>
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
};

constexpr size_t recordFrame = 5; // count, address (2), type, checksum

// Why a line is no record; the log keeps the English, the operator reads the translation.
constexpr const char* notIntelHex = QT_TRANSLATE_NOOP("firmware", "is not intel-hex");
constexpr const char* twoRecords = QT_TRANSLATE_NOOP("firmware", "holds more than one record");
constexpr const char* notHexDigit = QT_TRANSLATE_NOOP("firmware", "holds a character that is no hex digit");
constexpr const char* oddDigits = QT_TRANSLATE_NOOP("firmware", "has an odd number of hex digits");
constexpr const char* tooShort = QT_TRANSLATE_NOOP("firmware", "too short");
constexpr const char* longerThanItsCount = QT_TRANSLATE_NOOP("firmware", "is longer than the one record its byte count makes");
constexpr const char* badChecksum = QT_TRANSLATE_NOOP("firmware", "invalid checksum");
constexpr const char* afterTheEnd = QT_TRANSLATE_NOOP("firmware", "follows the end-of-file record");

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
    const auto refuse = [&image, &refused](qsizetype lineNumber, const char* what) {
        qCritical("line:%.4d %s", int(lineNumber), what);
        image.error = QCoreApplication::translate("firmware", "line %1: %2")
                          .arg(lineNumber)
                          .arg(QCoreApplication::translate("firmware", what));
        refused = true;
        return false;
    };
    uint64_t base = 0;
    bool ended = false;
    forEachNumberedTextLine(text, [&](qsizetype lineNumber, QByteArrayView line) {
        // Nothing may follow the end of the image but blank lines: a text cut or
        // joined before enciphering would otherwise be burned as whole.
        if (ended)
            return line.trimmed().isEmpty() || refuse(lineNumber, afterTheEnd);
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
        const bool baseRecord = address == 0 && count == 2;
        const uint64_t baseValue = baseRecord ? uint64_t(data[0] << 8 | data[1]) : 0;
        switch (type) {
        case Data:
            image.store(base + address, data);
            break;
        case ExtendedSegmentAddress:
            if (baseRecord)
                base = baseValue * 16;
            break;
        case ExtendedLinearAddress:
            if (baseRecord)
                base = baseValue << 16;
            break;
        case EndOfFile:
            ended = true;
            break;
        case StartSegmentAddress:
            break;
        default:
            qCritical("line:%.4d unsupported type: 0x%.2X", int(lineNumber), type);
            break;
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
