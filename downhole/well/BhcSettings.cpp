/*
 * Reads and writes the well's "BHC" project setting as JSON text. Only an object or an array is
 * accepted as the top level, in both directions.
 */
#include "downhole/well/BhcSettings.h"

#include "project/ProjectSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr QByteArrayView kKey = "BHC";

} // namespace

QJsonValue storedBhcSettings()
{
    // Text that does not parse gives a null document, which ends in the null return at the bottom.
    const QJsonDocument document = QJsonDocument::fromJson(projectSettingValue(kKey).toByteArray());
    if (document.isObject())
        return document.object();
    if (document.isArray())
        return document.array();
    return {};
}

bool storeBhcSettings(const QJsonValue& settings)
{
    QJsonDocument document;
    if (settings.isObject())
        document.setObject(settings.toObject());
    else if (settings.isArray())
        document.setArray(settings.toArray());
    else
        return false;
    return setProjectSettingValue(kKey, document.toJson(QJsonDocument::Compact));
}
