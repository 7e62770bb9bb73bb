#pragma once

#include "platform/tabulix/Tabulix.h"

#include <QString>
#include <QStringList>

namespace tabulix {

// Writes the table as an .xlsx workbook into filePath, whole or not at all: an
// existing file stays as it was when anything fails. False, with the reason in
// *error when given, when it cannot.
bool writeWorkbook(const Tabulix::Table& table, const QString& filePath, QString* error = nullptr);

// The plain text lines of a rich-text header: one per "<br>", tags dropped,
// entities decoded, blanks at the ends trimmed; empty lines kept.
QStringList headerLines(const QString& richText);

// A name Excel accepts for a sheet: without []:*?/\, at most 31 UTF-16 units
// (a character outside the first plane is never cut in two), not empty.
QString sheetName(const QString& title);

} // namespace tabulix
