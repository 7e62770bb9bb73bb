#include "decoder/DecoderTimeline.h"

#include <algorithm>

DecoderTimeline::DecoderTimeline(std::shared_ptr<const DecoderClock> clock, uint32_t sampleRate)
    : m_clock(std::move(clock)), m_sampleRate(std::max<uint32_t>(sampleRate, 1))
{
}

int64_t DecoderTimeline::live()
{
    const int64_t clock = m_clock->nanoseconds();
    if (m_bySignal) {
        // A replay runs ahead of the clock: the clock carries on from the signal's time.
        m_offset = m_now - clock;
        m_bySignal = false;
    }
    m_now = std::max(m_now, clock + m_offset);
    return m_now;
}

int64_t DecoderTimeline::advanceBySignal(uint64_t samples)
{
    if (!m_bySignal) {
        live();
        m_bySignal = true;
    }
    m_now += static_cast<int64_t>(samples * 1'000'000'000 / m_sampleRate);
    return m_now;
}
