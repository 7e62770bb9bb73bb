#pragma once

#include "base/ThreadHandOver.h"
#include "comm/QMixMessage.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

class QMixDeviceHandler;

// The per-process tool-bus hub: messages sent by any component are offered to
// every registered transport; messages that transports decode come out as
// `received`. Signals are emitted in the hub's own thread (the GUI thread): a
// transport's thread hands them over with their payload.
class QMixContext : public QObject {
    Q_OBJECT
public:
    QMixContext();
    ~QMixContext() override;

    // The hub, created on first use; null once it has been destroyed at exit.
    static QMixContext* instance();

    bool send(const QMixMessage& message);
    bool isConnected() const { return m_connected.load(); }

signals:
    void stateChanged(bool isConnected);
    void received(QMixMessage msg);
    void transmitted(QMixMessage msg);
    void error(QString text);

private:
    friend class QMixDeviceHandler;

    void addHandler(QMixDeviceHandler* handler);
    void removeHandler(QMixDeviceHandler* handler);
    void setConnected(QMixDeviceHandler* handler, bool state);
    void onDeviceReceived(QMixDeviceHandler* handler, const QMixMessage& message);
    void onDeviceError(QMixDeviceHandler* handler, const QString& text);

    // Transports set it from their own threads (the receiver link's), the GUI reads it.
    std::atomic<bool> m_connected{false};
    ThreadHandOver m_handOver{this};
    std::vector<QMixDeviceHandler*> m_handlers;
};

// The hub, created on the first call; null once it has been destroyed at exit.
QMixContext* qmixInstance();

// True while a transport of the hub reports a connected link.
bool qmixIsConnected();

// Each is false, and sends nothing, when no transport takes the message.

bool qmixSendMessage(const QMixMessage& message);
bool qmixSend(const std::string& address, const std::string& text);
bool qmixSendText(std::string_view address, std::string_view text);

// Base of every transport: registers with the hub for its whole life.
class QMixDeviceHandler {
public:
    QMixDeviceHandler();
    virtual ~QMixDeviceHandler();
    QMixDeviceHandler(const QMixDeviceHandler&) = delete;
    QMixDeviceHandler& operator=(const QMixDeviceHandler&) = delete;

    // Takes the message for transmission; false when it cannot.
    virtual bool send(const QMixMessage& message) = 0;

protected:
    void deliver(const QMixMessage& message);
    void reportError(const QString& text);
    void setConnected(bool state);
};

// Relays the hub's signals, so that a component owns its own connections.
class QMixConnection : public QObject {
    Q_OBJECT
public:
    explicit QMixConnection(QObject* parent = nullptr);

signals:
    void received(QMixMessage msg);
    void transmitted(QMixMessage msg);
    void stateChanged(bool isConnected);
    void deviceError(QString text);
};
