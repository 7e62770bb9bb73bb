/*
 * Reads and writes user settings by a byte key converted to text, and remembers the folder of
 * exchange files.
 */
#include "base/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

constexpr QByteArrayView exchangeDirKey = "dir_exchange";

QString keyText(QByteArrayView key)
{
    return QString::fromLocal8Bit(key);
}

} // namespace

QVariant settingValue(QByteArrayView key, const QVariant& defaultValue)
{
    return QSettings().value(keyText(key), defaultValue);
}

void setSettingValue(QByteArrayView key, const QVariant& value)
{
    QSettings().setValue(keyText(key), value);
}

QString exchangeDirFilePath(const QString& fileName)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString dir = settingValue(exchangeDirKey).toString();
    // A remembered folder that no longer exists falls back to the documents folder.
    if (dir.isEmpty() || !QDir(dir).exists())
        dir = documents;
    return QDir(dir).filePath(fileName);
}

void rememberExchangeDir(const QString& filePath)
{
    // Stores the folder of the file as an absolute path, not the file itself.
    setSettingValue(exchangeDirKey, QFileInfo(filePath).absoluteDir().absolutePath());
}
