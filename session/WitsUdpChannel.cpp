/*
 * Sends each packet as a datagram to the target taken from the settings' remote UDP entry. reopen
 * makes the socket once and resolves the target again. A literal address is taken at once; a host
 * name goes to an asynchronous QHostInfo lookup whose id is kept, so that a stale answer is
 * ignored. Until m_target is set, send and isWorking report false.
 */
#include "session/WitsUdpChannel.h"

#include "session/WitsAddress.h"

#include <QHostInfo>
#include <QUdpSocket>

namespace {

constexpr quint16 kDefaultPort = 9002;
constexpr int kRetryMs = 1350;

} // namespace

WitsUdpChannel::~WitsUdpChannel()
{
    abortLookup();
}

void WitsUdpChannel::makeSocket()
{
    m_socket = new QUdpSocket(this);
    // A socket error is logged and a reopen follows after 1350 ms, which resolves the target
    // again.
    connect(m_socket, &QUdpSocket::errorOccurred, this, [this] {
        logError(m_socket->errorString());
        reopenAfter(kRetryMs);
        emit stateChanged();
    });
    watchStates(m_socket);
}

// The socket is neither bound nor connected: each datagram is addressed.
void WitsUdpChannel::reopen()
{
    logEvent(QStringLiteral("UDP bound to '%1'").arg(settings().remoteUdp));
    if (!m_socket)
        makeSocket();
    resolve();
    emit stateChanged();
}

void WitsUdpChannel::resolve()
{
    abortLookup();
    // Cleared first, so a bad entry or a pending lookup leaves nothing to send to, rather than the
    // previous target.
    m_target.clear();
    const std::optional<WitsAddress> address = parseWitsAddress(settings().remoteUdp, kDefaultPort);
    if (!address) {
        logError(QStringLiteral("no host and port in '%1'").arg(settings().remoteUdp));
        return;
    }
    m_host = address->host;
    m_port = address->port;
    if (QHostAddress literal; literal.setAddress(m_host)) {
        m_target = literal;
        return;
    }
    m_lookupId = QHostInfo::lookupHost(m_host, this, &WitsUdpChannel::onLookedUp);
}

void WitsUdpChannel::onLookedUp(const QHostInfo& info)
{
    // Only the answer to the newest lookup counts; a result from one replaced by a later resolve
    // is dropped.
    if (info.lookupId() != m_lookupId)
        return;
    m_lookupId = -1;
    m_target = preferredAddress(info.addresses());
    // A null target is logged even when the lookup itself reports no error.
    if (info.error() != QHostInfo::NoError || m_target.isNull())
        logError(QStringLiteral("cannot resolve '%1': %2").arg(m_host, info.errorString()));
    emit stateChanged();
}

void WitsUdpChannel::abortLookup()
{
    if (m_lookupId != -1)
        QHostInfo::abortHostLookup(std::exchange(m_lookupId, -1));
}

void WitsUdpChannel::shutdown()
{
    logEvent(QStringLiteral("shutdown UDP-socket"));
    abortLookup();
    if (m_socket)
        m_socket->close();
}

bool WitsUdpChannel::send(const QByteArray& packet)
{
    // A failed (-1) or short writeDatagram counts as not sent.
    return m_socket && !m_target.isNull() && m_socket->writeDatagram(packet, m_target, m_port) == packet.size();
}

bool WitsUdpChannel::isWorking() const
{
    return m_socket && !m_target.isNull();
}
