#pragma once

#include <QString>

#include <functional>

class QPdfWriter;

// Writes a PDF whole or not at all. The writer paints onto a scratch file beside
// the target; the target is replaced only when paint says it finished, every
// byte reached the disk and the file ends with the "%%EOF" of a finished PDF
// (a full disk cuts it short without a word from the writer). Otherwise false,
// the old file untouched, with the reason in *error when given.
bool writePdfFile(const QString& path, const std::function<bool(QPdfWriter&)>& paint, QString* error = nullptr);
