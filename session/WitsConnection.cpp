/*
 * Keeps the well's WITS settings, read from the logger's "wits" value, and feeds a WitsDevice:
 * every send turns a value, a logging row or a survey station into item maps with the wits record
 * builders, then each map into one packet. Settings pass through settingsFrom on every read, so
 * refused routes and name twins are reported each time, and the device's signals are passed on.
 */
#include "session/WitsConnection.h"

#include "decoder/AbstractLogger.h"
#include "project/MwdTrackHeader.h"
#include "session/SessionClock.h"
#include "session/WitsDevice.h"
#include "session/WitsLogModel.h"
#include "session/WitsRecords.h"

#include <QJsonObject>

namespace {

constexpr const char* kSettingsKey = "wits";

} // namespace

WitsConnection::WitsConnection(std::shared_ptr<AbstractLogger> logger, std::shared_ptr<const SessionClock> clock,
                               QObject* parent)
    : QObject(parent)
    , m_logger(std::move(logger))
    , m_clock(clock ? std::move(clock) : systemSessionClock())
    , m_log(std::make_shared<WitsLogModel>())
{
    // Read before the device exists, so that applySettings at the end gets the well's device
    // settings.
    readSettings();
    // Opened once connected, so that a port taken already at the start is told too.
    m_device = std::make_unique<WitsDevice>(m_log, WitsDeviceSettings{});
    connect(m_device.get(), &WitsDevice::stateChanged, this, &WitsConnection::stateChanged);
    // The reason goes to the session log, not only to the WITS window's own.
    connect(m_device.get(), &WitsDevice::listenFailed, this, [this](int port, const QString& reason) {
        m_logger->error(tr("The WITS server cannot listen on port %1: %2").arg(port).arg(reason));
    });
    m_device->applySettings(m_settings.device);
}

WitsConnection::~WitsConnection()
{
    m_device.reset();
}

void WitsConnection::readSettings()
{
    m_settings = settingsFrom(jsonObjectOf(m_logger->value(kSettingsKey, AbstractLogger::Json)));
}

// A route that no receiver could read is not kept, and the session log says so.
WitsSettings WitsConnection::settingsFrom(const QJsonValue& json) const
{
    QList<RefusedWitsRoute> refused;
    WitsSettings settings = WitsSettings::fromJson(json, &refused);
    // Each refusal gets one error: the no-code text for an empty stored code, the format text
    // otherwise.
    for (const RefusedWitsRoute& refusal : refused) {
        const QString code = refusal.storedCodeText();
        m_logger->error(code.isEmpty() ? tr("The WITS route \"%1\" is not kept: it has no code").arg(refusal.route.name)
                                       : tr("The WITS route \"%1\" is not kept: its code %2 is no WITS code "
                                            "(four digits, record 01 to 99 and item 09 to 99)")
                                             .arg(refusal.route.name, code));
    }
    // Kept from before routes followed the name rule of columns: a column or value goes
    // by the route of its own spelling alone, and the operator is told.
    for (const auto& [first, second] : witsRouteTwins(settings.routes)) {
        // One error per pair; both routes stay in the returned settings.
        m_logger->error(tr("The WITS routes \"%1\" and \"%2\" name one column: they differ at most in the case of "
                           "A to Z, by which columns are found. A column or value goes by the first route of its own "
                           "spelling alone; rename one of them in WITS Settings.")
                            .arg(settings.routes[first].name, settings.routes[second].name));
    }
    return settings;
}

int WitsConnection::state() const
{
    return m_device->state();
}

bool WitsConnection::hasTransport() const
{
    return m_device->settings().transport != WitsTransport::None;
}

bool WitsConnection::isRouted(const MwdTrackHeader& columns) const
{
    if (!hasTransport())
        return false;
    // Only names are matched: a route without a sendable code or with autoSend off still counts,
    // though rowRecords would skip it.
    return std::any_of(m_settings.routes.begin(), m_settings.routes.end(),
                       [&](const WitsRoute& route) { return columns.indexOf(route.name) != -1; });
}

bool WitsConnection::sendValue(const QString& name, double value, double depth)
{
    const WitsRoute* route = wits::autoRouteNamed(m_settings, name);
    // A record of the header alone tells the receiver nothing.
    if (!route || !wits::isSendableNumber(value))
        return false;
    // Stamped with the session clock's local time; recordHeader turns it into UTC for items 5 and
    // 6.
    return sendItems(wits::valueRecord(m_settings, *route, value, depth, m_clock->localDateTime()));
}

bool WitsConnection::sendRecord(const MwdTrackHeader& columns, const MwdRecord& row, bool autoOnly)
{
    const std::map<int, WitsItemMap> records = wits::rowRecords(m_settings, columns, row, autoOnly);
    // sendItems comes before the && so every record is sent even after one is refused; with
    // records 1 and 8 and the first refused, record 8 still goes out and the result is false. An
    // empty set gives false.
    bool taken = !records.empty();
    for (const auto& [record, items] : records)
        taken = sendItems(items) && taken;
    return taken;
}

bool WitsConnection::sendSurvey(const SurveyStation& station)
{
    return sendItems(wits::surveyRecord(m_settings, station));
}

bool WitsConnection::sendItems(const WitsItemMap& items)
{
    // An empty map builds no packet and so adds nothing to the device's count of dropped packets.
    return !items.empty() && m_device->send(wits::buildPacket(items, m_settings.appendEol));
}

void WitsConnection::setSettings(const QJsonValue& json)
{
    const WitsSettings settings = settingsFrom(json);
    // Equal JSON forms leave the project value and the transport untouched; refused routes are
    // still reported again, since settingsFrom already ran.
    if (settings.toJson() == m_settings.toJson())
        return;
    m_settings = settings;
    m_logger->setValue(kSettingsKey, QVariant::fromValue(m_settings.toJson().toObject()), AbstractLogger::Json);
    m_device->applySettings(m_settings.device);
}

void WitsConnection::reloadSettings()
{
    readSettings();
    // Applied even when unchanged, so the device reopens its channel on each call.
    m_device->applySettings(m_settings.device);
}
