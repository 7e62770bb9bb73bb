#pragma once

#include <QVariant>

#include <optional>

// How a per-well setting is kept in the text column cfgValue, whose type
// would turn a number into 15-digit text:
// - bytes stay bytes (the tool configuration, JSON and CBOR settings);
// - text, whole numbers, other numbers and booleans are written as compact
//   JSON text and read back exactly, with their type (QString, int or
//   qlonglong, double, bool);
// - a JSON object, array or document becomes its compact JSON text, as bytes,
//   the way the settings of that kind are read.
// Other types have no such form: none.
std::optional<QVariant> storedSettingValue(const QVariant& value);

// The setting of a stored cfgValue. Text that is not one JSON text, number or
// boolean (a value written before this form) comes back as it is.
QVariant settingFromStored(const QVariant& stored);
