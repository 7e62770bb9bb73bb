#include "firmware/IntelHex.h"

#include "base/AsciiText.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QtDebug>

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

// The hexadecimal digit pairs of the line after ':'; other characters are skipped.
std::vector<uint8_t> recordBytes(const QByteArray& line)
{
    std::vector<uint8_t> bytes;
    int high = -1;
    for (qsizetype i = 1; i < line.size(); ++i) {
        const int digit = hexDigitValue(line[i]);
        if (digit < 0)
            continue;
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(uint8_t(high << 4 | digit));
            high = -1;
        }
    }
    return bytes;
}

} // namespace

// The reading stops at the first fault; its line goes to the critical log and,
// as the reason, to the image's error text.
bool parseIntelHex(FirmwareImage& image, QIODevice& text)
{
    image.clear();
    const auto refuse = [&image](int lineNumber, const char* what) {
        qCritical("line:%.4d %s", lineNumber, what);
        image.error = QCoreApplication::translate("firmware", "line %1: %2").arg(lineNumber).arg(QLatin1StringView(what));
        return false;
    };
    uint64_t base = 0;
    int lineNumber = 0;
    bool ended = false;
    while (!text.atEnd()) {
        const QByteArray line = text.readLine();
        ++lineNumber;
        // Nothing may follow the end of the image but blank lines: a text cut or
        // joined before enciphering would otherwise be burned as whole.
        if (ended) {
            if (!line.trimmed().isEmpty())
                return refuse(lineNumber, "follows the end-of-file record");
            continue;
        }
        if (!line.startsWith(':'))
            return refuse(lineNumber, "is not intel-hex");
        const std::vector<uint8_t> bytes = recordBytes(line);
        if (bytes.size() < recordFrame || bytes.size() < recordFrame + bytes[0])
            return refuse(lineNumber, "too short");
        if (std::accumulate(bytes.begin(), bytes.end(), uint8_t(0)) != 0)
            return refuse(lineNumber, "invalid checksum");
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
            qCritical("line:%.4d unsupported type: 0x%.2X", lineNumber, type);
            break;
        }
    }
    if (!ended) {
        qCritical("no end-of-file record");
        image.error = QCoreApplication::translate("firmware", "no end-of-file record: the image may be cut short");
    }
    return ended;
}

} // namespace firmware
