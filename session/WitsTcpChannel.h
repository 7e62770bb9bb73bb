#pragma once

#include "session/WitsChannel.h"

#include <QPointer>
#include <QTcpSocket>

// WITS over one TCP connection to a receiving system ("host:port", 9001 by
// default). A lost or refused connection is made again after 1 s; packets
// while it is down are dropped.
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

    QPointer<QTcpSocket> m_socket;
};
