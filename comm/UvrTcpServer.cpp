/*
 * Serves bus clients over TCP. Each accepted connection becomes a UvrTcpSocket in clientList; its
 * control texts are answered item by item, and its tool-bus frames are parsed and passed to
 * qmixSendMessage. The hub's received messages come back through forwardToClients to every client
 * subscribed to tool traffic. The discovery responder announces the node name and port only
 * between a successful listen and closeAll. A client leaves clientList before it is deleted later,
 * and fullLogged holds whether the client limit has been reported since room was last made.
 */
#include "comm/UvrTcpServer.h"

#include "base/AsciiText.h"
#include "comm/UvrTcpSocket.h"

#include <QHash>

#include <array>
#include <utility>

#include <unistd.h>

namespace {

// The name under which the server forwards tool-bus traffic to its clients.
constexpr std::string_view forwardingName = "_ALL_";

struct SubscriptionKey {
    std::string_view key;
    UvrTcpSocket::SubscriptionFlag flag;
};
constexpr std::array<SubscriptionKey, 3> subscriptionKeys = {{
    {"subscribe_tool", UvrTcpSocket::SubscribeTool},
    {"subscribe_pressure", UvrTcpSocket::SubscribePressure},
    {"subscribe_decoder", UvrTcpSocket::SubscribeDecoder},
}};

// The reply item for one control item, empty when it asks for none.
QByteArray controlReplyItem(std::string_view item, UvrTcpSocket& client, bool busState, const std::string& nodeName)
{
    // Whole items are compared ignoring case, so a client's "BUSACTIVE?" keep-alive gets
    // "busactive: 0" or "busactive: 1" from the last state the hub reported.
    if (equalsIgnoringCase(item, "busactive?"))
        return busState ? "busactive: 1" : "busactive: 0";
    if (equalsIgnoringCase(item, "ver?"))
        return "Ver=\"" + QByteArray::fromStdString(nodeName) + " 1.0.0\"";
    for (const SubscriptionKey& subscription : subscriptionKeys) {
        // Subscriptions match by prefix: "subscribe_tool=1" adds SubscribeTool and is answered
        // "subscribe_tool=1".
        if (startsWithIgnoringCase(item, subscription.key)) {
            client.addSubscription(subscription.flag);
            return QByteArray(subscription.key.data(), qsizetype(subscription.key.size())) + "=1";
        }
    }
    return {};
}

} // namespace

UvrTcpServer::UvrTcpServer(std::string nodeName, QObject* parent, std::uint16_t discoveryPort)
    : QTcpServer(parent)
    , nodeName(std::move(nodeName))
    , hub(new QMixConnection(this))
    , discoveryServer(new DiscoveryServer(this, discoveryPort))
    // A server created while the tool bus is up must not report it down.
    , busConnected(qmixInstance()->isConnected())
{
    connect(hub, &QMixConnection::received, this, &UvrTcpServer::forwardToClients);
    // Kept for busactive? answers and busState().
    connect(hub, &QMixConnection::stateChanged, this, [this](bool connected) { busConnected = connected; });
}

UvrTcpServer::~UvrTcpServer()
{
    closeAll();
}

bool UvrTcpServer::listen(std::uint16_t port)
{
    if (isListening())
        closeAll();
    // Other computers must never be sent to a port that someone else may hold.
    if (!QTcpServer::listen(QHostAddress::Any, port)) {
        discoveryServer->unregisterService(nodeName);
        return false;
    }
    // serverPort gives the port actually bound, which differs from the argument when that is 0.
    discoveryServer->registerService(nodeName, serverPort());
    return true;
}

void UvrTcpServer::closeAll()
{
    // Each client gets clientRemoved; clientsChanged comes once at the end, and only when there
    // were clients.
    const QList<UvrTcpSocket*> dropped = std::exchange(clientList, {});
    for (UvrTcpSocket* client : dropped) {
        // Its disconnected signal must not reach removeClient while the list goes.
        client->disconnect(this);
        client->disconnectFromHost();
        client->deleteLater();
        emit clientRemoved(client);
    }
    if (std::exchange(fullLogged, false))
        emit clientLimitLifted();
    close();
    discoveryServer->unregisterService(nodeName);
    if (!dropped.isEmpty())
        emit clientsChanged();
}

void UvrTcpServer::incomingConnection(qintptr socketDescriptor)
{
    // A connection beyond the limit is refused before any socket object is made for it.
    if (clientList.size() >= maxClients) {
        refuseClient(socketDescriptor);
        return;
    }
    auto* client = new UvrTcpSocket(this);
    if (!client->setSocketDescriptor(socketDescriptor, QAbstractSocket::ConnectedState, QIODevice::ReadWrite)) {
        delete client;
        return;
    }
    // Error and disconnect may both arrive for one client; removeClient ignores the second.
    connect(client, &QAbstractSocket::errorOccurred, this, [this, client] { removeClient(client); });
    connect(client, &QAbstractSocket::disconnected, this, [this, client] { removeClient(client); });
    connect(client, &UvrTcpSocket::receivedMessage, this,
            [this, client](const QByteArray& payload) { onControl(client, payload); });
    connect(client, &UvrTcpSocket::receivedQBus, this,
            [this, client](const QByteArray& qmixFrame) { onBusFrame(client, qmixFrame); });
    clientList.append(client);
    emit clientAdded(client);
    emit clientsChanged();
}

void UvrTcpServer::refuseClient(qintptr socketDescriptor)
{
    ::close(int(socketDescriptor));
    // Only the first refusal since room was last made logs and signals; later ones close quietly.
    if (std::exchange(fullLogged, true))
        return;
    qWarning().noquote() << QStringLiteral("Bus server on port %1: %2 clients, the most it serves; further connections are closed")
                                .arg(serverPort())
                                .arg(maxClients);
    const auto [peer, count] = busiestPeer();
    emit clientLimitReached(peer, count);
}

std::pair<QString, int> UvrTcpServer::busiestPeer() const
{
    // Counts clients per address text, and the highest count wins, ties going to whichever the
    // hash yields first. For example, 60 clients from one address and 40 spread over others give
    // that address and 60; no clients give an empty text and 0.
    QHash<QString, int> counts;
    for (const UvrTcpSocket* client : clientList)
        ++counts[client->peerAddressText()];
    std::pair<QString, int> busiest;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > busiest.second)
            busiest = {it.key(), it.value()};
    }
    return busiest;
}

void UvrTcpServer::removeClient(UvrTcpSocket* client)
{
    // A client already removed, or never added, is ignored.
    if (!clientList.removeOne(client))
        return;
    client->disconnect(this);
    client->deleteLater();
    // The limit is lifted only when it was reported and there is room again.
    if (clientList.size() < maxClients && std::exchange(fullLogged, false))
        emit clientLimitLifted();
    emit clientRemoved(client);
    emit clientsChanged();
}

void UvrTcpServer::dropIfBacklogged(UvrTcpSocket* client)
{
    if (client->bytesToWrite() <= maxPendingBytes)
        return;
    // The event loop hands the socket one block per turn: a burst of messages
    // can outrun it while the peer reads well. What the system takes now is no backlog.
    client->flush();
    const qint64 pending = client->bytesToWrite();
    if (pending <= maxPendingBytes)
        return;
    qWarning().noquote() << QStringLiteral("Bus client %1 at %2:%3 dropped: %4 bytes wait for it unread")
                                .arg(QString::fromStdString(client->peerNodeName()), client->peerAddressText())
                                .arg(client->peerPort())
                                .arg(pending);
    // Removed first, which also cuts its signals, so the abort's own signals cannot reach
    // removeClient again.
    removeClient(client);
    client->abort();
}

void UvrTcpServer::onBusFrame(UvrTcpSocket* client, const QByteArray& qmixFrame)
{
    // A client that sends tool-bus traffic wants the replies too.
    client->addSubscription(UvrTcpSocket::SubscribeTool);
    if (qmixParser.parse(std::string_view(qmixFrame.constData(), std::size_t(qmixFrame.size())), false))
        qmixSendMessage(qmixParser.message());
}

void UvrTcpServer::onControl(UvrTcpSocket* client, const QByteArray& payload)
{
    QByteArrayList reply;
    // Items are split at ';', empty ones are skipped, and replies are joined in order. For
    // example, "busactive?;ver?" sent to a server named Hub while the bus is up gets busactive:
    // 1;Ver="Hub 1.0.0". "alive?" gets no item, and a text with no known item gets no reply.
    for (const QByteArray& item : payload.split(';')) {
        if (item.isEmpty())
            continue;
        const QByteArray replyItem = controlReplyItem(std::string_view(item.constData(), size_t(item.size())), *client, busConnected, nodeName);
        if (!replyItem.isEmpty())
            reply << replyItem;
    }
    if (!reply.isEmpty()) {
        client->send(nodeName, reply.join(';').toStdString());
        dropIfBacklogged(client);
    }
}

void UvrTcpServer::forwardToClients(const QMixMessage& message)
{
    if (clientList.isEmpty())
        return;
    // Encoded once for all receivers; the loop walks a copy because dropIfBacklogged may remove
    // clients from clientList.
    const std::string frame = encodeQMixFrame(message, true);
    const QList<UvrTcpSocket*> receivers = clientList;
    for (UvrTcpSocket* client : receivers) {
        if (client->mask() & UvrTcpSocket::SubscribeTool) {
            client->sendBus(forwardingName, frame);
            dropIfBacklogged(client);
        }
    }
}
