#include "session/WitsDevice.h"

#include "session/WitsLogModel.h"
#include "session/WitsSerialChannel.h"
#include "session/WitsServerChannel.h"
#include "session/WitsTcpChannel.h"
#include "session/WitsUdpChannel.h"

WitsDevice::WitsDevice(std::shared_ptr<WitsLogModel> log, const WitsDeviceSettings& settings, QObject* parent)
    : QObject(parent)
    , m_log(std::move(log))
    , m_settings(settings)
{
    open();
}

// What the shutdown reports reaches no one: the owners are going too.
WitsDevice::~WitsDevice()
{
    if (m_channel)
        m_channel->disconnect(this);
    close();
}

std::unique_ptr<WitsChannel> WitsDevice::makeChannel() const
{
    switch (m_settings.transport) {
    case WitsTransport::Serial:
        return std::make_unique<WitsSerialChannel>(m_log, nullptr);
    case WitsTransport::Udp:
        return std::make_unique<WitsUdpChannel>(m_log, nullptr);
    case WitsTransport::TcpClient:
        return std::make_unique<WitsTcpChannel>(m_log, nullptr);
    case WitsTransport::TcpServer:
        return std::make_unique<WitsServerChannel>(m_log, nullptr);
    case WitsTransport::None:
        break;
    }
    return nullptr;
}

void WitsDevice::open()
{
    if (!m_channel) {
        m_channel = makeChannel();
        if (m_channel) {
            connect(m_channel.get(), &WitsChannel::stateChanged, this, &WitsDevice::stateChanged);
            connect(m_channel.get(), &WitsChannel::listenFailed, this, &WitsDevice::listenFailed);
        }
    }
    if (m_channel)
        m_channel->open(m_settings);
    emit stateChanged();
}

void WitsDevice::close()
{
    if (m_channel) {
        m_channel->shutdown();
        m_channel.reset();
    }
    m_settings.transport = WitsTransport::None;
}

void WitsDevice::applySettings(const WitsDeviceSettings& settings)
{
    if (settings.transport != m_settings.transport)
        close();
    m_settings = settings;
    open();
}

int WitsDevice::state() const
{
    if (m_settings.transport == WitsTransport::None)
        return 1;
    return m_channel && m_channel->isWorking() ? 1 : 0;
}

// Logged as sent only once the transport took it; a refused packet is counted,
// and the owners hear when refusing starts and ends.
bool WitsDevice::send(const QByteArray& packet)
{
    if (!m_channel)
        return false;
    const bool sent = m_channel->send(packet);
    if (sent) {
        // The record and item of the first item line.
        m_log->append(WitsLogModel::Info,
                      QStringLiteral("send WITS \"") + QString::fromUtf8(packet.mid(4, 4)) + QStringLiteral("...\""));
    } else {
        ++m_droppedPackets;
    }
    // Each drop changes the count the owners show; the first taken packet ends the dropping.
    if (!sent || m_dropping) {
        m_dropping = !sent;
        emit stateChanged();
    }
    return sent;
}
