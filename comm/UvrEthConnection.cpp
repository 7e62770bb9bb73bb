/*
 * Keeps one TCP client connection to a bus server alive. A single timer drives both connection
 * attempts and keep-alives: it fires 100 ms after a start, connect, disconnect or error, then
 * every keep-alive period. The socket hands control texts to onControl and tool-bus frames to
 * onBusFrame, and either resets the unanswered count that sendKeepAlive uses to drop a silent
 * server. The first text after each connect subscribes to traffic; later ones ask for liveness and
 * the bus state, whose answer sets the connected state through reportBus.
 */
#include "comm/UvrEthConnection.h"

#include "base/AsciiText.h"
#include "comm/UvrTcpSocket.h"

#include <QTimer>
#include <QUrl>

#include <utility>

namespace {
constexpr int firstTickMs = 100;
// Sent only on the first tick after a connect, while tick is still 0.
constexpr std::string_view subscription = "subscribe_tool=1;subscribe_decoder=1;subscribe_pressure=1";
constexpr std::string_view keepAlive = "alive?;BUSACTIVE?";
constexpr std::string_view busActiveKey = "busactive:";

struct Endpoint {
    QString host;
    quint16 port = 0;
};

// A bare "host:port" as a user types it; 9020 when no port is given.
Endpoint endpointOf(const QString& address)
{
    const QUrl url = QUrl::fromUserInput(address);
    // QUrl::port returns the given default when the address names no port; an address without a
    // host leaves host empty, which connectToServer and serverEndpoint take as nothing to reach.
    return {url.host(), quint16(url.port(uvrDefaultServerPort))};
}
} // namespace

UvrEthConnection::UvrEthConnection(std::string nodeName, QObject* parent)
    : QObject(parent)
    , socket(new UvrTcpSocket(this))
    , nodeName(std::move(nodeName))
    , timer(new QTimer(this))
{
    connect(timer, &QTimer::timeout, this, &UvrEthConnection::onTick);
    connect(socket, &QAbstractSocket::connected, this, &UvrEthConnection::onConnected);
    connect(socket, &QAbstractSocket::disconnected, this, &UvrEthConnection::onDisconnected);
    connect(socket, &QAbstractSocket::errorOccurred, this, &UvrEthConnection::onError);
    connect(socket, &UvrTcpSocket::receivedMessage, this, &UvrEthConnection::onControl);
    connect(socket, &UvrTcpSocket::receivedQBus, this, &UvrEthConnection::onBusFrame);
}

UvrEthConnection::~UvrEthConnection()
{
    timer->stop();
    // The socket's signals would reach a half-destroyed object: report the
    // lost connection here instead.
    socket->disconnect(this);
    // Not the socket's state: one closing after its unsent bytes is no longer
    // connected, yet the hub still holds the bus it was told is up.
    if (busReportedUp)
        reportBus(false);
    socket->close();
}

void UvrEthConnection::setServer(const QString& address)
{
    stop();
    serverAddress = address;
    if (serverAddress.isEmpty())
        return;
    // stop may have begun a graceful close; abort ends it at once, so that the first tick finds
    // the socket unconnected and connects to the new address.
    socket->abort();
    timer->start(firstTickMs);
}

void UvrEthConnection::stop()
{
    timer->stop();
    serverAddress.clear();
    if (isConnected())
        socket->disconnectFromHost();
    else
        socket->abort(); // an attempt under way would connect later
}

bool UvrEthConnection::isConnected() const
{
    return socket->state() == QAbstractSocket::ConnectedState;
}

bool UvrEthConnection::send(const QMixMessage& message)
{
    return socket->sendBus(nodeName, encodeQMixFrame(message, true));
}

void UvrEthConnection::onTick()
{
    // Both branches switch the timer from the 100 ms first tick to the period; while a connection
    // is being made or closed, a tick only counts.
    if (isConnected()) {
        timer->start(keepAliveMs);
        sendKeepAlive();
    } else if (socket->state() == QAbstractSocket::UnconnectedState && !serverAddress.isEmpty()) {
        timer->start(keepAliveMs);
        connectToServer();
    }
    ++tick;
}

// A frozen server keeps its connection open but answers nothing: after a few
// silent periods the connection is dropped like a lost one, and made again.
void UvrEthConnection::sendKeepAlive()
{
    // With the defaults of 1000 ms and 5, five texts go out unanswered, then the sixth tick logs
    // "no answer for 5 s" and aborts; a later tick connects again once the socket is unconnected.
    if (unanswered >= maxUnansweredKeepAlives) {
        emit logError(tr("Server [%1]: no answer for %2 s").arg(socket->peerName()).arg(unanswered * keepAliveMs / 1000.0));
        socket->abort();
        return;
    }
    socket->send(nodeName, tick == 0 ? subscription : keepAlive);
    ++unanswered;
}

void UvrEthConnection::connectToServer()
{
    const Endpoint server = endpointOf(serverAddress);
    if (server.host.isEmpty())
        return;
    socket->connectToHost(server.host, server.port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    emit logText(tr("Connecting to [%1:%2]...").arg(server.host).arg(server.port));
}

QString UvrEthConnection::serverEndpoint() const
{
    const Endpoint server = endpointOf(serverAddress);
    return server.host.isEmpty() ? QString() : QStringLiteral("%1:%2").arg(server.host).arg(server.port);
}

void UvrEthConnection::onConnected()
{
    // tick back at 0 makes the next tick send the subscription, and the cleared buffer keeps bytes
    // from an earlier connection out of the new frames.
    tick = 0;
    unanswered = 0;
    socket->clearReceiveBuffer();
    timer->start(firstTickMs);
    emit logText(tr("Connected to [%1:%2]").arg(socket->peerName()).arg(socket->peerPort()));
}

void UvrEthConnection::onDisconnected()
{
    // The bus is reported down whatever the server said last; a new attempt follows in 100 ms
    // unless stop cleared the address.
    reportBus(false);
    if (!serverAddress.isEmpty())
        timer->start(firstTickMs);
    emit logText(tr("Disconnected from [%1]").arg(socket->peerName()));
}

void UvrEthConnection::onError()
{
    emit logError(tr("Server [%1]: %2").arg(socket->peerName(), socket->errorString()));
    if (isConnected())
        socket->disconnectFromHost();
    if (!serverAddress.isEmpty())
        timer->start(firstTickMs);
}

void UvrEthConnection::onControl(const QByteArray& payload)
{
    unanswered = 0;
    // Only "busactive:" matters, compared ignoring case, and the first non-space character after
    // it decides: "BusActive: 1" reports up, "busactive:0" down, and nothing but spaces reports
    // nothing.
    if (!startsWithIgnoringCase(std::string_view(payload.constData(), size_t(payload.size())), busActiveKey))
        return;
    for (qsizetype i = qsizetype(busActiveKey.size()); i < payload.size(); ++i) {
        if (payload[i] != ' ') {
            reportBus(payload[i] == '1');
            return;
        }
    }
}

void UvrEthConnection::reportBus(bool up)
{
    busReportedUp = up;
    setConnected(up);
}

void UvrEthConnection::onBusFrame(const QByteArray& qmixFrame)
{
    unanswered = 0;
    // A frame the parser rejects is dropped, though receiving it still counted as an answer.
    if (qmixParser.parse(std::string_view(qmixFrame.constData(), std::size_t(qmixFrame.size())), false))
        deliver(qmixParser.message());
}
