/*
 * Times the save retries. beginWaiting first schedules a retry FirstDelay ahead. retryIfDue calls
 * the retry function once the session clock reaches m_dueAt and picks the next delay from its
 * outcome. arm restarts the single-shot timer for the time still left, so a wake-up that comes too
 * early simply re-arms.
 */
#include "session/SaveRetrySchedule.h"

#include "session/SessionClock.h"

#include <algorithm>
#include <utility>

SaveRetrySchedule::SaveRetrySchedule(std::shared_ptr<const SessionClock> clock, std::function<Outcome()> retry,
                                     QObject* parent)
    : QObject(parent)
    , m_clock(std::move(clock))
    , m_retry(std::move(retry))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SaveRetrySchedule::retryIfDue);
}

void SaveRetrySchedule::beginWaiting()
{
    // A second call while already waiting keeps the running schedule and its refusal count.
    if (m_waiting)
        return;
    m_waiting = true;
    m_refusals = 0;
    retryAfter(FirstDelay);
}

void SaveRetrySchedule::stop()
{
    m_waiting = false;
    m_timer.stop();
}

bool SaveRetrySchedule::retryIfDue()
{
    if (!m_waiting)
        return false;
    if (m_clock->monotonicNanoseconds() < m_dueAt) {
        arm();
        return false;
    }
    switch (m_retry()) {
    case Outcome::Refused:
        m_refusals = std::min(m_refusals + 1, 6); // 2^6 waits of the first pass the longest
        // The delays after refusals are 500 ms, 1 s, 2 s, 4 s, and then 8 s from the fifth on; the
        // cap of 6 keeps the shift bounded.
        retryAfter(std::min(FirstDelay << m_refusals, LongestDelay));
        break;
    case Outcome::MoreLeft:
        // The file takes rows again: the next part goes at once, and a refusal after it waits as the first did.
        m_refusals = 0;
        retryAfter(0);
        break;
    case Outcome::AllStored:
        stop();
        break;
    }
    return true;
}

void SaveRetrySchedule::retryAfter(int64_t delay)
{
    m_dueAt = m_clock->monotonicNanoseconds() + delay;
    arm();
}

void SaveRetrySchedule::arm()
{
    constexpr int64_t nsPerMs = 1'000'000;
    const int64_t left = std::max<int64_t>(0, m_dueAt - m_clock->monotonicNanoseconds());
    // Rounded up to whole milliseconds so the timer never wakes before the due time; 1 ns left
    // gives 1 ms.
    m_timer.start(int((left + nsPerMs - 1) / nsPerMs));
}
