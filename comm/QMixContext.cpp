/*
 * Implements the process-wide tool-bus hub and the transport base class that registers with it.
 * Transports add themselves on construction and remove themselves on destruction. An outgoing
 * message from any component goes to every registered transport. Decoded messages, errors and link
 * state coming from transports are handed over to the hub's thread and re-emitted as signals,
 * which QMixConnection relays.
 */
#include "comm/QMixContext.h"

#include <QGlobalStatic>

#include <algorithm>

Q_GLOBAL_STATIC(QMixContext, g_qmixHub)

QMixContext::QMixContext()
{
    // Receivers in other threads than the hub's get the signals queued.
    qRegisterMetaType<QMixMessage>("QMixMessage");
}

QMixContext::~QMixContext() = default;

QMixContext* QMixContext::instance()
{
    // Once exit has destroyed the global static this returns null, so late callers can test for
    // the hub before using it.
    return g_qmixHub.isDestroyed() ? nullptr : g_qmixHub();
}

QMixContext* qmixInstance()
{
    return g_qmixHub();
}

bool qmixIsConnected()
{
    const QMixContext* hub = QMixContext::instance();
    return hub && hub->isConnected();
}

bool QMixContext::send(const QMixMessage& message)
{
    // A copy, so that a transport may come or go from inside its send.
    const std::vector<QMixDeviceHandler*> handlers = m_handlers;
    bool taken = false;
    // Every transport is offered the message even after one has taken it, because its send is
    // called before the || is evaluated; transmitted is emitted once if any of them took it.
    for (QMixDeviceHandler* handler : handlers)
        taken = handler->send(message) || taken;
    if (taken)
        emit transmitted(message);
    return taken;
}

void QMixContext::addHandler(QMixDeviceHandler* handler)
{
    m_handlers.push_back(handler);
}

void QMixContext::removeHandler(QMixDeviceHandler* handler)
{
    // Removes every occurrence of the handler.
    std::erase(m_handlers, handler);
}

void QMixContext::setConnected(QMixDeviceHandler*, bool state)
{
    // exchange returns the previous state, so repeated reports of the same state emit nothing.
    if (m_connected.exchange(state) == state)
        return;
    m_handOver.run([this, state] { emit stateChanged(state); });
}

void QMixContext::onDeviceReceived(QMixDeviceHandler*, const QMixMessage& message)
{
    // The lambda captures its own copy of the message, so the payload lives on after the
    // transport's call returns.
    m_handOver.run([this, message] { emit received(message); });
}

void QMixContext::onDeviceError(QMixDeviceHandler*, const QString& text)
{
    m_handOver.run([this, text] { emit error(text); });
}

bool qmixSendMessage(const QMixMessage& message)
{
    QMixContext* hub = QMixContext::instance();
    return hub && hub->send(message);
}

bool qmixSend(const std::string& address, const std::string& text)
{
    return qmixSendMessage({address, text});
}

bool qmixSendText(std::string_view address, std::string_view text)
{
    return qmixSendMessage({std::string(address), std::string(text)});
}

// Objects destroyed late at exit may still come and go after the hub has gone.
QMixDeviceHandler::QMixDeviceHandler()
{
    if (QMixContext* hub = QMixContext::instance())
        hub->addHandler(this);
}

QMixDeviceHandler::~QMixDeviceHandler()
{
    if (QMixContext* hub = QMixContext::instance())
        hub->removeHandler(this);
}

void QMixDeviceHandler::deliver(const QMixMessage& message)
{
    if (QMixContext* hub = QMixContext::instance())
        hub->onDeviceReceived(this, message);
}

void QMixDeviceHandler::reportError(const QString& text)
{
    if (QMixContext* hub = QMixContext::instance())
        hub->onDeviceError(this, text);
}

void QMixDeviceHandler::setConnected(bool state)
{
    if (QMixContext* hub = QMixContext::instance())
        hub->setConnected(this, state);
}

QMixConnection::QMixConnection(QObject* parent) : QObject(parent)
{
    QMixContext* hub = QMixContext::instance();
    // Without a hub the relay stays unconnected and never emits.
    if (!hub)
        return;
    connect(hub, &QMixContext::received, this, &QMixConnection::received);
    connect(hub, &QMixContext::transmitted, this, &QMixConnection::transmitted);
    connect(hub, &QMixContext::stateChanged, this, &QMixConnection::stateChanged);
    connect(hub, &QMixContext::error, this, &QMixConnection::deviceError);
}
