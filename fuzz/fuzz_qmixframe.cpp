// QMix frames from the serial line or the TCP bus. The first byte picks the
// mode (bit 0: raw) and where the rest splits into address and text for the
// encoder round trip.
#include "comm/QMixFrame.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

bool roundTrips(const QMixMessage& message)
{
    QMixFrameParser parser;
    return parser.parse(encodeQMixFrame(message, true), false) && parser.message() == message;
}

// A stream parser as a transport runs it: restart after every frame.
void feedStream(std::string_view bytes, bool raw)
{
    QMixFrameParser parser;
    parser.reset(raw);
    for (char c : bytes) {
        if (!parser.feed(static_cast<unsigned char>(c)))
            continue;
        require(parser.state == QMixFrameParser::Done);
        require(!qmixFrameErrorText(parser.error).empty());
        parser.reset(raw);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool raw = data[0] & 1u;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    QMixFrameParser parser;
    if (parser.parse(bytes, raw) && !raw) {
        // A decoded header holds no control bytes, so the message encodes back to itself.
        require(roundTrips(parser.message()));
    }
    require(!qmixFrameErrorText(parser.error).empty());
    feedStream(bytes, raw);

    const std::size_t split = bytes.empty() ? 0 : (data[0] >> 1) % bytes.size();
    std::string address;
    for (char c : bytes.substr(0, split))
        if (static_cast<unsigned char>(c) >= 0x20)
            address += c;
    require(roundTrips({address, std::string(bytes.substr(split))}));
    return 0;
}
