#pragma once

#include "firmware/FirmwareImage.h"

class QIODevice;

namespace firmware {

// Reads Intel HEX text into the lines (emptied first). A line that is not a
// record, is shorter than its byte count or fails its checksum, a text
// without the end-of-file record and anything but blank lines after it end
// the reading with false, a critical log line and the reason in the image's
// error text; unknown record types are logged and skipped.
bool parseIntelHex(FirmwareImage& image, QIODevice& text);

} // namespace firmware
