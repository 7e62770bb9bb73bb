#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QCborValue>
#include <QStringList>

namespace testutil {

// The settings of one test script: which tool, what to ask it, how often, how
// to compute the result columns from its replies and which columns to show.
// Texts are UTF-8 bytes.
struct ToolConfig {
    static constexpr int defaultPollMs = 3000;
    // The period never polls faster than this.
    static constexpr int minPollMs = 1000;
    enum PollMode : int { Listen = 0, Period = 1 };

    QByteArray request;  // e.g. "Ax?;Ay?;AcqS!": queries end in '?', actions in '!'
    QByteArray addr;     // the tool's address number as typed, e.g. "20"
    QByteArray expr;     // the expression script
    QStringList cols;    // result column names, in display order
    int poll_ms = defaultPollMs;
    int poll_mode = Listen;

    // "____" and the address, cut or padded with '#' to 6 characters.
    QByteArray destination() const;

    QStringList columnNames() const { return cols; }
    void setColumnNames(const QStringList& names) { cols = names; }

    // The map "addr", "request", "poll_mode", "poll_ms", "expr", "cols", in this order.
    QCborMap toCbor() const;
    // Every field from the map; a missing key or a value of the wrong type
    // gives the field's default, and a value that is no map all defaults.
    static ToolConfig fromCbor(const QCborValue& value);

    friend bool operator==(const ToolConfig&, const ToolConfig&) = default;
};

} // namespace testutil
