#pragma once

#include <QString>

namespace las {

// A value of a data line: right-aligned in 16 characters, and always after at
// least one blank, so that a value of 16 characters or more never runs into the
// one before it and every reader splits the line back into the same columns.
QString dataField(const QString& value);

} // namespace las
