#pragma once

#include "firmware/FirmwareImage.h"

#include <QByteArray>
#include <QString>

namespace firmware {

// Reads a firmware file (a JSON object: "header" with device, version,
// target, baudrate and link; "image", the Base64 of the enciphered Intel HEX)
// into the image, deciphering with the key. On false the image's error tells
// why: the file's or the JSON parser's text, "Invalid format" or "Wrong
// firmware file". The file is read by the rule of OperatorFile (a pipe, a device
// or a folder refused unread, as is a file over MaxFirmwareFileBytes).
bool loadFirmwareFile(FirmwareImage& image, const QString& fileName, const QByteArray& key);

// An image fills at most a board's 64 KiB: its file, deciphered HEX text in Base64,
// is some hundreds of kilobytes.
inline constexpr qint64 MaxFirmwareFileBytes = qint64(4) << 20;

// The same for a file's content already read.
bool loadFirmwareContent(FirmwareImage& image, const QByteArray& content, const QByteArray& key);

} // namespace firmware
