#pragma once

// The receiver box's depth-logging unit as it behaves on a bad day, timed by
// the link's clock: it answers each poll on time, late (several answers in
// flight at once) or never, with its count when polled or when it answers;
// it reports its count unasked; its box sends a frame a second time; it takes
// or ignores a counter loaded into it; it restarts, its count back to zero
// and its answers in flight lost. Each frame carries the block's true travel
// up to its count, for the test's oracle. Answers wait for the test's word
// (scripted, the default), or go a fixed time after each poll (automatic),
// each followed by a copy when asked. Frames go out in the order of their
// times.
//
// Not thread-safe: FakeReceiverBox runs it under its lock, a test that drives
// the link's protocol alone runs it directly.

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace testsupport {

class CounterUnit {
public:
    // How the line carries a frame: whole, or cut short after its first
    // bytes, or with a wrong check byte. The link reads only whole ones.
    enum class Line { Whole, CutShort, BadCheck };
    struct Frame {
        uint32_t counter = 0;
        int64_t at = 0;
        bool copy = false;     // the box's second copy of a frame
        bool repeated = false; // sent, its copy made
        // The block's travel in counts from the start up to the moment the
        // count this frame holds was taken (what the count stands for), and
        // the unit's restarts before then.
        int64_t moved = 0;
        int restarts = 0;
        Line line = Line::Whole;
    };

    uint32_t count() const { return m_count; }
    void setCount(uint32_t count) { m_count = count; }
    // The block travels: the count follows it.
    void move(int32_t counts)
    {
        m_count = uint32_t(int64_t(m_count) + counts);
        m_moved += counts;
    }
    int64_t moved() const { return m_moved; }
    int restarts() const { return m_restarts; }
    // Off: a counter loaded into the unit leaves its count as it was.
    void setTakesLoads(bool on) { m_takesLoads = on; }

    // Every answer goes `delay` after its poll, and when `copyAfter` is set,
    // once more that long after the answer.
    void answerAutomatically(int64_t delay, std::optional<int64_t> copyAfter = std::nullopt);

    // What reaches the unit from the link.
    void poll(int64_t now);
    void load(uint32_t counter, int64_t now);

    // When the poll of the oldest answer not planned yet went out.
    std::optional<int64_t> oldestUnplanned() const;
    // The oldest answer not planned goes at `at`, with the count when polled,
    // or with the count as it is when the frame goes.
    enum class Holds { CountWhenPolled, CountWhenSent };
    void answerOldestAt(int64_t at, Holds holds = Holds::CountWhenPolled, Line line = Line::Whole);
    void loseOldest();
    // A report of the count now, unasked.
    void report(int64_t now);
    // The last frame sent that the box has not sent twice yet, once more, now.
    void repeatLast(int64_t now);
    std::optional<Frame> lastRepeatable() const;
    // The line went down: nothing planned or in flight arrives.
    void lineDown();
    // The unit starts again: its count is zero, and what it was to send is lost.
    void restart();
    // A frame due at `at` goes `by` later instead.
    void postpone(int64_t at, int64_t by);

    std::optional<int64_t> nextSendTime() const;
    // The first frame whose time has come, if any; it counts as sent.
    std::optional<Frame> takeDue(int64_t now);
    size_t framesSent() const { return m_sentFrames.size(); }
    // Every frame sent, in order.
    const std::vector<Frame>& sentFrames() const { return m_sentFrames; }
    // Counters loaded into the unit, taken or not, in order.
    const std::vector<uint32_t>& loadsSeen() const { return m_loads; }

private:
    struct Pending {
        int64_t polledAt;
        uint32_t count;
        int64_t moved;
    };
    struct InFlight {
        Frame frame;
        uint64_t order; // frames due together go in the order they were made
        bool countWhenSent = false;
    };

    // A frame of the count that stood for `moved`, going at `at`.
    void send(uint32_t counter, int64_t moved, int64_t at, bool copy = false, bool countWhenSent = false,
              Line line = Line::Whole);

    uint32_t m_count = 0;
    int64_t m_moved = 0;
    int m_restarts = 0;
    bool m_takesLoads = true;
    std::optional<int64_t> m_automaticDelay;
    std::optional<int64_t> m_copyAfter;
    std::deque<Pending> m_unplanned;
    std::vector<InFlight> m_inFlight;
    uint64_t m_made = 0;
    std::vector<Frame> m_sentFrames;
    std::vector<uint32_t> m_loads;
};

} // namespace testsupport
