#include "session/SessionManager.h"

#include "app/shared/Settings.h"
#include "comm/Biu03Connection.h"
#include "comm/QBusNetwork.h"
#include "decoder/AbstractLogger.h"
#include "decoder/PressureDecoder.h"
#include "session/DepthController.h"
#include "session/SessionClock.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr const char* kBusSettingsKey = "qbus_network";

SessionManager* g_session = nullptr;

} // namespace

SessionManager::SessionManager(std::shared_ptr<AbstractLogger> logger, QObject* parent,
                               std::shared_ptr<const DecoderClock> decoderClock,
                               std::shared_ptr<const SessionClock> clock)
    : QObject(parent)
    , m_logger(std::move(logger))
    , m_clock(clock ? std::move(clock) : systemSessionClock())
    , m_link(std::make_unique<Biu03Connection>())
    , m_bus(std::make_unique<QBusNetwork>(m_logger))
    , m_decoder(std::make_unique<PressureDecoder>(m_logger, nullptr, std::move(decoderClock)))
{
    // The link thread is the raw ring's one writer while it samples.
    m_link->setSampleSink([ring = &m_decoder->rawRing()](std::span<const float> samples) { ring->append(samples); });
    applyStoredBusSettings();
}

SessionManager::~SessionManager()
{
    // No samples may reach the decoder once it is gone.
    m_link->stop();
    m_link->setSampleSink({});
    if (m_depth) {
        m_depth->dump().flush();
        m_depth.reset();
    }
    // Text, not bytes: the settings file then shows the JSON as it is.
    setSettingValue(kBusSettingsKey, QString::fromUtf8(QJsonDocument(m_bus->settings()).toJson(QJsonDocument::Compact)));
    m_decoder->requestInterruption();
    m_decoder->wait();
    m_decoder.reset();
    m_bus.reset();
    m_link.reset();
}

void SessionManager::create(std::shared_ptr<AbstractLogger> logger, std::shared_ptr<const SessionClock> clock)
{
    if (!g_session)
        g_session = new SessionManager(std::move(logger), nullptr, {}, std::move(clock));
}

void SessionManager::destroy()
{
    delete std::exchange(g_session, nullptr);
}

SessionManager* SessionManager::instance()
{
    return g_session;
}

depth::DepthController* SessionManager::depthController()
{
    if (!m_depth)
        m_depth = std::make_unique<depth::DepthController>(m_link.get(), m_logger, m_clock);
    return m_depth.get();
}

void SessionManager::reloadSettings()
{
    m_decoder->reloadSettings();
}

// A stored object replaces the same-named defaults; anything else leaves them all.
// Older files hold the JSON as bytes, which read the same.
void SessionManager::applyStoredBusSettings()
{
    const QJsonDocument stored = QJsonDocument::fromJson(settingValue(kBusSettingsKey).toByteArray());
    m_bus->setSettings(stored.isObject() ? stored.object() : QJsonObject());
}
