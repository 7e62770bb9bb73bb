#pragma once

#include <QString>

// The report name as a folder and file name: trimmed, path separators and
// control characters replaced by "_". Empty when nothing usable is left (an
// empty name, or dots only, which would name this folder or the one above).
QString reportFileName(const QString& name);
