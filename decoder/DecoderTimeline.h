#pragma once

#include "decoder/DecoderClock.h"

#include <cstdint>
#include <limits>
#include <memory>

// The time the decoder's report and pump rules run on. Live samples arrive in
// real time, so the clock times them; a replay feeds its samples faster than
// that, so there the signal times itself, one sample period per sample.
// Going from one to the other never turns the time back. Decoder thread only.
class DecoderTimeline {
public:
    DecoderTimeline(std::shared_ptr<const DecoderClock> clock, uint32_t sampleRate);

    // The clock's time, carried on from where a signal left it.
    int64_t live();
    // The time after `samples` more samples of a signal that times itself.
    int64_t advanceBySignal(uint64_t samples);

private:
    std::shared_ptr<const DecoderClock> m_clock;
    uint32_t m_sampleRate;
    bool m_bySignal = false;
    int64_t m_offset = 0; // added to the clock's time
    int64_t m_now = std::numeric_limits<int64_t>::min();
};
