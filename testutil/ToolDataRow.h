#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QCborValue>
#include <QDateTime>

#include <vector>

namespace testutil {

// One reply of the tool as received, with what the engine computed from it.
struct ToolDataRow {
    ToolDataRow() = default;
    ToolDataRow(QByteArray message, QDateTime time) : message(std::move(message)), time(std::move(time)) {}

    std::vector<double> values; // one per column name, NaN where a row not computed holds none; never stored
    bool ok = false;            // the engine evaluated the reply; never stored
    QByteArray message;         // the reply text
    QDateTime time;             // local time of reception

    // {"dt": the time (tag 0, ISO 8601 with milliseconds), "mb": the reply bytes}.
    QCborMap toCbor() const;
    // A missing or mistyped "dt" gives an invalid time, "mb" an empty message.
    static ToolDataRow fromCbor(const QCborValue& value);
};

} // namespace testutil
