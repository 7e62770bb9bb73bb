#include "comm/SerialPort.h"

#include "comm/LinkClock.h"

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

size_t SerialPort::readEcho(size_t count, const LinkClock& clock, uint32_t marginMs)
{
    using Steady = std::chrono::steady_clock;
    if (count == 0 || !isOpen())
        return 0;
    const int64_t deadline = clock.nanoseconds() + linkMilliseconds(int64_t(lineTimeMs(count)) + marginMs);
    const uint32_t ownTimeout = settings.readTimeout;
    std::array<char, 256> scratch;
    size_t done = 0;
    while (done < count && !lineLost()) {
        const int64_t leftNs = deadline - clock.nanoseconds();
        if (leftNs <= 0)
            break;
        // Each read may wait for the rest of the echo's time, not only the port's own time-out.
        settings.readTimeout = uint32_t(std::min<int64_t>((leftNs + 999'999) / 1'000'000, UINT32_MAX));
        applyTimeouts();
        const size_t wanted = std::min(count - done, scratch.size());
        const auto readStart = Steady::now();
        const size_t got = read(scratch.data(), wanted);
        done += got;
        // A read that ends short before its time was cancelled or lost the
        // line; one that waited its time out asks the clock again, which may
        // not have moved as far as the wall clock.
        if (got < wanted && Steady::now() - readStart < std::chrono::milliseconds(settings.readTimeout))
            break;
    }
    settings.readTimeout = ownTimeout;
    applyTimeouts();
    return done;
}
