// Any byte stream from the receiver box's line: the parser must keep its frame
// invariants, and the frame builder must give frames that check.
#include "comm/BiuDevices.h"
#include "comm/BiuFrame.h"
#include "comm/BiuFrameParser.h"
#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <optional>
#include <string>

namespace {

void checkReceivedFrame(const std::string& frame)
{
    fuzzRequire(frame.size() >= 5 && uint8_t(frame[0]) == kBiuFrameStart);
    const uint8_t source = uint8_t(frame[1]);
    fuzzRequire(source == kBiuDepthLogging || source == kBiuInterfaceBlock || source == kBiuRemoteDisplay);
    fuzzRequire(biuPayloadLength(frame) <= kBiuMaxReceivedLength);
    fuzzRequire(frame.size() == biuPayloadLength(frame) + 5);
    fuzzRequire(biuChecksum(frame) == 0);
    if (frame[2] == 0 && frame.size() >= 13)
        fuzzRequire(!biuVersionText(decodeBiuVersion(frame).software).isEmpty());
    if (const std::optional<BiuIdentity> identity = readBiuIdentity(frame)) {
        fuzzRequire(frame[2] == 0 && biuPayloadLength(frame) >= 9 && identity->unit == source);
        fuzzRequire(identity->serial.has_value() == (biuPayloadLength(frame) >= 11));
    }
}

void checkBuiltFrame(const uint8_t* data, size_t size)
{
    if (size < 2)
        return;
    const std::string payload(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::string frame = buildBiuFrame(data[0], data[1], payload);
    const bool tunnel = data[1] == kBiuTunnelCommand;
    if (payload.size() + (tunnel ? 1 : 0) > (tunnel ? 0xFFFFu : 0xFFu)) {
        fuzzRequire(frame.empty());
        return;
    }
    fuzzRequire(frame.size() == payload.size() + (tunnel ? 6 : 5));
    fuzzRequire(biuChecksum(frame) == 0);
}

// The stream as it comes, or with the line pausing inside frames (before
// each byte whose low nibble is all ones): a frame cut there is dropped and
// the bytes after it are looked at afresh.
void feedStream(const uint8_t* data, size_t size, bool pauses)
{
    BiuFrameParser parser;
    for (size_t i = 0; i < size; ++i) {
        if (pauses && parser.inFrame && (data[i] & 0x0F) == 0x0F) {
            dropBiuFrame(parser);
            fuzzRequire(!parser.inFrame && parser.frame.empty() && biuBytesWanted(parser) == 9);
        }
        const size_t wanted = biuBytesWanted(parser);
        fuzzRequire(wanted >= 1 && wanted <= kBiuMaxReceivedLength + 5);
        if (feedBiuParser(parser, data[i]))
            checkReceivedFrame(parser.frame);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceQtMessages();
    feedStream(data, size, false);
    feedStream(data, size, true);
    checkBuiltFrame(data, size);
    return 0;
}
