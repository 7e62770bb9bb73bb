/*
 * Keeps a simulated counting unit's outgoing frames for a test. In scripted mode each poll is
 * queued as a pending record, which the test answers, drops or inspects. In automatic mode each
 * poll goes straight into frames in flight. Every frame enters m_inFlight through send with a
 * rising order number, and takeDue moves the earliest due frame into m_sentFrames, whose history
 * repeatLast and lastRepeatable search. lineDown and restart empty both queues, and restart also
 * zeroes the count and raises the restart number stamped on later frames.
 */
#include "tests/support/CounterUnit.h"

#include <algorithm>

namespace testsupport {

void CounterUnit::answerAutomatically(int64_t delay, std::optional<int64_t> copyAfter)
{
    m_automaticDelay = delay;
    m_copyAfter = copyAfter;
}

void CounterUnit::poll(int64_t now)
{
    if (!m_automaticDelay) {
        // No automatic delay means scripted mode, so the count and travel are captured at poll
        // time for a later answerOldestAt to carry.
        m_unplanned.push_back({now, m_count, m_moved});
        return;
    }
    send(m_count, m_moved, now + *m_automaticDelay);
    // The copy is passed as a copy, and send then also marks it repeated so it is never repeated
    // again; for example, a poll at 100 with delay 5 and copyAfter 3 sends at 105 and 108.
    if (m_copyAfter)
        send(m_count, m_moved, now + *m_automaticDelay + *m_copyAfter, true);
}

void CounterUnit::load(uint32_t counter, int64_t)
{
    m_loads.push_back(counter);
    // The load is recorded in m_loads whether or not the count takes it.
    if (m_takesLoads)
        m_count = counter;
}

std::optional<int64_t> CounterUnit::oldestUnplanned() const
{
    return m_unplanned.empty() ? std::nullopt : std::optional(m_unplanned.front().polledAt);
}

void CounterUnit::answerOldestAt(int64_t at, Holds holds, Line line)
{
    if (m_unplanned.empty())
        return;
    const Pending& polled = m_unplanned.front();
    // With CountWhenSent the polled values here are placeholders that takeDue replaces with the
    // count at sending time.
    send(polled.count, polled.moved, at, false, holds == Holds::CountWhenSent, line);
    m_unplanned.pop_front();
}

void CounterUnit::loseOldest()
{
    if (!m_unplanned.empty())
        m_unplanned.pop_front();
}

void CounterUnit::report(int64_t now)
{
    send(m_count, m_moved, now);
}

std::optional<CounterUnit::Frame> CounterUnit::lastRepeatable() const
{
    // Only the newest non-copy frame counts; if it was already repeated the result is empty, even
    // when an older frame was not.
    for (auto frame = m_sentFrames.rbegin(); frame != m_sentFrames.rend(); ++frame)
        if (!frame->copy)
            return frame->repeated ? std::nullopt : std::optional(*frame);
    return std::nullopt;
}

void CounterUnit::repeatLast(int64_t now)
{
    for (auto frame = m_sentFrames.rbegin(); frame != m_sentFrames.rend(); ++frame) {
        if (frame->copy)
            continue;
        if (!frame->repeated) {
            frame->repeated = true;
            // The copy keeps the sent frame's counter, travel and restarts, and takes a fresh
            // order so that it sorts behind frames made earlier at the same time.
            m_inFlight.push_back({*frame, m_made++, false});
            m_inFlight.back().frame.at = now;
            m_inFlight.back().frame.copy = true;
            m_inFlight.back().frame.line = Line::Whole; // the box's copy, not the line's damage
        }
        return;
    }
}

void CounterUnit::lineDown()
{
    m_unplanned.clear();
    m_inFlight.clear();
}

void CounterUnit::restart()
{
    m_count = 0;
    // Frames made from now on carry the new restart number, while frames already sent keep the old
    // one.
    ++m_restarts;
    m_unplanned.clear();
    m_inFlight.clear();
}

void CounterUnit::postpone(int64_t at, int64_t by)
{
    // Only frames due exactly at `at` move, and every one of them moves.
    for (InFlight& frame : m_inFlight)
        if (frame.frame.at == at)
            frame.frame.at += by;
}

void CounterUnit::send(uint32_t counter, int64_t moved, int64_t at, bool copy, bool countWhenSent, Line line)
{
    // Passing `copy` twice makes each copy count as already repeated.
    m_inFlight.push_back({{counter, at, copy, copy, moved, m_restarts, line}, m_made++, countWhenSent});
}

std::optional<int64_t> CounterUnit::nextSendTime() const
{
    if (m_inFlight.empty())
        return std::nullopt;
    return std::min_element(m_inFlight.begin(), m_inFlight.end(),
                            [](const InFlight& a, const InFlight& b) { return a.frame.at < b.frame.at; })
        ->frame.at;
}

std::optional<CounterUnit::Frame> CounterUnit::takeDue(int64_t now)
{
    // Frames due at the same time go out lowest order first, so in the order they were made.
    const auto first = std::min_element(m_inFlight.begin(), m_inFlight.end(), [](const InFlight& a, const InFlight& b) {
        return a.frame.at != b.frame.at ? a.frame.at < b.frame.at : a.order < b.order;
    });
    if (first == m_inFlight.end() || first->frame.at > now)
        return std::nullopt;
    Frame frame = first->frame;
    // Count, travel and restarts are all read at this moment, so motion or a restart after
    // planning shows in the frame.
    if (first->countWhenSent) {
        frame.counter = m_count;
        frame.moved = m_moved;
        frame.restarts = m_restarts;
    }
    m_inFlight.erase(first);
    m_sentFrames.push_back(frame);
    return frame;
}

} // namespace testsupport
