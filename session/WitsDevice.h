#pragma once

#include "session/WitsSettings.h"

#include <QByteArray>
#include <QObject>

#include <memory>

class WitsChannel;
class WitsLogModel;

// Carries the WITS packets over the transport the well's settings choose,
// and logs every packet it took. Changing the kind of transport shuts the old one down
// first; changing its address reopens it. GUI thread only.
class WitsDevice : public QObject {
    Q_OBJECT
public:
    WitsDevice(std::shared_ptr<WitsLogModel> log, const WitsDeviceSettings& settings, QObject* parent = nullptr);
    ~WitsDevice() override;

    void open();
    void close();
    void applySettings(const WitsDeviceSettings& settings);
    const WitsDeviceSettings& settings() const { return m_settings; }
    // 1 when the transport works or there is none, else 0.
    int state() const;
    // True when the transport took the whole packet.
    bool send(const QByteArray& packet);
    // Packets the transport refused (a receiver that does not take its data,
    // a connection that is down), counted over the device's life.
    qint64 droppedPackets() const { return m_droppedPackets; }
    // The last packet was refused; stateChanged tells of each refused packet
    // and of the first one taken after them.
    bool dropping() const { return m_dropping; }
    // The transport in use; null with none.
    WitsChannel* channel() const { return m_channel.get(); }

signals:
    void stateChanged();
    // The transport's server cannot listen on its port, and why.
    void listenFailed(int port, const QString& reason);

private:
    std::unique_ptr<WitsChannel> makeChannel() const;

    std::shared_ptr<WitsLogModel> m_log;
    WitsDeviceSettings m_settings;
    std::unique_ptr<WitsChannel> m_channel;
    qint64 m_droppedPackets = 0;
    bool m_dropping = false;
};
