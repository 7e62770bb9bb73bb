#pragma once

#include <QObject>

class QSocketNotifier;

// Catches SIGTERM, SIGINT and SIGHUP (a terminal closed, a session ended) for the rest
// of the program's life, so that none ends it as a crash: the first thing main() does,
// before anything is built. A signal ignored as it is made (nohup, a background job)
// stays ignored; one blocked by whatever started the program is taken from now on.
// Safe to call again.
void catchTerminationSignals();

// Turns the caught signals into a signal of the GUI thread, so that the program ends
// by its normal path (sessions stopped, files closed). A signal caught before it was
// made (the program was starting) is delivered once the event loop runs. One at a
// time. The signals stay caught once it goes: one that comes during the teardown after
// it is one more request to end, which is under way, and ends nothing by itself.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // The first signal read so far, 0 for none: one read while nothing was
    // connected yet (events processed as the window was built) is not lost.
    int arrived() const { return m_arrived; }

signals:
    void received(int signalNumber);

private:
    void readSignal();

    QSocketNotifier* m_notifier = nullptr;
    int m_arrived = 0;
};
