/*
 * Stores a row as a two-key CBOR map holding the reception time and the raw reply bytes; the
 * computed values and the ok flag are not saved, because evaluation rebuilds them.
 */
#include "testutil/ToolDataRow.h"

namespace testutil {

QCborMap ToolDataRow::toCbor() const
{
    QCborMap map;
    map.insert(QLatin1StringView("dt"), QCborValue(time));
    map.insert(QLatin1StringView("mb"), message);
    return map;
}

ToolDataRow ToolDataRow::fromCbor(const QCborValue& value)
{
    const QCborMap map = value.toMap();
    const QCborValue time = map.value(QLatin1StringView("dt"));
    const QCborValue message = map.value(QLatin1StringView("mb"));
    // A missing or mistyped entry falls back instead of failing, so a damaged entry still gives a
    // row.
    return ToolDataRow(message.isByteArray() ? message.toByteArray() : QByteArray(),
                       time.isDateTime() ? time.toDateTime() : QDateTime());
}

} // namespace testutil
