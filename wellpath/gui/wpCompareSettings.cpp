/*
 * Reads and writes the comparison choices as a flat JSON object with one key per field, plus one
 * show_param key for each compared parameter. Reading starts from the struct's defaults, and each
 * key that is present with the right type replaces its field. As a result, a text written from
 * toJson and read back restores every field, and a damaged text loses only the keys it broke.
 */
#include "wellpath/gui/wpCompareSettings.h"

#include <QJsonDocument>

#include <cmath>

namespace {

// Key of one parameter's visibility flag: index 2 gives "show_param_2".
QString showParamKey(int index)
{
    return QStringLiteral("show_param_%1").arg(index);
}

double depth(const QJsonValue& value, double defaultValue)
{
    const double number = value.toDouble(defaultValue);
    return std::isfinite(number) ? number : defaultValue;
}

} // namespace

wpCompareSettings wpCompareSettings::fromStoredText(const QByteArray& text)
{
    wpCompareSettings settings;
    // Text that is not valid JSON, or whose top level is an array, gives an empty object, so every
    // field below keeps its default.
    const QJsonObject json = QJsonDocument::fromJson(text).object();
    settings.customD0 = depth(json.value(QLatin1String("custom_d0")), settings.customD0);
    settings.customD1 = depth(json.value(QLatin1String("custom_d1")), settings.customD1);
    settings.d0IsCustom = json.value(QLatin1String("d0_is_custom")).toBool(settings.d0IsCustom);
    settings.d1IsCustom = json.value(QLatin1String("d1_is_custom")).toBool(settings.d1IsCustom);
    settings.track1 = json.value(QLatin1String("track1")).toInt(settings.track1);
    settings.track2 = json.value(QLatin1String("track2")).toInt(settings.track2);
    settings.mixedMode = json.value(QLatin1String("mixed_mode")).toBool(settings.mixedMode);
    // The loop runs over the fixed array size, so extra show_param keys in the text are ignored
    // and a missing one means shown.
    for (int i = 0; i < ComparedParameterCount; ++i)
        settings.showParam[size_t(i)] = json.value(showParamKey(i)).toBool(true);
    return settings;
}

QJsonObject wpCompareSettings::toJson() const
{
    // These key names must stay the same as the ones fromStoredText reads, or a stored choice
    // silently comes back as its default.
    QJsonObject json {{QLatin1String("custom_d0"), customD0},   {QLatin1String("custom_d1"), customD1},
                      {QLatin1String("d0_is_custom"), d0IsCustom}, {QLatin1String("d1_is_custom"), d1IsCustom},
                      {QLatin1String("track1"), track1},         {QLatin1String("track2"), track2},
                      {QLatin1String("mixed_mode"), mixedMode}};
    for (int i = 0; i < ComparedParameterCount; ++i)
        json.insert(showParamKey(i), showParam[size_t(i)]);
    return json;
}
