#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>

class QSaveFile;

// Writes a file whole or not at all: through QSaveFile, so that a write that
// fails (a full disk) leaves an earlier file byte for byte as it was. A device
// or pipe is written straight, since the rename would replace it by a plain file.
// write fills the opened device and says whether it could. False, with the
// system's reason in *error when given, when anything failed.
bool writeWholeFile(const QString& path, const std::function<bool(QIODevice&)>& write, QString* error = nullptr,
                    QIODevice::OpenMode mode = QIODevice::WriteOnly);
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                    QIODevice::OpenMode mode = QIODevice::WriteOnly);
// Puts what was written to the file in place; false, the old file kept, when
// any of it did not reach the disk (QSaveFile::commit alone takes a write the
// disk cut short for done).
bool commitWhole(QSaveFile& file);
