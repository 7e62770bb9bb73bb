/*
 * Builds and reassembles frames of the form '<' name '|' length '>' payload in a fixed buffer of
 * uvrMaxFrameSize bytes. extractFrames finds each '<' and asks scanFrameAt whether a whole frame,
 * a growing one or junk starts there. It then moves the bytes that may still become a frame to the
 * front.
 */
#include "comm/UvrFrameReader.h"

#include "base/AsciiText.h"

#include <algorithm>
#include <cstring>

namespace {
// A '<' with no '|' this far behind it is not a frame start.
constexpr std::size_t maxNameSpan = 64;
// A '|' with no '>' this far behind it is not a header.
constexpr std::size_t maxLengthSpan = 16;
} // namespace

std::string encodeUvrFrame(std::string_view nodeName, std::string_view payload)
{
    const std::string length = std::to_string(payload.size());
    // The 3 counts '<', '|' and '>': name "A" and payload "hello" give "<A|5>hello", 10 bytes.
    const std::size_t total = 3 + nodeName.size() + length.size() + payload.size();
    if (total > uvrMaxFrameSize)
        return {};
    std::string frame;
    frame.reserve(total);
    frame += '<';
    frame += nodeName;
    frame += '|';
    frame += length;
    frame += '>';
    frame += payload;
    return frame;
}

std::size_t UvrFrameReader::append(const char* data, std::size_t size)
{
    const std::size_t count = std::min(size, freeSpace());
    std::memcpy(writePosition(), data, count);
    held += count;
    return count;
}

UvrFrameReader::ScanResult UvrFrameReader::scanFrameAt(std::size_t start) const
{
    const char* begin = buffer.data();
    const char* end = begin + held;
    // A waiting frame that already fills the buffer can never grow: skip it.
    const bool canGrow = start > 0 || held < buffer.size();

    const char* bar = std::find(begin + start + 1, end, '|');
    if (bar == end)
        return {held - start < maxNameSpan && canGrow ? Step::Wait : Step::DropStart};
    const std::size_t barOffset = bar - begin;

    const char* close = std::find(bar + 1, end, '>');
    if (close == end)
        return {held - barOffset < maxLengthSpan && canGrow ? Step::Wait : Step::DropToBar, barOffset};

    // "12x" reads as 12; no digit, or more than 64 bits, is no length.
    const std::optional<std::uint64_t> length = integerPrefix<std::uint64_t>(std::string_view(bar + 1, std::size_t(close - bar - 1)));
    if (!length)
        return {Step::DropToBar, barOffset};

    const std::size_t payloadOffset = close - begin + 1;
    const std::size_t headerSize = payloadOffset - start; // at most held
    // Compared by subtraction because the header is at most held, while adding a 64-bit length to
    // it could wrap.
    if (*length > uvrMaxFrameSize - headerSize)
        return {Step::DropToBar, barOffset};
    const std::size_t frameEnd = payloadOffset + *length;
    if (frameEnd > held)
        return {Step::Wait, barOffset};
    return {Step::Frame, barOffset, payloadOffset, frameEnd};
}

void UvrFrameReader::extractFrames(const FrameHandler& onFrame)
{
    std::size_t pos = 0;
    while (true) {
        const char* begin = buffer.data();
        const char* start = std::find(begin + pos, begin + held, '<');
        if (start == begin + held) {
            pos = held;
            break;
        }
        pos = start - begin;
        const ScanResult scan = scanFrameAt(pos);
        if (scan.step == Step::Wait)
            break;
        if (scan.step == Step::DropStart) {
            ++pos;
        } else if (scan.step == Step::DropToBar) {
            // Resuming at the '|' also skips any '<' inside the rejected name.
            pos = scan.bar;
        } else {
            const std::string_view name(begin + pos + 1, scan.bar - pos - 1);
            const std::string_view payload(begin + scan.payload, scan.end - scan.payload);
            pos = scan.end;
            onFrame(name, payload);
        }
    }
    // On Wait pos is the waiting '<', so its bytes move to the front; with no '<' left everything
    // goes. A waiting frame at offset 0 in a full buffer is dropped by scanFrameAt, which keeps
    // freeSpace above 0.
    std::memmove(buffer.data(), buffer.data() + pos, held - pos);
    held -= pos;
}
