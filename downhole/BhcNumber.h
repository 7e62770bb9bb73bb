#pragma once

#include <QJsonObject>
#include <QLatin1String>

namespace tool {

// One number of a correction's parameters: the fallback when the member is
// missing or not a number.
inline double bhcNumber(const QJsonObject& parameters, QLatin1String key, double fallback)
{
    const QJsonValue value = parameters.value(key);
    return value.isDouble() ? value.toDouble() : fallback;
}

} // namespace tool
