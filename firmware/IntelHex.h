#pragma once

#include "firmware/FirmwareImage.h"

class QIODevice;

namespace firmware {

// Reads Intel HEX text into the lines (emptied first). A line that is not a
// record, is shorter than its byte count or fails its checksum ends the
// reading with false and a critical log line naming the line; unknown record
// types are logged and skipped. Records after end-of-file are still read.
bool parseIntelHex(FirmwareImage& image, QIODevice& text);

} // namespace firmware
