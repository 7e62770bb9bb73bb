#pragma once

#include <QString>

#include <functional>

class QTextStream;

namespace las {

// Replaces the file with the text that write puts into a stream on it. False,
// with the system's reason in *error when given, when the file cannot be opened
// or any of the text did not reach it (a full disk).
bool writeTextFile(const QString& fileName, const std::function<void(QTextStream&)>& write, QString* error = nullptr);

} // namespace las
