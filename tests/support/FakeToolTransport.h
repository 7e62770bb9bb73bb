#pragma once

#include "comm/QMixContext.h"

#include <QList>
#include <QObject>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

// A tool-bus transport standing in for the receiver box: it records what the
// hub sends and answers known request texts a moment later, from the
// addressed node back to the requester, as a tool would. Requests the table
// does not know go to the tool, when one is set (a ScriptedMwdTool's responder).
class FakeToolTransport : public QObject, public QMixDeviceHandler {
    Q_OBJECT
public:
    using Replies = std::map<std::string, std::string>;
    using Tool = std::function<std::vector<QMixMessage>(const QMixMessage& request)>;

    explicit FakeToolTransport(Replies replies = {}, QObject* parent = nullptr);

    bool send(const QMixMessage& message) override;
    void setTool(Tool answering) { tool = std::move(answering); }
    // Every request is answered with its own text (benchmarks).
    void setEchoAll(bool echo) { echoAll = echo; }
    // The tool bus link state this transport reports to the hub.
    void reportBusConnected(bool connected) { setConnected(connected); }
    // Unsolicited traffic arriving from the tool bus.
    void receiveFromBus(const QMixMessage& message) { deliver(message); }

    const QList<QMixMessage>& sentMessages() const { return sent; }

private:
    void deliverLater(const QMixMessage& reply);

    Replies replies;
    Tool tool;
    bool echoAll = false;
    QList<QMixMessage> sent;
};

} // namespace testsupport
