#pragma once

#include <QObject>

#include <functional>
#include <mutex>
#include <span>

class SampleRing;

// Lets one writer at a time into the decoder's raw ring: the receiver link's
// live samples (sampling or the pulse test) or the replay of a raw pressure
// file. A replay starts only while live samples are off, and live samples
// that still arrive during a replay are dropped; the owner of both (the
// session) also refuses to switch live samples on while a replay runs.
//
// GUI thread, except appendLive, which the link thread calls.
class RawRingGate : public QObject {
    Q_OBJECT
public:
    // liveSamplesOn tells whether the link has sampling or the pulse test on.
    RawRingGate(SampleRing& ring, std::function<bool()> liveSamplesOn, QObject* parent = nullptr);

    // afterBreak: the link lost samples just before these (a new acquisition).
    void appendLive(std::span<const float> samples, bool afterBreak = false);

    bool liveSamplesOn() const { return m_liveSamplesOn(); }
    bool replaying() const;
    // False while live samples are on or another replay runs. The replay's
    // first samples follow a break: they do not go on from the ring's last.
    bool beginReplay();
    // afterBreak: the file holds a break before these samples.
    void appendReplay(std::span<const float> samples, bool afterBreak = false);
    void endReplay();

    // The owner calls it when live samples have been switched on or off.
    void liveSamplesSwitched() { emit writersChanged(); }

signals:
    // A replay began or ended, or live samples were switched.
    void writersChanged();

private:
    SampleRing& m_ring;
    std::function<bool()> m_liveSamplesOn;
    mutable std::mutex m_mutex; // one append at a time, and the replay flag
    bool m_replaying = false;
    bool m_liveBreak = false; // the next live samples follow a break
    bool m_replayBreak = false; // the next replayed samples follow a break
};
