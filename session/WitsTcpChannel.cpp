/*
 * Connects out to the receiver named by the settings' remote TCP entry with a QTcpSocket, and once
 * connected hands a duplicate of its descriptor to a WitsStation that carries all packets from
 * then on. m_socket lives only while connecting and m_receiver only while connected. A failing
 * station, or a socket error outside lookup and connecting, is logged and a reopen is asked after
 * 1000 ms. send refuses packets while no station exists, and when the station's backlog would pass
 * maxUnsentBytes, counting those drops.
 */
#include "session/WitsTcpChannel.h"

#include "session/WitsAddress.h"
#include "session/WitsStation.h"

#include <QTcpSocket>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

constexpr quint16 kDefaultPort = 9001;
constexpr int kRetryMs = 1000;

} // namespace

void WitsTcpChannel::makeSocket()
{
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &WitsTcpChannel::onError);
    connect(m_socket, &QTcpSocket::connected, this, &WitsTcpChannel::takeConnection);
    watchStates(m_socket);
}

void WitsTcpChannel::reopen()
{
    logEvent(QStringLiteral("connecting to '%1'").arg(settings().remoteTcp));
    // A reopen starts from nothing: any current station is closed before a new attempt.
    dropReceiver();
    if (!m_socket)
        makeSocket();
    // Resets a socket left over from a previous attempt, so connectToHost starts from the
    // unconnected state.
    m_socket->abort();
    if (const std::optional<WitsAddress> address = parseWitsAddress(settings().remoteTcp, kDefaultPort))
        m_socket->connectToHost(address->host, address->port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    else
        logError(QStringLiteral("no host and port in '%1'").arg(settings().remoteTcp));
    emit stateChanged();
}

void WitsTcpChannel::onError()
{
    logError(m_socket->errorString());
    // While the socket still reports lookup or connecting, no retry is asked here; otherwise one
    // follows after 1000 ms.
    if (m_socket->state() != QAbstractSocket::ConnectingState && m_socket->state() != QAbstractSocket::HostLookupState)
        reopenAfter(kRetryMs);
    emit stateChanged();
}

// Qt takes a receiver's end of sending for the end of the connection; a
// duplicate of the descriptor keeps the connection when the Qt socket lets go.
void WitsTcpChannel::takeConnection()
{
    // The duplicate stays open when the Qt socket aborts and closes its own descriptor; errno is
    // saved at once, before the calls below can change it.
    const int descriptor = ::dup(int(m_socket->socketDescriptor()));
    const int error = errno;
    QTcpSocket* socket = std::exchange(m_socket, nullptr);
    // Cut from this channel first, so the abort that follows cannot reach onError or other slots
    // here.
    socket->disconnect(this);
    socket->abort();
    // Deleted later because this runs inside the socket's own connected signal.
    socket->deleteLater();
    if (descriptor < 0) {
        onLost(QString::fromLocal8Bit(std::strerror(error)));
        return;
    }
    m_receiver = new WitsStation(descriptor, this);
    connect(m_receiver, &WitsStation::finished, this, [this] {
        logEvent(QStringLiteral("receiver sends no more - packets go on to it until one fails"));
    });
    connect(m_receiver, &WitsStation::failed, this, &WitsTcpChannel::onLost);
    emit stateChanged();
}

void WitsTcpChannel::onLost(const QString& reason)
{
    logError(reason);
    dropReceiver();
    reopenAfter(kRetryMs);
    emit stateChanged();
}

void WitsTcpChannel::dropReceiver()
{
    if (!m_receiver)
        return;
    // Disconnected before abort so the closing station cannot call onLost, and deleted later
    // because this can run inside the station's own failed signal.
    m_receiver->disconnect(this);
    m_receiver->abort();
    m_receiver->deleteLater();
    m_receiver = nullptr;
}

void WitsTcpChannel::shutdown()
{
    logEvent(QStringLiteral("shutdown TCP-socket"));
    dropReceiver();
    if (m_socket)
        m_socket->abort();
}

// A packet while the connection is down is lost; one reconnection is then
// due, unless one is already waiting or under way.
bool WitsTcpChannel::send(const QByteArray& packet)
{
    if (!m_receiver) {
        if (!m_socket || m_socket->state() == QAbstractSocket::UnconnectedState)
            reopenAfter(kRetryMs);
        return false;
    }
    return fitsUnsent(packet) && m_receiver->write(packet);
}

bool WitsTcpChannel::fitsUnsent(const QByteArray& packet)
{
    // The new packet is counted too: a backlog exactly at the limit still takes an empty packet,
    // but not one more byte.
    if (m_receiver->bytesToWrite() + packet.size() > maxUnsentBytes) {
        // The post-increment makes only the first refused packet of a run log the backlog; the
        // rest are only counted.
        if (m_dropped++ == 0)
            logError(QStringLiteral("receiver does not take its data - %1 bytes not sent, packets dropped")
                         .arg(m_receiver->bytesToWrite()));
        return false;
    }
    if (m_dropped > 0) {
        logError(QStringLiteral("%1 packet(s) dropped while the receiver did not take its data").arg(m_dropped));
        m_dropped = 0;
    }
    return true;
}

bool WitsTcpChannel::isWorking() const
{
    // Only a handed-over station counts; a socket still connecting is not working.
    return m_receiver != nullptr;
}
