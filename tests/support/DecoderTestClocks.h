#pragma once

// Clocks for driving the decoder thread's time rules from a test.

#include "decoder/DecoderClock.h"
#include "decoder/SampleRing.h"

#include <atomic>
#include <cstdint>

// Stands still until the test moves it; starts well past the origin, as a
// monotonic clock does.
class ManualDecoderClock : public DecoderClock {
public:
    int64_t nanoseconds() const override { return m_now.load(); }
    void advanceMs(int64_t milliseconds) { m_now += milliseconds * 1'000'000; }

private:
    std::atomic<int64_t> m_now{1'000'000'000'000};
};

// Signal time: 20 ms per sample the decoder has filtered, so that a recording
// fed faster than real time meets the same 200 ms / 800 ms / 2 s rules.
class SignalDecoderClock : public DecoderClock {
public:
    void follow(const SampleRing* filtered) { m_filtered = filtered; }
    int64_t nanoseconds() const override
    {
        const SampleRing* filtered = m_filtered.load();
        const uint64_t samples = filtered ? filtered->count() : 0;
        return 1'000'000'000'000 + static_cast<int64_t>(samples) * 20'000'000;
    }

private:
    std::atomic<const SampleRing*> m_filtered{nullptr};
};
