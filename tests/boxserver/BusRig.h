#pragma once

// The bus engine in its thread on a FakeToolBus line, with the events it posts recorded.

#include "boxserver/SerialThread.h"
#include "boxserver/ServerEvents.h"
#include "tests/support/FakeToolBus.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QObject>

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

// Times wide enough for a loaded machine; a test narrows what it needs.
inline QJsonObject rigSettings(const QString& device, bool master, int waitPoll = 60, int waitTxAck = 300)
{
    return {{"device", device},
            {"master", master},
            {"timing", QJsonObject{{"wait_poll", waitPoll}, {"wait_tx_ack", waitTxAck}, {"wait_rx_end", 300},
                                   {"wait_rx_packet", 1500}, {"acquire_master", 1100}}}};
}

struct BusRig {
    testsupport::FakeToolBus bus;
    EventRecorder events;
    boxserver::SerialThread* thread = nullptr;

    explicit BusRig(bool master, int waitPoll = 60, int waitTxAck = 300)
    {
        thread = new boxserver::SerialThread(rigSettings(bus.portPath(), master, waitPoll, waitTxAck), &events);
    }
    // Settings of the test's own, for a device other than the bus.
    explicit BusRig(const QJsonObject& settings) { thread = new boxserver::SerialThread(settings, &events); }
    ~BusRig() { delete thread; }

    void start() { thread->start(); }
    bool send(const char* address, const char* text) { return thread->send({address, text}); }
};

} // namespace boxtest
