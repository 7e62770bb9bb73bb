#pragma once

#include <QDateTime>

#include <cstdint>
#include <memory>

// Time as the live session reads it: a monotonic clock for durations (ROP,
// time-outs) and the wall clock for what is stamped with a date (dump files,
// rows, records). Tests drive both through this seam.
class SessionClock {
public:
    static constexpr int64_t ticksPerSecond = 10'000'000;
    static constexpr int64_t ticksPerMillisecond = 10'000;

    virtual ~SessionClock() = default;
    // Nanoseconds of a clock that never goes back; its origin means nothing.
    virtual int64_t monotonicNanoseconds() const = 0;
    // The wall clock in 100-ns ticks since 1970-01-01 00:00:00 UTC; it goes
    // back when the computer's time is corrected.
    virtual int64_t utcTicks() const = 0;
    // The wall clock as local date and time, to the millisecond.
    QDateTime localDateTime() const;
    // The wall clock at an earlier moment of the monotonic clock (when the
    // link read something the window takes later).
    int64_t utcTicksAt(int64_t monotonic) const;
    QDateTime localDateTimeAt(int64_t monotonic) const;
};

// The computer's clocks, shared by every session object that is given no clock.
std::shared_ptr<const SessionClock> systemSessionClock();
