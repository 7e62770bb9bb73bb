#pragma once

#include "session/WitsChannel.h"

#include <QPointer>
#include <QTcpSocket>

class WitsStation;

// WITS over one TCP connection to a receiving system ("host:port", 9001 by
// default). A lost or refused connection is made again after 1 s; packets
// while it is down are dropped, and so are packets that would leave more than
// maxUnsentBytes untaken by a receiver that stopped reading (counted and logged).
// Once connected, the receiver is served on the connection's own descriptor,
// so that one that closes its sending side still gets every packet.
class WitsTcpChannel : public WitsChannel {
    Q_OBJECT
public:
    using WitsChannel::WitsChannel;

    void shutdown() override;
    bool send(const QByteArray& packet) override;
    bool isWorking() const override;

protected:
    void reopen() override;

private:
    void makeSocket();
    void onError();
    // The connection made, its descriptor goes from the Qt socket to a station.
    void takeConnection();
    void onLost(const QString& reason);
    void dropReceiver();

    // Whether the packet fits beside what the receiver has not taken yet; a drop is logged
    // when dropping starts, and the count when packets go out again.
    bool fitsUnsent(const QByteArray& packet);

    QPointer<QTcpSocket> m_socket;     // while connecting
    QPointer<WitsStation> m_receiver;  // once connected
    int m_dropped = 0;
};
