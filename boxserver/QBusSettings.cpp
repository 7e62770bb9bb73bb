/*
 * Converts the link settings to and from JSON and keeps them as compact JSON text in the user
 * setting. One table of timing keys and member pointers serves both directions, so reading and
 * writing use the same names inside the nested "timing" object.
 */
#include "boxserver/QBusSettings.h"

#include "base/Settings.h"

#include <QJsonDocument>

#include <algorithm>
#include <array>
#include <cmath>

namespace boxserver {

namespace {

constexpr char settingsKey[] = "qbus";
constexpr QLatin1StringView timingKey("timing");

struct TimeField {
    QLatin1StringView key;
    int QBusSettings::*field;
};

constexpr std::array<TimeField, 5> timeFields = {{
    {QLatin1StringView("wait_tx_ack"), &QBusSettings::waitTxAck},
    {QLatin1StringView("wait_rx_end"), &QBusSettings::waitRxEnd},
    {QLatin1StringView("wait_poll"), &QBusSettings::waitPoll},
    {QLatin1StringView("acquire_master"), &QBusSettings::acquireMaster},
    {QLatin1StringView("wait_rx_packet"), &QBusSettings::waitRxPacket},
}};

bool boolOr(const QJsonValue& value, bool fallback)
{
    return value.isBool() ? value.toBool() : fallback;
}

// A number is clamped, then truncated: 0 gives 1, 7.9 gives 7, 1e9 gives 5000. NaN, a string or an
// absent key keeps the fallback.
int timeOr(const QJsonValue& value, int fallback)
{
    if (!value.isDouble())
        return fallback;
    const double ms = value.toDouble();
    if (std::isnan(ms))
        return fallback;
    return int(std::clamp(ms, double(QBusSettings::minTimeMs), double(QBusSettings::maxTimeMs)));
}

} // namespace

QBusSettings QBusSettings::fromJson(const QJsonObject& json)
{
    QBusSettings settings;
    const QJsonValue device = json.value(QLatin1StringView("device"));
    // A missing or non-string device stays empty.
    if (device.isString())
        settings.device = device.toString();
    settings.master = boolOr(json.value(QLatin1StringView("master")), settings.master);
    settings.brChange = boolOr(json.value(QLatin1StringView("br_change")), settings.brChange);
    // An absent or non-object "timing" reads as an empty object, so every time keeps its default.
    const QJsonObject timing = json.value(timingKey).toObject();
    for (const TimeField& time : timeFields)
        settings.*time.field = timeOr(timing.value(time.key), settings.*time.field);
    return settings;
}

QJsonObject QBusSettings::toJson() const
{
    QJsonObject timing;
    for (const TimeField& time : timeFields)
        timing.insert(time.key, this->*time.field);
    // Every field is written, so reading this back gives equal settings while the times lie within
    // 1..5000.
    return {
        {QLatin1StringView("device"), device},
        {QLatin1StringView("master"), master},
        {QLatin1StringView("br_change"), brChange},
        {timingKey, timing},
    };
}

QJsonObject storedQBusSettings()
{
    const QByteArray text = settingValue(settingsKey).toString().toUtf8();
    return QJsonDocument::fromJson(text).object();
}

void storeQBusSettings(const QJsonObject& json)
{
    setSettingValue(settingsKey, QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)));
}

} // namespace boxserver
