#pragma once

#include <QByteArray>
#include <QJsonArray>

// The well's log plots, one {"name", "plot"} object per plot window, kept
// per well under "lwdplot2" as the CBOR encoding of the JSON array.
namespace lwdplots {

// Empty for a missing key, bytes that are no CBOR, or a value that is no array.
QJsonArray read();
QJsonArray fromCbor(const QByteArray& bytes);
QByteArray toCbor(const QJsonArray& plots);
bool store(const QJsonArray& plots);

} // namespace lwdplots
