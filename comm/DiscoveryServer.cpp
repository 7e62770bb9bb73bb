/*
 * Answers UDP discover datagrams with a compact JSON list of the services in serviceMap. The
 * constructor binds the shared port and connects readyRead to answerPendingRequests, which drains
 * the queued datagrams, skips any that do not begin with the exact request text, and sends reply()
 * to each asker at this server's own bound port. registerService and unregisterService change the
 * map, and every later reply reflects them.
 */
#include "comm/DiscoveryServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QUdpSocket>

// A prefix match: bytes after the request are accepted, but the spacing must be exactly as
// written.
bool isDiscoverRequest(const QByteArray& datagram)
{
    return datagram.startsWith(R"({"cmd": "discover"})");
}

DiscoveryServer::DiscoveryServer(QObject* parent, std::uint16_t port)
    : QObject(parent)
    , udpSocket(new QUdpSocket(this))
{
    // A failed bind leaves the responder deaf: another program answers then.
    udpSocket->bind(QHostAddress::Any, port, QUdpSocket::ShareAddress);
    connect(udpSocket, &QUdpSocket::readyRead, this, &DiscoveryServer::answerPendingRequests);
}

void DiscoveryServer::registerService(const std::string& name, std::uint16_t port)
{
    serviceMap[name] = port;
}

void DiscoveryServer::unregisterService(const std::string& name)
{
    serviceMap.erase(name);
}

std::uint16_t DiscoveryServer::port() const
{
    return udpSocket->localPort();
}

QByteArray DiscoveryServer::reply() const
{
    QJsonArray list;
    for (const auto& [name, port] : serviceMap)
        list.append(QJsonObject{{"name", QString::fromStdString(name)}, {"port", port}});
    // QJsonObject sorts its keys, and "cmd" sorts before "service" as the peers expect.
    return QJsonDocument(QJsonObject{{"cmd", "found"}, {"service", list}}).toJson(QJsonDocument::Compact);
}

void DiscoveryServer::answerPendingRequests()
{
    while (udpSocket->hasPendingDatagrams()) {
        const QNetworkDatagram request = udpSocket->receiveDatagram();
        if (!request.isValid() || !isDiscoverRequest(request.data()))
            continue;
        const QHostAddress sender = request.senderAddress();
        // A sender without an address gets the reply by broadcast; the target port is port(), not
        // the asker's source port.
        udpSocket->writeDatagram(reply(), sender.isNull() ? QHostAddress(QHostAddress::Broadcast) : sender,
                                 port());
    }
}
