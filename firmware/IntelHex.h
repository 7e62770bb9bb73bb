#pragma once

#include "firmware/FirmwareImage.h"

#include <QByteArrayView>

namespace firmware {

// Reads Intel HEX text into the lines (emptied first), a line at a time
// whatever its end (LF, CR LF, a lone CR); blank lines are passed over. A
// line that is not exactly one record (':' and hex digit pairs: as many bytes
// as its count makes, no fewer, no more) or fails its checksum, a record this
// reader does not understand (a type other than 0 to 5, an address record
// that is not the standard one, an end-of-file record with data), a data
// record over an address an earlier one wrote, a text without the
// end-of-file record and anything but blank lines after it end the reading
// with false, a critical log line and the reason, with the line's number, in
// the image's error text.
bool parseIntelHex(FirmwareImage& image, QByteArrayView text);

} // namespace firmware
