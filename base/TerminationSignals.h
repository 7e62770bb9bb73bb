#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (a terminal closed, a session ended) into a
// signal of the GUI thread, so that the program ends by its normal path
// (sessions stopped, files closed). A signal ignored as it is made (nohup, a
// background job) stays ignored. One at a time; the handlers before it come
// back when it goes.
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
