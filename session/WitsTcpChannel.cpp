#include "session/WitsTcpChannel.h"

#include "session/WitsAddress.h"

#include <QTcpSocket>

namespace {

constexpr quint16 kDefaultPort = 9001;
constexpr int kRetryMs = 1000;

} // namespace

void WitsTcpChannel::makeSocket()
{
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &WitsTcpChannel::onError);
    // Output only: whatever the receiver says is read and dropped, so it cannot pile up.
    connect(m_socket, &QTcpSocket::readyRead, this, [this] { m_socket->readAll(); });
    watchStates(m_socket);
}

void WitsTcpChannel::reopen()
{
    logEvent(QStringLiteral("connecting to '%1'").arg(settings().remoteTcp));
    if (!m_socket)
        makeSocket();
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
    if (m_socket->state() != QAbstractSocket::ConnectingState && m_socket->state() != QAbstractSocket::HostLookupState)
        reopenAfter(kRetryMs);
    emit stateChanged();
}

void WitsTcpChannel::shutdown()
{
    logEvent(QStringLiteral("shutdown TCP-socket"));
    if (m_socket)
        m_socket->abort();
}

// A packet while the connection is down is lost; one reconnection is then
// due, unless one is already waiting or under way.
bool WitsTcpChannel::send(const QByteArray& packet)
{
    if (!m_socket)
        return false;
    if (m_socket->state() != QAbstractSocket::ConnectedState) {
        if (m_socket->state() == QAbstractSocket::UnconnectedState)
            reopenAfter(kRetryMs);
        return false;
    }
    return fitsUnsent(packet) && m_socket->write(packet) == packet.size();
}

bool WitsTcpChannel::fitsUnsent(const QByteArray& packet)
{
    if (m_socket->bytesToWrite() + packet.size() > maxUnsentBytes) {
        if (m_dropped++ == 0)
            logError(QStringLiteral("receiver does not take its data - %1 bytes not sent, packets dropped")
                         .arg(m_socket->bytesToWrite()));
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
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}
