#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <optional>

class QFile;

// A file the operator names (picked in a file dialog, given on the command line,
// a recent file, a file association), opened for reading by one rule:
// - none of the files the open project keeps (KeptFiles): a descriptor of one of
//   them closed again drops the locks SQLite holds on it, so it is not opened;
// - only a regular file: a pipe, a device, a socket or a folder is refused by its
//   kind from its status, before any open, so that none can block the program or
//   feed it without end; the open itself does not wait (a pipe put there meanwhile
//   is refused as well);
// - of at most maxBytes, the bound of what its reader reads, checked before it is
//   read (and while a whole read runs, for a file that grows meanwhile).
// Each refusal says why in the operator's words. A path of the program's own
// resources (a name that begins with a colon) is read as Qt reads it, its size
// bound alone checked.
class OperatorFile {
    Q_DECLARE_TR_FUNCTIONS(OperatorFile)
public:
    // Opens the file at `path` for reading into `file` (not open yet), by the
    // descriptor the checks were made on: `file` tells no name then. False, with
    // the reason in *error when given, when it is refused or does not open.
    static bool open(QFile& file, const QString& path, qint64 maxBytes, QString* error = nullptr);
    // The bytes, or nothing with the reason in *error when given.
    static std::optional<QByteArray> read(const QString& path, qint64 maxBytes, QString* error = nullptr);
    // "4 MiB", "64 KiB", "1 GiB": a bound as the refusals name it.
    static QString sizeText(qint64 bytes);
};
