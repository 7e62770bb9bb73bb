#pragma once

#include <cstdint>
#include <memory>

// Monotonic time in nanoseconds for the timing rules of the link and the tool
// bus (counter polling, sampler time-outs, request periods); tests drive them
// through this seam.
class LinkClock {
public:
    virtual ~LinkClock() = default;
    virtual int64_t nanoseconds() const = 0;
};

// The system's steady clock, shared by every link that is given no clock.
std::shared_ptr<const LinkClock> steadyLinkClock();

constexpr int64_t linkMilliseconds(int64_t ms)
{
    return ms * 1'000'000;
}
