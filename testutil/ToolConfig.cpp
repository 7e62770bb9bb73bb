/*
 * Converts a test script's settings to and from a CBOR map, and builds the fixed-width destination
 * field from the address. toCbor writes each field under its own key. fromCbor reads each field
 * back through small helpers that fall back to an empty or default value when a key is missing or
 * has the wrong CBOR type, so a partial or foreign map still gives a usable configuration.
 */
#include "testutil/ToolConfig.h"

#include <QCborArray>

#include <cmath>
#include <limits>

namespace testutil {

namespace {

constexpr int destinationSize = 6;

// Only a CBOR byte string counts, which is how toCbor writes these fields: a text string under the
// key gives an empty array, just as a missing key does.
QByteArray bytesOf(const QCborMap& map, QLatin1StringView key)
{
    const QCborValue value = map.value(key);
    return value.isByteArray() ? value.toByteArray() : QByteArray();
}

// An integer as it is, a floating-point value truncated; both kept within int.
int intOf(const QCborMap& map, QLatin1StringView key, int defaultValue)
{
    // The bounds are doubles so that the clamp below compares like with like; both int limits are
    // exact in a double.
    constexpr double lowest = std::numeric_limits<int>::lowest();
    constexpr double highest = std::numeric_limits<int>::max();
    const QCborValue value = map.value(key);
    double number = 0;
    // NaN is turned away because it would pass std::clamp unchanged and could not be converted to
    // int.
    if (value.isInteger())
        number = double(value.toInteger());
    else if (value.isDouble() && !std::isnan(value.toDouble()))
        number = std::trunc(value.toDouble());
    else
        return defaultValue;
    // e.g. 2500.9 gives 2500, -1.5 gives -1, and 1e12 or +infinity gives 2147483647.
    return int(std::clamp(number, lowest, highest));
}

QStringList namesOf(const QCborMap& map, QLatin1StringView key)
{
    QStringList names;
    // A non-string item becomes an empty name rather than being dropped, so the list keeps the
    // array's length and order; a missing key or a non-array value gives an empty list.
    for (const QCborValue& name : map.value(key).toArray())
        names.append(name.isString() ? name.toString() : QString());
    return names;
}

} // namespace

QByteArray ToolConfig::destination() const
{
    // e.g. address "20" gives "____20", exactly six characters; "123" gives "____123", which is
    // cut to "____12"; "7" gives "____7", which is padded to "____7#".
    QByteArray field = "____" + addr;
    if (field.size() >= destinationSize)
        return field.left(destinationSize);
    return field.leftJustified(destinationSize, '#');
}

QCborMap ToolConfig::toCbor() const
{
    QCborMap map;
    map.insert(QLatin1StringView("addr"), addr);
    map.insert(QLatin1StringView("request"), request);
    map.insert(QLatin1StringView("poll_mode"), poll_mode);
    map.insert(QLatin1StringView("poll_ms"), poll_ms);
    map.insert(QLatin1StringView("expr"), expr);
    map.insert(QLatin1StringView("cols"), QCborArray::fromStringList(cols));
    return map;
}

ToolConfig ToolConfig::fromCbor(const QCborValue& value)
{
    const QCborMap map = value.toMap();
    ToolConfig config;
    config.addr = bytesOf(map, QLatin1StringView("addr"));
    config.request = bytesOf(map, QLatin1StringView("request"));
    // Any integer is kept as read, even one that is neither Listen nor Period.
    config.poll_mode = intOf(map, QLatin1StringView("poll_mode"), Listen);
    config.poll_ms = intOf(map, QLatin1StringView("poll_ms"), defaultPollMs);
    config.expr = bytesOf(map, QLatin1StringView("expr"));
    config.cols = namesOf(map, QLatin1StringView("cols"));
    return config;
}

} // namespace testutil
