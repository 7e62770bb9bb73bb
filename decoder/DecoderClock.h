#pragma once

#include <cstdint>

// Monotonic time in nanoseconds; the pump and report rules read it through
// this seam so that tests can drive it.
class DecoderClock {
public:
    virtual ~DecoderClock() = default;
    virtual int64_t nanoseconds() const = 0;
};

class MonotonicDecoderClock : public DecoderClock {
public:
    int64_t nanoseconds() const override;
};
