/*
 * Keeps the main program's bus role in step with its settings object. Changes are merged in and
 * applied at once. A change of mode deletes whatever server or client exists, and then the role of
 * the current mode is created or adjusted, while mode none leaves neither. The most recently
 * constructed network is reachable process-wide until it is destroyed.
 */
#include "comm/QBusNetwork.h"

#include "comm/QBusSettings.h"
#include "comm/UvrEthConnection.h"
#include "comm/UvrTcpServer.h"

namespace {
QBusNetwork* currentNetwork = nullptr;
}

QBusNetwork::QBusNetwork(std::shared_ptr<AbstractLogger> logger, QObject* parent)
    : QObject(parent)
    , currentSettings(qbus::defaultSettings())
    , logger(std::move(logger))
{
    // instance() returns whichever network was constructed last.
    currentNetwork = this;
}

QBusNetwork::~QBusNetwork()
{
    if (busClient)
        busClient->stop();
    if (busServer)
        busServer->closeAll();
    // The global pointer is cleared only when no later network has replaced it.
    if (currentNetwork == this)
        currentNetwork = nullptr;
}

QBusNetwork* QBusNetwork::instance()
{
    return currentNetwork;
}

QJsonObject QBusNetwork::defaultSettings()
{
    return qbus::defaultSettings();
}

void QBusNetwork::setSettings(const QJsonObject& changes)
{
    currentSettings = qbus::mergedSettings(currentSettings, changes);
    apply();
}

void QBusNetwork::apply()
{
    const int wanted = qbus::mode(currentSettings);
    if (wanted != activeMode) {
        activeMode = wanted;
        // std::exchange nulls the member before the object is deleted, so server() and client()
        // never hand out a deleted object. For example, going from server to client deletes the
        // server here, and applyClient then creates the client.
        delete std::exchange(busServer, nullptr);
        delete std::exchange(busClient, nullptr);
    }
    if (activeMode == qbus::ModeServer)
        applyServer();
    else if (activeMode == qbus::ModeClient)
        applyClient();
}

void QBusNetwork::applyServer()
{
    const std::uint16_t port = qbus::listenPort(currentSettings);
    // A server is created once per spell of server mode. An existing one already listening on the
    // wanted port is left alone; otherwise listen is tried again, which covers both a changed port
    // and an earlier failed listen.
    if (!busServer) {
        busServer = new UvrTcpServer(qbus::nodeName, this);
        // Said where the operator reads it, once while the server is full.
        connect(busServer, &UvrTcpServer::clientLimitReached, this, [this](const QString& peer, int itsClients) {
            emit serverFailed(tr("The bus server serves %1 clients, the most it can: new connections are closed until "
                                 "one leaves (%2 of them from %3)")
                                  .arg(UvrTcpServer::maxClients)
                                  .arg(itsClients)
                                  .arg(peer));
        });
    }
    else if (busServer->isListening() && busServer->serverPort() == port)
        return;
    // The settings stay: another port can be chosen, or the port freed and the settings applied again.
    if (!busServer->listen(port))
        emit serverFailed(tr("The bus server cannot listen on port %1: %2").arg(port).arg(busServer->errorString()));
}

void QBusNetwork::applyClient()
{
    const QString address = qbus::remoteServer(currentSettings);
    // An unchanged address keeps the running connection; otherwise the client is created if needed
    // and pointed at the new server.
    if (busClient && busClient->server() == address)
        return;
    if (!busClient)
        busClient = new UvrEthConnection(qbus::nodeName, this);
    busClient->setServer(address);
}
