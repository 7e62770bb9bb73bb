/*
 * Turns the incoming byte stream into frames one byte at a time. Outside a frame, a three-byte
 * window looks for 0xFF, 0xC6 and a source that may answer. Inside a frame, bytes are appended
 * until the length plus overhead is reached, and then the XOR over the whole frame decides whether
 * it is kept. biuBytesWanted sizes the next port read from the same state.
 */
#include "comm/BiuFrameParser.h"

#include "comm/BiuFrame.h"

#include <QtGlobal>

namespace {

constexpr uint8_t kSyncByte = 0xFF;
constexpr size_t kFrameOverhead = 5; // 0xC6, source, command, length low, check byte
// Byte 4 must be there for a 0xB3 length. Waiting for it with other commands costs nothing, since
// every frame has at least five bytes.
constexpr size_t kHeaderBytesForLength = 5;

bool mayAnswer(uint8_t source)
{
    return source == 0x4D || source == 0x4E || source == 0x40;
}

void lookForStart(BiuFrameParser& parser, uint8_t byte)
{
    auto& h = parser.history;
    h = {h[1], h[2], byte};
    if (h[0] == kSyncByte && h[1] == kBiuFrameStart && mayAnswer(byte)) {
        parser.inFrame = true;
        parser.frame.clear();
        parser.frame.reserve(32);
        parser.frame += char(kBiuFrameStart);
        parser.frame += char(byte);
    }
}

bool checkFrame(const BiuFrameParser& parser)
{
    const uint8_t check = biuChecksum(parser.frame);
    if (check != 0)
        qCritical("BAD CRC [%.2x]", unsigned(check));
    return check == 0;
}

} // namespace

bool feedBiuParser(BiuFrameParser& parser, uint8_t byte)
{
    if (!parser.inFrame) {
        lookForStart(parser, byte);
        return false;
    }
    parser.frame += char(byte);
    if (parser.frame.size() < kHeaderBytesForLength)
        return false;
    const size_t length = biuPayloadLength(parser.frame);
    if (length > kBiuMaxReceivedLength) {
        parser.inFrame = false;
        qCritical("BAD MSG SIZE [%d]", int(length));
        return false;
    }
    // For example, payload length 9 completes at 14 bytes: 0xC6, source, command, length, nine
    // payload bytes and the check byte. For 0xB3 the length counts the high byte, so the same sum
    // holds.
    if (parser.frame.size() < length + kFrameOverhead)
        return false;
    parser.inFrame = false;
    return checkFrame(parser);
}

void dropBiuFrame(BiuFrameParser& parser)
{
    parser.inFrame = false;
    parser.history = {};
    parser.frame.clear();
}

size_t biuBytesWanted(const BiuFrameParser& parser)
{
    if (!parser.inFrame || parser.frame.size() < kHeaderBytesForLength)
        return 9;
    return biuPayloadLength(parser.frame) + kFrameOverhead - parser.frame.size();
}
