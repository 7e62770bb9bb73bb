#pragma once

#include "comm/QMixContext.h"

#include <QList>
#include <QObject>

#include <map>
#include <string>

namespace testsupport {

// A tool-bus transport standing in for the receiver box: it records what the
// hub sends and answers known request texts a moment later, from the
// addressed node back to the requester, as a tool would.
class FakeToolTransport : public QObject, public QMixDeviceHandler {
    Q_OBJECT
public:
    using Replies = std::map<std::string, std::string>;

    explicit FakeToolTransport(Replies replies = {}, QObject* parent = nullptr);

    bool send(const QMixMessage& message) override;
    // Every request is answered with its own text (benchmarks).
    void setEchoAll(bool echo) { echoAll = echo; }
    // The tool bus link state this transport reports to the hub.
    void reportBusConnected(bool connected) { setConnected(connected); }
    // Unsolicited traffic arriving from the tool bus.
    void receiveFromBus(const QMixMessage& message) { deliver(message); }

    const QList<QMixMessage>& sentMessages() const { return sent; }

private:
    Replies replies;
    bool echoAll = false;
    QList<QMixMessage> sent;
};

} // namespace testsupport
