#pragma once

// A clock for the receiver link's timing rules that stands still until the
// test moves it; it starts well past the origin, as a monotonic clock does.

#include "comm/LinkClock.h"

#include <atomic>
#include <cstdint>

namespace testsupport {

class ManualLinkClock : public LinkClock {
public:
    int64_t nanoseconds() const override { return m_now.load(); }
    void advanceMs(int64_t milliseconds) { m_now += linkMilliseconds(milliseconds); }
    void advanceNs(int64_t nanoseconds) { m_now += nanoseconds; }

private:
    std::atomic<int64_t> m_now{1'000'000'000'000};
};

} // namespace testsupport
