/*
 * Wraps a WitsServer as a WitsChannel. The server is made on the first reopen. Its accept errors
 * and messages go to the channel's log, and each new connection raises stateChanged. reopen
 * restarts listening when the configured port differs from the one in use. It reports a port
 * outside 1 to 65535, or a failed listen, both to the log and through listenFailed. The channel
 * counts as working while the server listens.
 */
#include "session/WitsServerChannel.h"

#include "session/WitsServer.h"

void WitsServerChannel::makeServer()
{
    m_server = new WitsServer(this);
    connect(m_server, &WitsServer::acceptError, this, [this] {
        logError(m_server->errorString());
        emit stateChanged();
    });
    connect(m_server, &WitsServer::newConnection, this, &WitsChannel::stateChanged);
    connect(m_server, &WitsServer::message, this, &WitsServerChannel::logEvent);
}

// A port of 0 would listen wherever the system likes, where no station looks.
void WitsServerChannel::reopen()
{
    if (!m_server)
        makeServer();
    const int port = settings().serverPort;
    // A change of port closes every station and stops listening, so the check below listens again
    // on the new port.
    if (m_server->isListening() && m_server->serverPort() != port)
        m_server->closeAll();
    if (!m_server->isListening()) {
        logEvent(QStringLiteral("server listen port #%1").arg(port));
        if (port < 1 || port > 65535)
            failToListen(port, QStringLiteral("port %1 is outside 1 to 65535").arg(port));
        else if (!m_server->listen(QHostAddress::Any, quint16(port)))
            failToListen(port, m_server->errorString());
    }
    emit stateChanged();
}

void WitsServerChannel::failToListen(int port, const QString& reason)
{
    logError(reason);
    emit listenFailed(port, reason);
}

void WitsServerChannel::shutdown()
{
    logEvent(QStringLiteral("shutdown TCP-server"));
    if (m_server)
        m_server->closeAll();
}

bool WitsServerChannel::send(const QByteArray& packet)
{
    return m_server && m_server->broadcast(packet);
}

bool WitsServerChannel::isWorking() const
{
    return m_server && m_server->isListening();
}
