#include "comm/SerialPort.h"

#include <algorithm>
#include <array>
#include <chrono>

namespace {

uint32_t bitsPerCharacter(const SerialPortSettings& settings)
{
    const uint32_t parity = settings.parity == SerialParityNone ? 0 : 1;
    const uint32_t stop = settings.stopBits == SerialStopBitsOne ? 1 : 2;
    return 1 + settings.dataBits + parity + stop;
}

} // namespace

uint32_t SerialPort::lineTimeMs(size_t count) const
{
    const uint64_t baud = std::max<uint32_t>(settings.baudRate, 1);
    const uint64_t bits = uint64_t(count) * bitsPerCharacter(settings);
    return uint32_t(std::min<uint64_t>((bits * 1000 + baud - 1) / baud, UINT32_MAX));
}

size_t SerialPort::readEcho(size_t count, uint32_t marginMs)
{
    using Clock = std::chrono::steady_clock;
    if (count == 0 || !isOpen())
        return 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(uint64_t(lineTimeMs(count)) + marginMs);
    const uint32_t ownTimeout = settings.readTimeout;
    std::array<char, 256> scratch;
    size_t done = 0;
    while (done < count) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        // Each read may wait for the rest of the echo's time, not only the port's own time-out.
        settings.readTimeout = uint32_t(left);
        applyTimeouts();
        const size_t wanted = std::min(count - done, scratch.size());
        const size_t got = read(scratch.data(), wanted);
        done += got;
        if (got < wanted)
            break; // time-out, cancel or a lost line
    }
    settings.readTimeout = ownTimeout;
    applyTimeouts();
    return done;
}
