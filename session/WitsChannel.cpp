/*
 * Base of the WITS transports: it keeps the settings of the last open, writes to the shared WITS
 * log by kind, and runs one single-shot retry timer whose timeout calls the transport's reopen.
 */
#include "session/WitsChannel.h"

#include "session/WitsLogModel.h"

#include <QAbstractSocket>

namespace {

QString socketStateName(QAbstractSocket::SocketState state)
{
    static const char* const names[] = {"unconnected", "host lookup", "connecting", "connected", "bound", "listening", "closing"};
    // The state's enum value indexes the names in order; any value past the table shows as "---".
    const auto index = size_t(state);
    return QLatin1String(index < std::size(names) ? names[index] : "---");
}

} // namespace

WitsChannel::WitsChannel(std::shared_ptr<WitsLogModel> log, QObject* parent)
    : QObject(parent)
    , m_log(std::move(log))
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &WitsChannel::reopen);
}

WitsChannel::~WitsChannel() = default;

void WitsChannel::open(const WitsDeviceSettings& settings)
{
    m_settings = settings;
    // A retry still waiting from the old settings is dropped, so it cannot fire a second reopen
    // after this one.
    m_retry.stop();
    reopen();
}

void WitsChannel::reopenAfter(int ms)
{
    if (!m_retry.isActive())
        m_retry.start(ms);
}

void WitsChannel::logInfo(const QString& text)
{
    m_log->append(WitsLogModel::Info, text);
}

void WitsChannel::logEvent(const QString& text)
{
    m_log->append(WitsLogModel::Event, text);
}

void WitsChannel::logError(const QString& text)
{
    m_log->append(WitsLogModel::Error, text);
}

void WitsChannel::watchStates(QAbstractSocket* socket)
{
    connect(socket, &QAbstractSocket::stateChanged, this, [this, socket](QAbstractSocket::SocketState state) {
        logInfo(QStringLiteral("socket(%1) state='%2'").arg(socket->socketDescriptor()).arg(socketStateName(state)));
        emit stateChanged();
    });
}
