#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QString>

// The well's log plots, one {"name", "plot"} object per plot window, kept
// per well under "lwdplot2" as the CBOR encoding of the JSON array.
namespace lwdplots {

// The plots as the LWD window last had them: those the project file refused
// (pending), else the stored ones. Empty for a missing key, bytes that are no
// CBOR, or a value that is no array.
QJsonArray read();
// True when the open well has plots the project file refused.
bool pending();
QJsonArray fromCbor(const QByteArray& bytes);
QByteArray toCbor(const QJsonArray& plots);
// False, with the reason in *error when given, when the project file refuses
// them: they stay pending, so that read() gives what the window shows, until a
// store or the retry of the well's refused changes goes through.
bool store(const QJsonArray& plots, QString* error = nullptr);

} // namespace lwdplots
