#include "decoder/RawRingGate.h"

#include "decoder/SampleRing.h"

#include <utility>

RawRingGate::RawRingGate(SampleRing& ring, std::function<bool()> liveSamplesOn, QObject* parent)
    : QObject(parent), m_ring(ring), m_liveSamplesOn(std::move(liveSamplesOn))
{
}

// An answer already on its way when sampling was switched off may arrive
// after a replay has begun: it must not interleave with the replayed samples.
// A break the link saw stays due until live samples are written again.
void RawRingGate::appendLive(std::span<const float> samples, bool afterBreak)
{
    std::lock_guard lock(m_mutex);
    m_liveBreak = m_liveBreak || afterBreak;
    if (m_replaying)
        return;
    m_ring.append(samples, m_liveBreak);
    m_liveBreak = false;
}

bool RawRingGate::replaying() const
{
    std::lock_guard lock(m_mutex);
    return m_replaying;
}

bool RawRingGate::beginReplay()
{
    if (m_liveSamplesOn())
        return false;
    {
        std::lock_guard lock(m_mutex);
        if (m_replaying)
            return false;
        m_replaying = true;
        m_replayBreak = true;
    }
    emit writersChanged();
    return true;
}

void RawRingGate::appendReplay(std::span<const float> samples, bool afterBreak)
{
    std::lock_guard lock(m_mutex);
    if (!m_replaying)
        return;
    m_ring.append(samples, std::exchange(m_replayBreak, false) || afterBreak);
}

void RawRingGate::endReplay()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_replaying)
            return;
        m_replaying = false;
    }
    emit writersChanged();
}
