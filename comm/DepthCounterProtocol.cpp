#include "comm/DepthCounterProtocol.h"

#include <algorithm>

void DepthCounterProtocol::beginRun(int64_t now)
{
    m_stage = Stage::Following;
    m_heard = false;
    m_silent = false;
    m_lateTold = false;
    m_nextPollAt = now + searchPeriod;
    // The last run's answers and copies may still come: a sure poll waits
    // for them, and a copy is told from the frames kept, as within a run.
    m_answerDueBy = m_nextPollAt + answerLimit;
    m_open.reset();
    m_lastAnswer.reset();
    m_fresh.reset();
    m_slowAnswers = 0;
    m_load.reset();
    m_waitingLoad.reset();
}

void DepthCounterProtocol::endRun(int64_t now)
{
    if (m_load)
        m_emit(loadEvent(CounterEvent::LoadNotConfirmed, *m_load));
    if (m_waitingLoad)
        m_emit({CounterEvent::LoadNotSentRunEnded, 0, now, m_waitingLoad});
    m_load.reset();
    m_waitingLoad.reset();
    m_open.reset();
    m_fresh.reset();
    m_stage = Stage::Following;
    m_silent = false;
}

void DepthCounterProtocol::tell(CounterEvent::Kind kind, uint32_t counter, int64_t at) const
{
    m_emit({kind, counter, at});
}

CounterEvent DepthCounterProtocol::loadEvent(CounterEvent::Kind kind, const Load& load) const
{
    CounterEvent event{kind, 0, load.before.readAt, load.counter, load.writtenAt, load.before.polledAt,
                       load.before.counter};
    if (kind == CounterEvent::LoadAnswered)
        event.samples = load.samples;
    return event;
}

bool DepthCounterProtocol::pollDue(int64_t now)
{
    expire(now);
    return !m_open && now >= nextPollTime(now);
}

int64_t DepthCounterProtocol::nextPollTime(int64_t) const
{
    // A waiting load asks for its sure poll as soon as one may go.
    const bool loadWaits = m_waitingLoad && !m_load;
    int64_t at = loadWaits ? kLongAgo : m_nextPollAt;
    if (loadWaits || m_stage == Stage::Unpaired)
        at = std::max({at, m_lastPollAt + answerLimit, m_lastFrameAt + copyLimit});
    if (m_open)
        at = std::max(at, m_open->sentAt + answerLimit);
    return at;
}

int64_t DepthCounterProtocol::nextActionTime(int64_t now) const
{
    const int64_t poll = nextPollTime(now);
    const bool silenceToTell = !m_silent && (m_everHeard || m_load || m_waitingLoad);
    return silenceToTell ? std::min(poll, m_answerDueBy) : poll;
}

// A poll whose answer can no longer come is given up.
void DepthCounterProtocol::expire(int64_t now)
{
    if (m_open && now >= m_open->sentAt + answerLimit)
        m_open.reset();
}

std::optional<uint32_t> DepthCounterProtocol::loadToWrite(int64_t now) const
{
    if (!m_waitingLoad || !m_fresh || m_open || now - m_fresh->readAt > loadFreshness)
        return std::nullopt;
    return m_waitingLoad;
}

void DepthCounterProtocol::pollWritten(int64_t now)
{
    expire(now);
    const bool sure = !m_open && now >= m_lastPollAt + answerLimit && now >= m_lastFrameAt + copyLimit;
    // A poll written while another waits (not by the link): which of the two
    // the next frame answers is unknown.
    if (m_open && m_stage == Stage::Following)
        m_stage = Stage::Unpaired;
    m_open = Poll{now, sure};
    m_lastPollAt = now;
    m_nextPollAt = now + (m_heard ? pollPeriod : searchPeriod);
    m_answerDueBy = std::max(m_answerDueBy, now + answerLimit);
    m_fresh.reset();
}

void DepthCounterProtocol::loadWritten(uint32_t counter, int64_t now)
{
    // Only a load written without an answer just before (not the link's way)
    // falls back on an older one, or on none: then any count is the unit's own.
    const Answer before = m_fresh.value_or(m_lastAnswer.value_or(Answer{counter, kLongAgo, kLongAgo}));
    m_load = Load{counter, now, before, {}, 0};
    m_stage = Stage::Loading;
    m_waitingLoad.reset();
    m_fresh.reset();
    m_nextPollAt = now;
}

std::optional<int64_t> DepthCounterProtocol::repeatsRecent(uint32_t counter, int64_t now) const
{
    // Oldest first: a copy dates from the first of equal frames.
    for (size_t age = m_recentCount; age > 0; --age) {
        const CounterSample& frame = m_recent[(m_recentNext + recentFramesKept - age) % recentFramesKept];
        if (frame.counter == counter && now - frame.readAt <= copyLimit)
            return frame.readAt;
    }
    return std::nullopt;
}

// Any frame says the unit is there: silence is told only once none came.
void DepthCounterProtocol::remember(uint32_t counter, int64_t now)
{
    m_recent[m_recentNext] = {counter, now};
    m_recentNext = (m_recentNext + 1) % recentFramesKept;
    m_recentCount = std::min(m_recentCount + 1, recentFramesKept);
    m_lastFrameAt = now;
    m_answerDueBy = std::max(m_answerDueBy, now + pollPeriod + answerLimit);
}

void DepthCounterProtocol::answer(uint32_t counter, int64_t now)
{
    expire(now);
    heard();
    const std::optional<int64_t> repeated = repeatsRecent(counter, now);
    remember(counter, now);
    m_fresh.reset();
    if (m_load) {
        gather(counter, now, repeated.has_value());
        return;
    }
    // While the pairing is unknown only a sure poll's answer is one.
    if (m_open && (m_stage == Stage::Following || m_open->sure)) {
        const Poll poll = *m_open;
        m_open.reset();
        m_stage = Stage::Following;
        take(counter, now, poll, repeated.value_or(now));
        return;
    }
    m_open.reset();
    if (!repeated)
        untied(counter, now);
}

// One frame more than the polls sent: until a sure poll's answer no frame is
// a reading.
void DepthCounterProtocol::untied(uint32_t counter, int64_t now)
{
    m_stage = Stage::Unpaired;
    tell(CounterEvent::Untied, counter, now);
}

void DepthCounterProtocol::answering(uint32_t counter, int64_t now)
{
    if (std::exchange(m_silent, false))
        tell(CounterEvent::UnitAnswering, counter, now);
}

// A frame that repeats one of the last copyLimit may be its copy: its count
// dates from that one at the latest, and so does the reading.
void DepthCounterProtocol::take(uint32_t counter, int64_t now, const Poll& poll, int64_t countedBy)
{
    m_nextPollAt = now + pollPeriod;
    answering(counter, now);
    const int64_t took = now - poll.sentAt;
    if (took > pollWait && !std::exchange(m_lateTold, true))
        m_emit({CounterEvent::UnitLate, counter, now, std::nullopt, 0, poll.sentAt});
    m_slowAnswers = took <= loadFreshness ? 0 : m_slowAnswers + 1;
    m_emit({CounterEvent::Reading, counter, countedBy, std::nullopt, 0, poll.sentAt});
    m_lastAnswer = Answer{counter, poll.sentAt, now};
    if (poll.sure && (took <= loadFreshness || m_slowAnswers >= slowAnswersTolerated))
        m_fresh = m_lastAnswer;
}

// After a load every frame counts, whatever poll it answers: it goes to the
// depth once at least one of those gathered must be from after the load.
void DepthCounterProtocol::gather(uint32_t counter, int64_t now, bool repeated)
{
    Load& load = *m_load;
    m_open.reset();
    answering(counter, now);
    load.samples.push_back({counter, now});
    load.unrepeated += !repeated;
    const bool afterTheLoad = load.samples.size() > size_t(framesFromBeforeALoad) || load.unrepeated >= 2
        || now >= load.before.polledAt + answerLimit + copyLimit;
    if (!afterTheLoad) {
        m_nextPollAt = now; // asks again at once
        return;
    }
    m_emit(loadEvent(CounterEvent::LoadAnswered, load));
    m_load.reset();
    m_stage = Stage::Unpaired;
    m_nextPollAt = now + pollPeriod;
}

void DepthCounterProtocol::checkSilence(int64_t now)
{
    if (m_silent || now < m_answerDueBy)
        return;
    if (!m_everHeard && !m_load && !m_waitingLoad)
        return;
    m_silent = true;
    tell(CounterEvent::UnitSilent, 0, now);
    if (m_waitingLoad)
        m_emit({CounterEvent::LoadNotSentUnitSilent, 0, now, std::exchange(m_waitingLoad, std::nullopt)});
}
