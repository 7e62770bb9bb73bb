#pragma once

#include "comm/DiscoveryServer.h"
#include "comm/QMixContext.h"
#include "comm/QMixFrame.h"

#include <QByteArray>
#include <QList>
#include <QTcpServer>

#include <cstdint>
#include <string>

class UvrTcpSocket;

// The message bus server: feeds the clients' tool-bus requests into this
// program's message hub, forwards the hub's traffic to the clients that
// want it and answers control commands. A client that stops reading is
// dropped once more than maxPendingBytes wait for it, so that it can neither
// hold the server's memory nor the other clients back. At most maxClients
// are served at once: a connection beyond them is closed at once, so that a
// flood of idle connections cannot use up the program's file descriptors.
class UvrTcpServer : public QTcpServer {
    Q_OBJECT
public:
    static constexpr qint64 maxPendingBytes = 1 << 20;
    static constexpr qsizetype maxClients = 100;

    // Makes the discovery responder bound to the given UDP port; does not
    // listen yet, and so announces nothing yet.
    explicit UvrTcpServer(std::string nodeName, QObject* parent = nullptr,
                          std::uint16_t discoveryPort = DiscoveryServer::defaultPort);
    ~UvrTcpServer() override;

    // Drops every client when already listening, then listens on all
    // interfaces and announces the port actually bound (port 0 picks one).
    // A port that cannot be listened on is announced by no one.
    bool listen(std::uint16_t port);
    // Drops every client, stops listening and announcing.
    void closeAll();

    const QList<UvrTcpSocket*>& clients() const { return clientList; }
    const DiscoveryServer& discovery() const { return *discoveryServer; }
    bool busState() const { return busConnected; }
    const std::string& name() const { return nodeName; }

signals:
    // One client came or went; clientsChanged follows each.
    void clientAdded(UvrTcpSocket* client);
    void clientRemoved(UvrTcpSocket* client);
    void clientsChanged();
    // The first connection closed for want of room, once until a client leaves;
    // with the peer that holds the most connections and how many, so that the
    // operator can find who fills the server.
    void clientLimitReached(const QString& busiestPeer, int itsClients);
    // A client left a full server: new ones are served again.
    void clientLimitLifted();

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    void removeClient(UvrTcpSocket* client);
    // Closes a connection beyond maxClients; logged once until room is made again.
    void refuseClient(qintptr socketDescriptor);
    // The peer address that holds the most clients, and how many.
    std::pair<QString, int> busiestPeer() const;
    // Drops the client, logged, when more than maxPendingBytes wait for it.
    void dropIfBacklogged(UvrTcpSocket* client);
    void onBusFrame(UvrTcpSocket* client, const QByteArray& qmixFrame);
    void onControl(UvrTcpSocket* client, const QByteArray& payload);
    void forwardToClients(const QMixMessage& message);

    std::string nodeName;
    QMixConnection* hub;
    QMixFrameParser qmixParser;
    QList<UvrTcpSocket*> clientList;
    DiscoveryServer* discoveryServer;
    bool busConnected = false;
    bool fullLogged = false;
};
