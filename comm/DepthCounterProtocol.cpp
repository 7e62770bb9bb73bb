#include "comm/DepthCounterProtocol.h"

#include <algorithm>
#include <limits>
#include <utility>

void DepthCounterProtocol::beginRun(int64_t now)
{
    m_heard = false;
    m_silent = false;
    m_poll.reset();
    m_load.reset();
    m_waitingLoad.reset();
    m_freshReadAt.reset();
    m_slowAnswers = 0;
    m_periodicAt = now + searchPeriod;
    m_quietUntil = std::numeric_limits<int64_t>::min();
    m_answerDueBy = m_periodicAt + pollWait;
}

void DepthCounterProtocol::endRun(int64_t now)
{
    if (m_load)
        m_emit({CounterEvent::LoadNotConfirmed, 0, now, m_load->counter, m_load->writtenAt});
    if (m_waitingLoad)
        m_emit({CounterEvent::LoadNotSentRunEnded, 0, now, m_waitingLoad, 0});
    m_load.reset();
    m_waitingLoad.reset();
    m_poll.reset();
    m_silent = false;
}

void DepthCounterProtocol::tell(CounterEvent::Kind kind, uint32_t counter, int64_t at) const
{
    m_emit({kind, counter, at, std::nullopt, 0});
}

bool DepthCounterProtocol::pollDue(int64_t now)
{
    expire(now);
    return !m_poll && now >= nextPollTime(now);
}

int64_t DepthCounterProtocol::nextPollTime(int64_t now) const
{
    int64_t earliest = m_quietUntil;
    if (m_poll)
        earliest = std::max(earliest, m_poll->sentAt + pollWait + quietTime);
    return urgent(now) ? earliest : std::max(earliest, m_periodicAt);
}

// A poll unanswered in its wait is given up; its answer may still come late.
void DepthCounterProtocol::expire(int64_t now)
{
    if (!m_poll || now - m_poll->sentAt <= pollWait)
        return;
    m_quietUntil = std::max(m_quietUntil, m_poll->sentAt + pollWait + quietTime);
    m_poll.reset();
}

bool DepthCounterProtocol::fresh(int64_t now) const
{
    return m_freshReadAt && !m_poll && now - *m_freshReadAt <= loadFreshness;
}

std::optional<uint32_t> DepthCounterProtocol::loadToWrite(int64_t now) const
{
    return fresh(now) ? m_waitingLoad : std::nullopt;
}

void DepthCounterProtocol::pollWritten(int64_t now)
{
    expire(now);
    // A poll written while another waits (not by the link) takes its place.
    m_poll = Poll{now, m_loadSerial};
    m_periodicAt = now + (m_heard ? pollPeriod : searchPeriod);
}

void DepthCounterProtocol::loadWritten(uint32_t counter, int64_t now)
{
    m_load = Load{counter, now, ++m_loadSerial};
    m_waitingLoad.reset();
    m_freshReadAt.reset();
    m_slowAnswers = 0;
}

void DepthCounterProtocol::answer(uint32_t counter, int64_t now)
{
    expire(now);
    heard();
    if (!m_poll) {
        m_quietUntil = std::max(m_quietUntil, now + quietTime);
        tell(CounterEvent::Untied, counter, now);
        return;
    }
    const Poll poll = *m_poll;
    m_poll.reset();
    m_periodicAt = now + pollPeriod;
    m_answerDueBy = now + pollPeriod + pollWait;
    if (std::exchange(m_silent, false))
        tell(CounterEvent::UnitAnswering, counter, now);
    // An answer to a poll written before the pending load may hold the count
    // before it or already after it: it tells neither.
    if (m_load && poll.loadSerial != m_load->serial)
        return;
    const bool quick = now - poll.sentAt <= loadFreshness;
    if (m_waitingLoad)
        m_slowAnswers = quick ? 0 : m_slowAnswers + 1;
    if (quick || m_slowAnswers >= slowAnswersTolerated)
        m_freshReadAt = now;
    else
        m_freshReadAt.reset();
    CounterEvent reading{CounterEvent::Reading, counter, now, std::nullopt, 0};
    if (m_load) {
        reading.loaded = m_load->counter;
        reading.loadedAt = m_load->writtenAt;
        m_load.reset();
    }
    m_emit(reading);
}

void DepthCounterProtocol::checkSilence(int64_t now)
{
    if (m_silent || now - m_answerDueBy < silenceTold)
        return;
    if (!m_everHeard && !m_load && !m_waitingLoad)
        return;
    m_silent = true;
    tell(CounterEvent::UnitSilent, 0, now);
    if (m_waitingLoad)
        m_emit({CounterEvent::LoadNotSentUnitSilent, 0, now, std::exchange(m_waitingLoad, std::nullopt), 0});
}
