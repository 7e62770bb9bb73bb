#pragma once

#include "session/WitsChannel.h"

#include <QHostAddress>
#include <QPointer>
#include <QUdpSocket>

class QHostInfo;

// WITS as UDP datagrams to one receiver ("host:port", 9002 by default). A host
// name is looked up when the settings are applied; until it is known, and
// when it cannot be, nothing is sent.
class WitsUdpChannel : public WitsChannel {
    Q_OBJECT
public:
    using WitsChannel::WitsChannel;
    ~WitsUdpChannel() override;

    void shutdown() override;
    bool send(const QByteArray& packet) override;
    bool isWorking() const override;

protected:
    void reopen() override;

private:
    void makeSocket();
    void resolve();
    void onLookedUp(const QHostInfo& info);
    void abortLookup();

    QPointer<QUdpSocket> m_socket;
    QString m_host;
    quint16 m_port = 0;
    QHostAddress m_target;
    int m_lookupId = -1;
};
