#pragma once

#include "comm/CounterEvent.h"
#include "comm/LinkClock.h"

#include <cstdint>
#include <array>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

// The depth-logging unit's counter as one small protocol, whose state a run
// of the receiver link owns: when to poll, which frame answers which poll,
// and when a counter loaded into the unit goes and which frames show what
// became of it.
//
// A counter frame carries no sequence number. What the unit and its box may
// do, and the link allows for:
//   - the unit answers a poll at most once, within answerLimit, with its
//     count at some moment between the poll and the answer;
//   - the box may send any frame a second time, within copyLimit of it;
//   - the unit may report its count unasked at any moment;
//   - a load reaches the unit before the poll written after it.
// An answer is tied to a poll only where nothing else can explain it:
//   1. One poll at a time: the next goes out once the last was answered, or
//      once its answer can no longer come. A late answer is its own poll's.
//   2. A frame while a poll waits is its answer: a reading (told once a run
//      when it came after pollWait), timed by the frame it repeats when it
//      may be a copy.
//   3. A frame while none waits repeats a frame of the last copyLimit (the
//      box's copy: nothing changes), or it is one more than the polls sent:
//      the pairing is unknown (Unpaired), and no frame is a reading until
//      the answer to a sure poll.
//   4. A sure poll goes out only once no answer to an earlier poll and no
//      copy of an earlier frame can still come; its answer is its own, or a
//      report of the count it came with.
//   5. A load goes out right after the answer to a sure poll that came within
//      loadFreshness of it (or after slowAnswersTolerated slow answers
//      running: the travel while it answered is not read), so that the
//      block's travel up to the load is read first. From then on the link
//      polls after every frame and gathers the frames (Loading) until at
//      least one of them must be from after the load: from before it at most
//      framesFromBeforeALoad can still come (the sure poll's own answer, when
//      the frame taken for it was a report, and a copy of each of the two),
//      of them only one that repeats no recent frame, and none after the
//      sure poll's answerLimit and copyLimit. The frames go out as
//      LoadAnswered, and the pairing is unknown again (rule 3).
//   6. Whatever ends the run ends the load unconfirmed, and a load waiting to
//      be written unsent. A later load waits until the frames of an earlier
//      one are gathered.
//
// Events go out through the emitter in the order they happen. Link thread
// only; tests drive it directly.
class DepthCounterProtocol {
public:
    using Emit = std::function<void(const CounterEvent&)>;

    // The next poll after an answer.
    static constexpr int64_t pollPeriod = linkMilliseconds(700);
    // An answer later than this after its poll is told late.
    static constexpr int64_t pollWait = linkMilliseconds(700);
    // An answer comes within this of its poll, or never.
    static constexpr int64_t answerLimit = linkMilliseconds(2700);
    // A copy comes within this of the frame it repeats.
    static constexpr int64_t copyLimit = linkMilliseconds(1400);
    // Between polls while the unit has not answered in this run.
    static constexpr int64_t searchPeriod = linkMilliseconds(5000);
    // A load goes out within this of an answer that came within this of its
    // poll: the block's travel the load overwrites is that short.
    static constexpr int64_t loadFreshness = linkMilliseconds(50);
    // A unit that answers more slowly than that this many times running gets
    // the load right after its answer all the same: the load must not wait
    // for ever.
    static constexpr int slowAnswersTolerated = 3;
    // Frames from before a load that can still come after it (rule 5).
    static constexpr int framesFromBeforeALoad = 3;
    // Frames kept to tell a copy; a flood beyond them is told as unasked.
    static constexpr size_t recentFramesKept = 16;

    enum class Stage {
        Following, // frames answer the polls
        Unpaired,  // which poll a frame answers is unknown until a sure poll's answer
        Loading,   // a load was written: the frames after it are gathered
    };

    explicit DepthCounterProtocol(Emit emitter) : m_emit(std::move(emitter)) {}

    void beginRun(int64_t now);
    // Ends the load being confirmed (LoadNotConfirmed) and the waiting one
    // unsent.
    void endRun(int64_t now);

    // A poll may be written now.
    bool pollDue(int64_t now);
    // When the next poll may go out, the wait of a poll waiting included.
    int64_t nextPollTime(int64_t now) const;
    // The next moment the protocol acts by itself (a poll, silence told).
    int64_t nextActionTime(int64_t now) const;
    void pollWritten(int64_t now);

    // The operator's load waits to be written; it replaces one still waiting.
    void loadRequested(uint32_t counter) { m_waitingLoad = counter; }
    // The waiting load, when it may be written now: the unit was just read.
    std::optional<uint32_t> loadToWrite(int64_t now) const;
    void loadWritten(uint32_t counter, int64_t now);
    bool loadWaiting() const { return m_waitingLoad.has_value(); }
    Stage stage() const { return m_stage; }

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
    static constexpr int64_t kLongAgo = std::numeric_limits<int64_t>::min() / 4;

    struct Poll {
        int64_t sentAt;
        bool sure; // no answer to an earlier poll, no copy of an earlier frame could come
    };
    struct Answer {
        uint32_t counter;
        int64_t polledAt;
        int64_t readAt;
    };
    struct Load {
        uint32_t counter;
        int64_t writtenAt;
        Answer before;
        std::vector<CounterSample> samples;
        int unrepeated = 0; // samples that repeat no recent frame
    };

    void expire(int64_t now);
    // When the frame it may be a copy of was read.
    std::optional<int64_t> repeatsRecent(uint32_t counter, int64_t now) const;
    void remember(uint32_t counter, int64_t now);
    void untied(uint32_t counter, int64_t now);
    void take(uint32_t counter, int64_t now, const Poll& poll, int64_t countedBy);
    void gather(uint32_t counter, int64_t now, bool repeated);
    void answering(uint32_t counter, int64_t now);
    void tell(CounterEvent::Kind kind, uint32_t counter, int64_t at) const;
    CounterEvent loadEvent(CounterEvent::Kind kind, const Load& load) const;

    Emit m_emit;
    Stage m_stage = Stage::Following;
    bool m_heard = false;     // in this run
    bool m_everHeard = false; // in any run of this link
    bool m_silent = false;
    bool m_lateTold = false;  // in this run
    int64_t m_nextPollAt = 0;        // by the schedule
    int64_t m_lastPollAt = kLongAgo;
    int64_t m_lastFrameAt = kLongAgo;
    int64_t m_answerDueBy = 0;       // silence is told from here
    std::array<CounterSample, recentFramesKept> m_recent{}; // frames of the last copyLimit, a ring
    size_t m_recentCount = 0;   // frames in it
    size_t m_recentNext = 0;    // where the next goes
    std::optional<Poll> m_open;      // the poll whose answer is awaited
    std::optional<Answer> m_lastAnswer;
    std::optional<Answer> m_fresh;   // the answer a load may follow
    int m_slowAnswers = 0;           // running
    std::optional<Load> m_load;
    std::optional<uint32_t> m_waitingLoad;
};
