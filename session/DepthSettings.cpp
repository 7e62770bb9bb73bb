/*
 * Converts the per-computer depth setting between its compact JSON text and DepthSettings, using
 * the same keys both ways; reading keeps each field's default wherever the text gives nothing
 * usable.
 */
#include "session/DepthSettings.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace depth {

namespace {

double usableRopDistance(const QJsonValue& stored)
{
    const double distance = stored.toDouble(DepthSettings::defaultRopDistance);
    // A NaN fails both comparisons and so reads as 0.4, as do 0.05 or 250.
    return distance >= DepthSettings::minRopDistance && distance <= DepthSettings::maxRopDistance
             ? distance
             : DepthSettings::defaultRopDistance;
}

} // namespace

DepthSettings readDepthSettings(QByteArrayView text)
{
    // Text that does not parse, or holds an array, gives an empty object, so every lookup below
    // misses and keeps its default.
    const QJsonObject stored = QJsonDocument::fromJson(text.toByteArray()).object();
    DepthSettings settings;
    settings.slipsIn = stored[QLatin1String("slips_in")].toBool(true);
    settings.relog = stored[QLatin1String("relog")].toBool(true);
    settings.layers = DrawworksLayers::fromJson(stored[QLatin1String("drawworks")]);
    settings.dump = stored[QLatin1String("dump")];
    const QJsonValue rop = stored[QLatin1String("rop")];
    // When rop is missing or not an object, its lookups are undefined, so distance and save take
    // their defaults too.
    settings.ropDistance = usableRopDistance(rop[QLatin1String("distance")]);
    settings.ropSave = rop[QLatin1String("save")].toBool(true);
    return settings;
}

QByteArray depthSettingsText(const DepthSettings& settings)
{
    const QJsonObject object{
        {QStringLiteral("drawworks"), settings.layers.toJson()},
        {QStringLiteral("slips_in"), settings.slipsIn},
        {QStringLiteral("relog"), settings.relog},
        {QStringLiteral("rop"),
         QJsonObject{{QStringLiteral("distance"), settings.ropDistance}, {QStringLiteral("save"), settings.ropSave}}},
        {QStringLiteral("dump"), settings.dump},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace depth
