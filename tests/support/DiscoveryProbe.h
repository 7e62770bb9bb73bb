#pragma once

#include <QByteArray>
#include <QList>
#include <QUdpSocket>

#include <cstdint>

namespace testsupport {

// Sends datagrams to a discovery responder on 127.0.0.1 from 127.0.0.2 and
// collects the replies, which the responder sends to 127.0.0.2 at its own
// port. Binding another loopback address keeps the replies away from the
// responder, which shares the port.
class DiscoveryProbe {
public:
    explicit DiscoveryProbe(std::uint16_t responderPort);

    bool isBound() const;
    void send(const QByteArray& datagram);
    // Waits until `count` replies arrived or the time is up; returns them all.
    QList<QByteArray> replies(int count, int timeoutMs = 2000);

private:
    std::uint16_t port;
    QUdpSocket socket;
    QList<QByteArray> received;
};

} // namespace testsupport
