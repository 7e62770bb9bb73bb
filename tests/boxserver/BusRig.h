#pragma once

// The bus engine in its thread on a FakeToolBus line, with the events it posts recorded.

#include "base/PostedEvents.h"
#include "boxserver/SerialThread.h"
#include "boxserver/ServerEvents.h"
#include "comm/SerialPort.h"
#include "tests/support/FakeToolBus.h"
#include "tests/support/RecordingPort.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTest>
#include <QJsonObject>
#include <QObject>

#include <ctime>
#include <vector>

namespace boxtest {

struct RecordedEvent {
    int code = -1;          // a ServerEvent code, -1 for a received message
    QString text;
    QMixMessage message;
    qint64 atMs = 0;
};

class EventRecorder : public QObject {
public:
    EventRecorder() { clock.start(); }

    std::vector<RecordedEvent> events;

    std::vector<RecordedEvent> withCode(int code) const
    {
        std::vector<RecordedEvent> found;
        for (const RecordedEvent& event : events)
            if (event.code == code)
                found.push_back(event);
        return found;
    }
    int count(int code) const { return int(withCode(code).size()); }
    std::vector<QMixMessage> messages() const
    {
        std::vector<QMixMessage> found;
        for (const RecordedEvent& event : withCode(-1))
            found.push_back(event.message);
        return found;
    }

protected:
    void customEvent(QEvent* event) override
    {
        acquirePosted(event);
        if (event->type() == boxserver::ServerEvent::eventType) {
            const auto* e = static_cast<boxserver::ServerEvent*>(event);
            events.push_back({e->code, e->text, {}, clock.elapsed()});
        } else if (event->type() == boxserver::QMixMessageEvent::eventType) {
            events.push_back({-1, {}, static_cast<boxserver::QMixMessageEvent*>(event)->message, clock.elapsed()});
        }
    }

private:
    QElapsedTimer clock;
};

inline constexpr int kLong = 15000;

// The longest a slave may keep its link without a byte: a test that is not
// about losing it uses this, so a stalled test thread does not drop the queue
// it is checking.
inline constexpr int kSlaveLinkHold = 5000;

// Times wide enough for a loaded machine; a test narrows what it needs.
inline QJsonObject rigSettings(const QString& device, bool master, int waitPoll = 200, int waitTxAck = 300,
                               int acquireMaster = kSlaveLinkHold)
{
    return {{"device", device},
            {"master", master},
            {"timing", QJsonObject{{"wait_poll", waitPoll}, {"wait_tx_ack", waitTxAck}, {"wait_rx_end", 300},
                                   {"wait_rx_packet", 1500}, {"acquire_master", acquireMaster}}}};
}

struct BusRig {
    testsupport::FakeToolBus bus;
    EventRecorder events;
    boxserver::SerialThread* thread = nullptr;

    explicit BusRig(bool master, int waitPoll = 200, int waitTxAck = 300, int acquireMaster = kSlaveLinkHold)
    {
        thread = new boxserver::SerialThread(rigSettings(bus.portPath(), master, waitPoll, waitTxAck, acquireMaster),
                                             &events);
    }
    // Settings of the test's own, for a device other than the bus.
    explicit BusRig(const QJsonObject& settings) { thread = new boxserver::SerialThread(settings, &events); }
    ~BusRig() { delete thread; }

    void start() { thread->start(); }
    // The engine's time-outs pass only while the line is quiet: a node's answer
    // that a busy machine delays is no time-out. Before start().
    void timeOnlyQuietLine() { thread->setClock(bus.quietLineClock()); }
    // The engine's port logs its calls there; before start().
    void recordPortCalls(std::shared_ptr<testsupport::PortLog> log)
    {
        thread->setPortFactory([log] { return std::make_unique<testsupport::RecordingPort>(createSerialPort({}), log); });
    }
    // The engine posts its events before it writes its next bytes: once the
    // test has seen those bytes on the line, this hands it every event of before.
    void takePostedEvents() { QCoreApplication::sendPostedEvents(&events); }
    bool send(const char* address, const char* text) { return thread->send({address, text}); }
};

// Helpers of the tests that read the line's trace.

// The index of the first run of `run` in `lines` from `from` on; -1 when there is none.
inline qsizetype findRun(const QStringList& lines, const QStringList& run, qsizetype from = 0)
{
    for (qsizetype i = from; i + run.size() <= lines.size(); ++i)
        if (lines.mid(i, run.size()) == run)
            return i;
    return -1;
}

inline QStringList programTrace(const testsupport::FakeToolBus& bus)
{
    return bus.trace().filter(QStringLiteral("pc: "));
}

inline qint64 processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000;
}

// Waits until the bus carried the run; its index in the trace.
inline qsizetype waitForRun(const testsupport::FakeToolBus& bus, const QStringList& run, qsizetype from = 0)
{
    qsizetype found = -1;
    (void)QTest::qWaitFor([&] { return (found = findRun(bus.trace(), run, from)) >= 0; }, kLong);
    return found;
}

// Waits until the program polls a node from `from` on; its index in the trace, -1 when it does not.
inline qsizetype waitForPoll(const testsupport::FakeToolBus& bus, qsizetype from)
{
    const auto find = [&] {
        const QStringList lines = bus.trace();
        for (qsizetype i = from; i < lines.size(); ++i)
            if (lines[i].startsWith(QStringLiteral("pc: poll ")))
                return i;
        return qsizetype(-1);
    };
    qsizetype found = -1;
    (void)QTest::qWaitFor([&] { return (found = find()) >= 0; }, kLong);
    return found;
}

} // namespace boxtest
