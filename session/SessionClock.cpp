/*
 * Provides the computer's clocks behind SessionClock and the conversions from its 100-ns UTC ticks
 * to local time. SystemSessionClock reads steady_clock for the monotonic time and utcTicksNow for
 * the wall clock. One instance is shared through systemSessionClock.
 */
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

namespace {

// C++ division truncates toward zero, so −5 ticks gives 0 ms before the correction and −1 ms after
// it.
QDateTime localDateTimeOfTicks(int64_t ticks)
{
    // Floor, so that a time before 1970 does not round towards it.
    const int64_t ms = ticks / SessionClock::ticksPerMillisecond - (ticks % SessionClock::ticksPerMillisecond < 0 ? 1 : 0);
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
}

} // namespace

QDateTime SessionClock::localDateTime() const
{
    return localDateTimeOfTicks(utcTicks());
}

int64_t SessionClock::utcTicksAt(int64_t monotonic) const
{
    // The monotonic nanoseconds elapsed since that moment, divided by 100, are taken off the
    // current ticks; one second earlier subtracts 10,000,000 ticks.
    return utcTicks() - (monotonicNanoseconds() - monotonic) / 100;
}

QDateTime SessionClock::localDateTimeAt(int64_t monotonic) const
{
    return localDateTimeOfTicks(utcTicksAt(monotonic));
}

std::shared_ptr<const SessionClock> systemSessionClock()
{
    // A function-local static: it is built once on the first call, and every caller shares it.
    static const auto clock = std::make_shared<const SystemSessionClock>();
    return clock;
}
