#include "session/SessionClock.h"

#include "base/UtcTimestamp.h"

#include <chrono>

namespace {

class SystemSessionClock : public SessionClock {
public:
    int64_t monotonicNanoseconds() const override
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    int64_t utcTicks() const override { return utcTicksNow(); }
};

} // namespace

QDateTime SessionClock::localDateTime() const
{
    const int64_t ticks = utcTicks();
    // Floor, so that a time before 1970 does not round towards it.
    const int64_t ms = ticks / ticksPerMillisecond - (ticks % ticksPerMillisecond < 0 ? 1 : 0);
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
}

std::shared_ptr<const SessionClock> systemSessionClock()
{
    static const auto clock = std::make_shared<const SystemSessionClock>();
    return clock;
}
