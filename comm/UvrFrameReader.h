#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// One frame of the TCP message bus: '<' name '|' length '>' payload.
constexpr std::size_t uvrMaxFrameSize = 2048;

// Builds one frame; empty when it would exceed uvrMaxFrameSize, since the
// receiving reader would silently skip it.
std::string encodeUvrFrame(std::string_view nodeName, std::string_view payload);

// Reassembles frames from a byte stream read in arbitrary pieces, skipping
// malformed bytes and resynchronising at the next '<'.
class UvrFrameReader {
public:
    using FrameHandler = std::function<void(std::string_view name, std::string_view payload)>;

    // Room left for the next read; never 0 after extractFrames.
    std::size_t freeSpace() const { return buffer.size() - held; }
    char* writePosition() { return buffer.data() + held; }
    // Declares that `count` bytes were written at writePosition().
    void commit(std::size_t count) { held += count; }

    // Copies at most freeSpace() bytes; returns how many were taken.
    std::size_t append(const char* data, std::size_t size);

    // Hands every complete frame to the handler, then keeps only the bytes
    // that may still become a frame. The views die with the call, and the
    // handler must not touch the reader.
    void extractFrames(const FrameHandler& onFrame);

    std::size_t heldBytes() const { return held; }
    void clear() { held = 0; }

private:
    enum class Step { Frame, Wait, DropStart, DropToBar };
    struct ScanResult {
        Step step;
        std::size_t bar = 0;     // offset of '|' from the buffer start
        std::size_t payload = 0; // offset of the payload when step is Frame
        std::size_t end = 0;     // offset just after the frame when step is Frame
    };
    ScanResult scanFrameAt(std::size_t start) const;

    std::array<char, uvrMaxFrameSize> buffer{};
    std::size_t held = 0;
};
