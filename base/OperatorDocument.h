#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <optional>

// A document the operator names (a command-line argument, a recent file, a
// file association) read whole. Only a regular file is opened: a device
// (/dev/zero) or a pipe is refused from its status, before any open, so that
// none can block the program or feed it without end; and only up to maxBytes,
// checked before the read and during it (a file that grows meanwhile).
class OperatorDocument {
    Q_DECLARE_TR_FUNCTIONS(OperatorDocument)
public:
    // The bytes, or nothing with the reason in *error when given.
    static std::optional<QByteArray> read(const QString& path, qint64 maxBytes, QString* error = nullptr);
};
