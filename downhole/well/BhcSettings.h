#pragma once

#include <QJsonValue>

// The well's borehole-correction settings, the per-well "BHC" value: one
// member per tool key with that tool's correction parameters.

// The stored JSON object or array; null when there is none or it is neither.
QJsonValue storedBhcSettings();

// Stores an object or an array as compact JSON; any other value stores
// nothing and gives false.
bool storeBhcSettings(const QJsonValue& settings);
