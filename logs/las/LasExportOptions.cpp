/*
 * Turns the LAS writer's options into a JSON object and back, and keeps them as compact JSON text
 * in one user setting.
 */
#include "logs/las/LasExportOptions.h"

#include "base/Settings.h"

#include <QJsonDocument>

namespace las {

namespace {

constexpr char SettingKey[] = "las";

} // namespace

LasExportOptions LasExportOptions::fromJson(const QJsonValue& json)
{
    const QJsonObject object = json.toObject();
    LasExportOptions options;
    // toBool falls back to the default passed in, so a key that is missing or holds no boolean
    // keeps its default.
    options.comments = object.value(QLatin1String("comments")).toBool(options.comments);
    options.invert_tvdss = object.value(QLatin1String("invert_tvdss")).toBool(options.invert_tvdss);
    options.lf_eof = object.value(QLatin1String("lf_eof")).toBool(options.lf_eof);
    return options;
}

QJsonObject LasExportOptions::toJson() const
{
    return {{QLatin1String("comments"), comments},
            {QLatin1String("invert_tvdss"), invert_tvdss},
            {QLatin1String("lf_eof"), lf_eof}};
}

LasExportOptions LasExportOptions::fromSetting()
{
    // A missing or unparsable setting gives a null document whose object is empty, so every option
    // takes its default.
    const QByteArray text = settingValue(SettingKey).toString().toUtf8();
    return fromJson(QJsonDocument::fromJson(text).object());
}

void LasExportOptions::toSetting() const
{
    setSettingValue(SettingKey, QString::fromUtf8(QJsonDocument(toJson()).toJson(QJsonDocument::Compact)));
}

} // namespace las
