#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

class SessionClock;

// Once the project file refuses a save of decoded rows, the rows decoded after it
// wait with the refused ones in memory, at the cost of appending them, and a save
// of what waits is tried again on a schedule, not with every value: the first
// retry FirstDelay after the wait began, and after each refused one twice the
// wait before it, up to LongestDelay.
// Time is read from the session's clock; the timer only wakes the check, so a test
// moves its clock and calls retryIfDue. GUI thread only.
class SaveRetrySchedule : public QObject {
    Q_OBJECT
public:
    static constexpr int64_t FirstDelay = 250'000'000;     // ns
    static constexpr int64_t LongestDelay = 8'000'000'000; // ns

    // What one retry did: the file refused it, or it stored some of what waits, or all.
    enum class Outcome { Refused, MoreLeft, AllStored };

    SaveRetrySchedule(std::shared_ptr<const SessionClock> clock, std::function<Outcome()> retry,
                      QObject* parent = nullptr);

    // Rows wait for a retry: a new one joins them rather than being saved alone.
    bool waiting() const { return m_waiting; }
    // A row was kept unsaved: the wait begins, unless one runs already.
    void beginWaiting();
    // Nothing waits any more (another save stored it, or the project closed).
    void stop();
    // The timer's check: tries once the wait is over; true when it tried.
    bool retryIfDue();
    // The session clock's monotonic time of the next retry, while waiting.
    int64_t nextRetryAt() const { return m_dueAt; }

private:
    void retryAfter(int64_t delay);
    // Wakes the check when the clock should have reached the retry's time.
    void arm();

    std::shared_ptr<const SessionClock> m_clock;
    std::function<Outcome()> m_retry;
    QTimer m_timer;
    bool m_waiting = false;
    int m_refusals = 0; // retries refused in a row
    int64_t m_dueAt = 0;
};
