#pragma once

#include <QString>
#include <QVariant>

#include <QByteArrayView>

// Per-well settings of the open project file (table config).
// The default when no project is open or the well has no such key.
QVariant projectSettingValue(QByteArrayView key, const QVariant& defaultValue = {});
// False when no project is open or the statement failed.
bool setProjectSettingValue(QByteArrayView key, const QVariant& value);

// Empty for the absent value, else fixed notation with the parameter's default decimals.
QString parameterValueToText(int parameterId, double value);
