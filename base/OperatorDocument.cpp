/*
 * Reads a file the operator named in one piece. Its type and size are checked from its status
 * before it is opened. The read takes at most one byte past the limit, so a file that grew
 * meanwhile is still refused.
 */
#include "base/OperatorDocument.h"

#include "base/IoErrorText.h"

#include <QFile>
#include <QFileInfo>

namespace {

std::optional<QByteArray> refused(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> OperatorDocument::read(const QString& path, qint64 maxBytes, QString* error)
{
    const QString tooLarge = tr("The file is larger than %1 MiB.").arg(maxBytes >> 20);
    const QFileInfo info(path);
    // A path that does not exist passes here and fails at open with the system's reason.
    if (info.exists() && !info.isFile())
        return refused(error, tr("It is not a regular file."));
    if (info.size() > maxBytes)
        return refused(error, tooLarge);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(error, ioErrorText(file.errorString()));
    // Asking for maxBytes + 1 bytes is what shows a file that outgrew the limit after the size
    // check.
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return refused(error, ioErrorText(file.errorString()));
    if (bytes.size() > maxBytes)
        return refused(error, tooLarge);
    return bytes;
}
