/*
 * Encodes and decodes tool-bus frames: SOH, the address, STX, the text, ETX, then four upper-case
 * hex digits of a CRC-16 over the address followed by the text. Text holding control bytes can use
 * a binary form that starts with DLE STX, doubles each DLE in the text and ends with DLE ETX.
 * QMixFrameParser is a byte-at-a-time state machine, started by reset() or parse(), that fills
 * address and text and records the last error. Its raw mode keeps everything after STX and finds
 * the frame's end from its trailing ETX and digits.
 */
#include "comm/QMixFrame.h"

#include <array>
#include <optional>

namespace {

constexpr char kSoh = 0x01;
constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;
constexpr char kDle = 0x10;
constexpr std::string_view kHexDigits = "0123456789ABCDEF";
constexpr std::uint32_t kInvalidValue = 0xFFFFFFFFu;
constexpr std::uint32_t kChecksumMarker = 0x10000u;

// Builds the byte table of a reflected CRC by running each possible byte value through eight
// right-shift steps.
constexpr std::array<std::uint16_t, 256> makeCrcTable()
{
    std::array<std::uint16_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xA001u : crc >> 1;
        table[i] = static_cast<std::uint16_t>(crc);
    }
    return table;
}

constexpr std::array<std::uint16_t, 256> kCrcTable = makeCrcTable();

bool isControl(unsigned char byte)
{
    return byte < 0x20;
}

bool hasControlByte(std::string_view text)
{
    for (char c : text)
        if (isControl(static_cast<unsigned char>(c)))
            return true;
    return false;
}

// Only upper-case digits are valid on the wire.
std::optional<std::uint32_t> upperHexDigit(unsigned char byte)
{
    if (byte >= '0' && byte <= '9')
        return byte - '0';
    if (byte >= 'A' && byte <= 'F')
        return byte - 'A' + 10;
    return std::nullopt;
}

std::uint16_t crcOf(std::string_view address, std::string_view text)
{
    return qmixCrc16(text, qmixCrc16(address));
}

} // namespace

std::uint16_t qmixCrc16(std::string_view bytes, std::uint16_t crc)
{
    for (char c : bytes)
        crc = static_cast<std::uint16_t>((crc >> 8) ^ kCrcTable[(crc ^ static_cast<unsigned char>(c)) & 0xFFu]);
    return crc;
}

std::string encodeQMixFrame(const QMixMessage& message, bool allowBinary)
{
    // The binary form is used only when it is allowed and the text actually holds a control byte;
    // otherwise the text goes out as it is.
    const bool binaryForm = allowBinary && hasControlByte(message.text);
    std::string frame;
    frame.reserve(message.address.size() + message.text.size() + (binaryForm ? 16 : 7));
    frame += kSoh;
    frame += message.address;
    if (binaryForm) {
        frame += kDle;
        frame += kStx;
        for (char c : message.text) {
            frame += c;
            if (c == kDle)
                frame += kDle;
        }
        frame += kDle;
    } else {
        frame += kStx;
        frame += message.text;
    }
    frame += kEtx;
    const std::uint16_t crc = crcOf(message.address, message.text);
    // The CRC is written high nibble first, so 0x1A2B becomes the characters 1A2B.
    for (int shift = 12; shift >= 0; shift -= 4)
        frame += kHexDigits[(crc >> shift) & 0xFu];
    return frame;
}

std::string_view qmixFrameErrorText(int code)
{
    switch (code) {
    case QMixFrameOk: return "No error";
    case QMixFrameBadHeader: return "Invalid character in header";
    case QMixFrameBadText: return "Invalid character in text";
    case QMixFrameBadChecksumDigit: return "Invalid character in CRC";
    case QMixFrameChecksumMismatch: return "Checksum not match";
    case QMixFrameIncomplete: return "Incomplete data";
    default: return {};
    }
}

void QMixFrameParser::reset(bool raw)
{
    value = 0;
    escapePending = false;
    rawMode = raw;
    state = WaitStart;
    error = QMixFrameOk;
}

bool QMixFrameParser::feed(unsigned char byte)
{
    switch (state) {
    case WaitStart:
        if (byte == kSoh) {
            binary = false;
            address.clear();
            text.clear();
            state = Header;
        }
        break;
    case Header: feedHeader(byte); break;
    case Text: feedText(byte); break;
    case Checksum: feedChecksum(byte); break;
    case RawText: feedRawText(byte); break;
    default: break;
    }
    return state == Done;
}

void QMixFrameParser::feedHeader(unsigned char byte)
{
    if (!isControl(byte)) {
        address += static_cast<char>(byte);
    } else if (byte == kStx) {
        text.clear();
        escapePending = false;
        error = QMixFrameOk;
        state = rawMode ? RawText : Text;
    } else if (byte == kDle) {
        binary = true;
    } else {
        // The error is only recorded: parsing stays in the header, and a later STX clears it.
        error = QMixFrameBadHeader;
    }
}

void QMixFrameParser::feedText(unsigned char byte)
{
    if (!isControl(byte)) {
        text += static_cast<char>(byte);
    } else if (binary && !escapePending) {
        if (byte == kDle)
            escapePending = true;
        else
            text += static_cast<char>(byte);
    } else if (binary && byte == kDle) {
        escapePending = false;
        text += kDle;
    } else if (byte == kEtx) {
        value = 1; // marker bit, shifted up to bit 16 by the four digits
        state = Checksum;
    } else {
        error = QMixFrameBadText;
    }
}

void QMixFrameParser::feedChecksum(unsigned char byte)
{
    const std::optional<std::uint32_t> digit = upperHexDigit(byte);
    if (!digit) {
        value = kInvalidValue;
        error = QMixFrameBadChecksumDigit;
        return;
    }
    // Starting from the marker 1, the digits 1A2B give 0x11, 0x11A, 0x11A2 and then 0x11A2B, which
    // reaches 0x10000 and completes with checksum 0x1A2B.
    value = (value << 4) + *digit;
    if (value == kInvalidValue || value < kChecksumMarker)
        return;
    state = Done;
    if (!checksumMatches(static_cast<std::uint16_t>(value & 0xFFFFu)))
        error = QMixFrameChecksumMismatch;
}

void QMixFrameParser::feedRawText(unsigned char byte)
{
    text += static_cast<char>(byte);
    const std::size_t size = text.size();
    // The frame ends once the fifth-last byte is ETX and the last four are upper-case hex. Text
    // ending in ETX 1A2B is cut by five bytes and compared with 0x1A2B.
    if (size < 5 || text[size - 5] != kEtx)
        return;
    std::uint32_t received = 0;
    for (std::size_t i = size - 4; i < size; ++i) {
        const std::optional<std::uint32_t> digit = upperHexDigit(static_cast<unsigned char>(text[i]));
        if (!digit)
            return;
        received = (received << 4) + *digit;
    }
    text.resize(size - 5);
    state = Done;
    // Binary payloads may hold ETX and four hex characters by chance.
    if (!checksumMatches(static_cast<std::uint16_t>(received)) && !hasControlByte(text))
        error = QMixFrameChecksumMismatch;
}

bool QMixFrameParser::checksumMatches(std::uint16_t received) const
{
    return received == crcOf(address, text);
}

bool QMixFrameParser::parse(std::string_view bytes, bool raw)
{
    reset(raw);
    for (char c : bytes)
        if (feed(static_cast<unsigned char>(c)))
            break;
    // An error left by any fed byte fails the parse, even when a frame completed.
    if (error != QMixFrameOk)
        return false;
    // A frame that stopped inside its checksum digits also returns true.
    if (state == Done || state == Checksum)
        return true;
    error = QMixFrameIncomplete;
    return false;
}
