#include "downhole/KorvetCalibration.h"

#include "downhole/BhcNumber.h"
#include "downhole/ResKorvetTool.h"

#include <QFile>
#include <QJsonObject>
#include <QSettings>

namespace tool {

namespace {

const QString kGroup = QStringLiteral("zero");

QLatin1String latin1(std::string_view text)
{
    return QLatin1String(text.data(), qsizetype(text.size()));
}

QString keyOf(const KorvetChannel& channel)
{
    return kGroup + QLatin1Char('/') + latin1(channel.las);
}

} // namespace

KorvetCalibration KorvetCalibration::fromJson(const QJsonValue& parameters)
{
    KorvetCalibration calibration;
    const QJsonObject object = parameters.toObject();
    for (const KorvetChannel& channel : korvetChannels()) {
        const QJsonObject member = object.value(latin1(channel.pair.input)).toObject();
        const auto id = size_t(channel.pair.id);
        calibration.bias[id] = bhcNumber(member, QLatin1String("bias"), 0.0);
        calibration.offset[id] = bhcNumber(member, QLatin1String("offset"), 0.0);
    }
    return calibration;
}

QJsonValue KorvetCalibration::toJson() const
{
    QJsonObject object;
    for (const KorvetChannel& channel : korvetChannels()) {
        const auto id = size_t(channel.pair.id);
        object.insert(latin1(channel.pair.input),
                      QJsonObject{{QStringLiteral("bias"), bias[id]}, {QStringLiteral("offset"), offset[id]}});
    }
    return object;
}

CalFileBiases readKorvetCalFile(const QString& path)
{
    CalFileBiases result;
    // The settings store reads a file it cannot open as an empty one: look first.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = CalFileError::Unreadable;
        return result;
    }
    file.close();
    const QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) {
        result.error = CalFileError::Unreadable;
        return result;
    }
    if (!settings.childGroups().contains(kGroup)) {
        result.error = CalFileError::NoCalibration;
        return result;
    }
    for (const KorvetChannel& channel : korvetChannels())
        result.bias[size_t(channel.pair.id)] = settings.value(keyOf(channel)).toDouble();
    return result;
}

bool writeKorvetCalFile(const QString& path, const std::array<double, KorvetCalibration::Channels>& bias)
{
    QSettings settings(path, QSettings::IniFormat);
    for (const KorvetChannel& channel : korvetChannels())
        settings.setValue(keyOf(channel), bias[size_t(channel.pair.id)]);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace tool
