#pragma once

#include "comm/CounterEvent.h"
#include "comm/LinkClock.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

// The depth-logging unit's counter as one small protocol, whose state a run
// of the receiver link owns: when to poll, which answer belongs to which
// poll, and when and with what result each counter loaded into the unit goes.
//
// A counter frame carries no sequence number, so an answer is tied to a poll
// by time alone: to the one poll waiting, when it comes within that poll's
// wait. Anything else (later, or unasked) is untied: neither travel nor a
// base. After a poll that went unanswered, or an untied frame, no poll goes
// out until a late answer could have come, so that one is never taken for
// the next poll's.
//
// A load overwrites what the unit counted since it was last read, so it goes
// out only right after a fresh answer (to a poll written moments before),
// asked for at once when there is none: the block's travel up to the load is
// read first. Written, the load is pending until the answer to a poll written
// after it, asked for at once; a later load replaces it, and an answer to a
// poll written before the pending load counts for nothing. Whatever ends the
// run ends the pending load unconfirmed.
//
// Events go out through the emitter in the order they happen. Link thread
// only; tests drive it directly.
class DepthCounterProtocol {
public:
    using Emit = std::function<void(const CounterEvent&)>;

    // The next poll after an answer.
    static constexpr int64_t pollPeriod = linkMilliseconds(700);
    // An answer later than this after its poll answers no poll.
    static constexpr int64_t pollWait = linkMilliseconds(700);
    // After a poll's wait, or an untied answer, a late answer may still come.
    static constexpr int64_t quietTime = linkMilliseconds(700);
    // Between polls while the unit has not answered in this run.
    static constexpr int64_t searchPeriod = linkMilliseconds(5000);
    // A load goes out within this of an answer that came within this of its
    // poll: the block's travel the load overwrites is that short.
    static constexpr int64_t loadFreshness = linkMilliseconds(50);
    // A unit that answers more slowly than that this many times running gets
    // the load right after its answer all the same: the travel while it
    // answers cannot be read, and the load must not wait for ever.
    static constexpr int slowAnswersTolerated = 3;
    // An answer due and not come for this long is told: depth stands still.
    static constexpr int64_t silenceTold = linkMilliseconds(2000);

    explicit DepthCounterProtocol(Emit emitter) : m_emit(std::move(emitter)) {}

    void beginRun(int64_t now);
    // Ends the pending load unconfirmed and the waiting one unsent. The
    // unit's first answer in the next run is an ordinary reading.
    void endRun(int64_t now);

    // A poll may be written now.
    bool pollDue(int64_t now);
    // When the next poll may go out, the wait of a poll waiting included.
    int64_t nextPollTime(int64_t now) const;
    void pollWritten(int64_t now);

    // The operator's load waits to be written; it replaces one still waiting.
    void loadRequested(uint32_t counter) { m_waitingLoad = counter; }
    // The waiting load, when it may be written now: the unit was just read.
    std::optional<uint32_t> loadToWrite(int64_t now) const;
    void loadWritten(uint32_t counter, int64_t now);
    bool loadPending() const { return m_load.has_value(); }

    // A frame of the unit's counter, read now.
    void answer(uint32_t counter, int64_t now);
    // A frame of the unit too short to hold the counter: it is there.
    void heard() { m_heard = m_everHeard = true; }

    // Tells UnitSilent once an answer is overdue, and drops the waiting load
    // (LoadNotSentUnitSilent): nothing would confirm it. A unit never heard
    // is told only when a load waits for it.
    void checkSilence(int64_t now);
    bool silent() const { return m_silent; }

private:
    struct Poll {
        int64_t sentAt;
        uint64_t loadSerial; // the last load written before it
    };
    struct Load {
        uint32_t counter;
        int64_t writtenAt;
        uint64_t serial;
    };

    void expire(int64_t now);
    bool fresh(int64_t now) const;
    // A poll is wanted as soon as one may go: for a pending load's answer, or
    // a fresh reading before a waiting load.
    bool urgent(int64_t now) const { return m_load || (m_waitingLoad && !fresh(now)); }
    void tell(CounterEvent::Kind kind, uint32_t counter, int64_t at) const;

    Emit m_emit;
    bool m_heard = false;     // in this run
    bool m_everHeard = false; // in any run of this link
    bool m_silent = false;
    int64_t m_periodicAt = 0;  // the next poll by the schedule
    int64_t m_quietUntil = 0;  // no poll before this
    int64_t m_answerDueBy = 0; // silence is counted from here
    std::optional<int64_t> m_freshReadAt; // the last answer a load may follow
    int m_slowAnswers = 0;                // running, while a load waited
    std::optional<Poll> m_poll;
    std::optional<Load> m_load;
    std::optional<uint32_t> m_waitingLoad;
    uint64_t m_loadSerial = 0;
};
