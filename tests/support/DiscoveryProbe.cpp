#include "tests/support/DiscoveryProbe.h"

#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QTest>

namespace testsupport {

DiscoveryProbe::DiscoveryProbe(std::uint16_t responderPort)
    : port(responderPort)
{
    socket.bind(QHostAddress("127.0.0.2"), responderPort, QUdpSocket::ShareAddress);
}

bool DiscoveryProbe::isBound() const
{
    return socket.state() == QAbstractSocket::BoundState;
}

void DiscoveryProbe::send(const QByteArray& datagram)
{
    socket.writeDatagram(datagram, QHostAddress::LocalHost, port);
}

QList<QByteArray> DiscoveryProbe::replies(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // Replies from earlier calls stay in received, so count is a running total and not the number
    // of new replies.
    while (received.size() < count && !deadline.hasExpired()) {
        QTest::qWait(10);
        while (socket.hasPendingDatagrams())
            received << socket.receiveDatagram().data();
    }
    return received;
}

} // namespace testsupport
