#pragma once

#include "session/WitsChannel.h"
#include "session/WitsServer.h"

#include <QPointer>

// WITS to every station connected to our TCP server, which listens on all
// interfaces at the configured port.
class WitsServerChannel : public WitsChannel {
    Q_OBJECT
public:
    using WitsChannel::WitsChannel;

    void shutdown() override;
    bool send(const QByteArray& packet) override;
    bool isWorking() const override;
    WitsServer* server() const { return m_server; }

protected:
    void reopen() override;

private:
    void makeServer();
    // In the WITS log and to the owner, who tells the operator.
    void failToListen(int port, const QString& reason);

    QPointer<WitsServer> m_server;
};
