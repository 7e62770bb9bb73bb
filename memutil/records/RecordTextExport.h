#pragma once

#include "memutil/DownholeMemory.h"
#include "memutil/records/RecordTable.h"

#include <QString>

class QIODevice;

#include <string>

namespace memutil {

// Writes a file's records as the tab-separated text that velmora imports as
// a downhole memory file: the titles, then a line per row, every line ended
// by LF, UTF-8. A cell's TAB, CR or LF becomes a blank so that it cannot add
// a field or a line. False, with the reason in `error`, when the file cannot
// be decoded or written; a file that was there stays as it was then.
bool exportRecordsText(const DownholeMemory::Item& item, const QString& path, QString* error = nullptr);
// The same for records decoded already; a row shorter than the columns
// gives empty cells.
bool exportRecordsText(const DecodedRecords& decoded, const QString& path, QString* error = nullptr);
// The text alone, written to an open device.
bool writeRecordsText(const DecodedRecords& decoded, QIODevice& out);

// "<name>0001.txt" for a file's name as the tool gave it; a character that
// would leave the folder or that no file name should hold ("/", "\", NUL,
// control characters), and a name "." or "..", become "_".
QString exportFileName(const std::string& name);

} // namespace memutil
