/*
 * Gives every link without its own clock the same steady-clock LinkClock, reading nanoseconds
 * since that clock's epoch.
 */
#include "comm/LinkClock.h"

#include <chrono>

namespace {

class SteadyLinkClock final : public LinkClock {
public:
    int64_t nanoseconds() const override
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

} // namespace

std::shared_ptr<const LinkClock> steadyLinkClock()
{
    // Built once, on the first call.
    static const auto clock = std::make_shared<const SteadyLinkClock>();
    return clock;
}
