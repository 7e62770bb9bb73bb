#pragma once

// The session's clocks, standing still until the test moves them. advance()
// moves the monotonic and the wall clock together, as time passing does;
// setUtc() moves the wall clock alone, as a corrected computer time does.

#include "session/SessionClock.h"

#include <QDateTime>
#include <QTimeZone>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

namespace testsupport {

class ManualSessionClock : public SessionClock {
public:
    // 2024-05-01 12:00:00 UTC unless told otherwise.
    explicit ManualSessionClock(const QDateTime& utc = QDateTime(QDate(2024, 5, 1), QTime(12, 0), QTimeZone::utc()))
    {
        setUtc(utc);
    }

    int64_t monotonicNanoseconds() const override { return m_monotonic.load(); }
    int64_t utcTicks() const override { return m_utcTicks.load(); }

    void advance(std::chrono::nanoseconds step)
    {
        m_monotonic += step.count();
        m_utcTicks += step.count() / 100;
    }
    void setUtc(const QDateTime& utc) { m_utcTicks = utc.toMSecsSinceEpoch() * ticksPerMillisecond; }
    void setUtcTicks(int64_t ticks) { m_utcTicks = ticks; }

private:
    // Well past the origin, as a monotonic clock is.
    std::atomic<int64_t> m_monotonic{1'000'000'000'000};
    std::atomic<int64_t> m_utcTicks{0};
};

inline std::shared_ptr<ManualSessionClock> manualSessionClock(
    const QDateTime& utc = QDateTime(QDate(2024, 5, 1), QTime(12, 0), QTimeZone::utc()))
{
    return std::make_shared<ManualSessionClock>(utc);
}

} // namespace testsupport
