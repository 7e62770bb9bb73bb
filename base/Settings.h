#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>

// User settings: each call opens its own QSettings of the program's
// organization and application name, so any thread may call them.
QVariant settingValue(QByteArrayView key, const QVariant& defaultValue = {});
void setSettingValue(QByteArrayView key, const QVariant& value);

// The folder of the last file chosen in an import or export dialog
// ("dir_exchange"), falling back to the user's documents folder.
// An empty file name gives the folder itself.
QString exchangeDirFilePath(const QString& fileName);
void rememberExchangeDir(const QString& filePath);
