#pragma once

#include "session/WitsChannel.h"

#include <QPointer>
#include <QSerialPort>

// WITS over a serial line: write-only at 9600 baud, 8N1, no flow control.
// A port that does not open is tried again every 5 s.
class WitsSerialChannel : public WitsChannel {
    Q_OBJECT
public:
    using WitsChannel::WitsChannel;

    void shutdown() override;
    bool send(const QByteArray& packet) override;
    bool isWorking() const override;

protected:
    void reopen() override;

private:
    void makePort();
    void onError();

    QPointer<QSerialPort> m_port;
};
