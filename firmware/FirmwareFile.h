#pragma once

#include "firmware/FirmwareImage.h"

#include <QByteArray>
#include <QString>

namespace firmware {

// Reads a firmware file (a JSON object: "header" with device, version,
// target, baudrate and link; "image", the Base64 of the enciphered Intel HEX)
// into the image, deciphering with the key. On false the image's error tells
// why: the file's or the JSON parser's text, "Invalid format" or "Wrong
// firmware file".
bool loadFirmwareFile(FirmwareImage& image, const QString& fileName, const QByteArray& key);

// The same for a file's content already read.
bool loadFirmwareContent(FirmwareImage& image, const QByteArray& content, const QByteArray& key);

} // namespace firmware
