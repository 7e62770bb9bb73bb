/*
 * Opens and reads files the operator names, checking them twice: once on the path's status before
 * any open, and again on the opened descriptor, so that something swapped in between is still
 * judged by its kind and size. Every refusal goes through refused(), which fills the optional
 * error text and yields false, so each early return is one line. A path starting with a colon
 * takes a separate QFile route where only the size bound is checked. read() builds on open() and
 * keeps counting while it reads, because a file can outgrow the size checked at open.
 */
#include "base/OperatorFile.h"

#include "base/IoErrorText.h"
#include "base/KeptFiles.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool refused(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

// Why a file of this status is not read; empty for a regular file.
QString kindRefusal(const struct stat& status)
{
    if (S_ISREG(status.st_mode))
        return {};
    if (S_ISDIR(status.st_mode))
        return OperatorFile::tr("It is a folder, not a file.");
    if (S_ISFIFO(status.st_mode))
        return OperatorFile::tr("It is a named pipe, not a regular file.");
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return OperatorFile::tr("It is a device, not a regular file.");
    if (S_ISSOCK(status.st_mode))
        return OperatorFile::tr("It is a socket, not a regular file.");
    return OperatorFile::tr("It is not a regular file.");
}

QString tooLarge(qint64 maxBytes)
{
    return OperatorFile::tr("The file is larger than %1.").arg(OperatorFile::sizeText(maxBytes));
}

bool openResource(QFile& file, const QString& path, qint64 maxBytes, QString* error)
{
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(error, ioErrorText(file.errorString()));
    // For a resource the size is known only after the open, so the file is closed again when it is
    // too large.
    if (file.size() > maxBytes) {
        file.close();
        return refused(error, tooLarge(maxBytes));
    }
    return true;
}

} // namespace

bool OperatorFile::open(QFile& file, const QString& path, qint64 maxBytes, QString* error)
{
    // Said as QFile says it, in the operator's language.
    if (path.isEmpty())
        return refused(error, ioErrorText(QStringLiteral("No file name specified")));
    // One of the program's own resources (a preset, a sample): no device, no file of the project.
    if (path.startsWith(u':'))
        return openResource(file, path, maxBytes, error);
    if (const QString kept = KeptFiles::refusalToRead(path); !kept.isEmpty())
        return refused(error, kept);
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    // stat follows a symbolic link, so a link is judged by the file it points to.
    if (::stat(name.constData(), &status) != 0)
        return refused(error, ioErrorText(errno));
    if (const QString kind = kindRefusal(status); !kind.isEmpty())
        return refused(error, kind);
    if (status.st_size > maxBytes)
        return refused(error, tooLarge(maxBytes));
    // Without waiting: a pipe put in its place since the status opens at once, and is refused below.
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return refused(error, ioErrorText(errno));
    // Until QFile takes the descriptor it belongs to this function, so each refusal from here on
    // closes it first.
    const auto closed = [descriptor](QString* error, const QString& reason) {
        ::close(descriptor);
        return refused(error, reason);
    };
    // Checks again on what was really opened, since the path may name something other than it did
    // at stat.
    if (::fstat(descriptor, &status) != 0)
        return closed(error, ioErrorText(errno));
    if (const QString kind = kindRefusal(status); !kind.isEmpty())
        return closed(error, kind);
    if (status.st_size > maxBytes)
        return closed(error, tooLarge(maxBytes));
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    // With AutoCloseHandle the QFile closes the descriptor itself once this open succeeds. Reads
    // now wait normally, because the non-blocking flag has just been cleared.
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return closed(error, ioErrorText(file.errorString()));
    return true;
}

std::optional<QByteArray> OperatorFile::read(const QString& path, qint64 maxBytes, QString* error)
{
    QFile file;
    if (!open(file, path, maxBytes, error))
        return std::nullopt;
    // Read to its end, which a file that grows meanwhile puts past its size, and never past the bound.
    constexpr qint64 ChunkBytes = qint64(1) << 20;
    QByteArray bytes;
    bytes.reserve(qsizetype(file.size()));
    // Asks for at most one byte past the bound. With maxBytes at 3 MiB and a file grown to 5 MiB,
    // three chunks of 1 MiB and then one byte are read. The size is then 3 MiB + 1, and the file
    // is refused without reading the rest.
    while (bytes.size() <= maxBytes) {
        const QByteArray chunk = file.read(std::min(ChunkBytes, maxBytes + 1 - bytes.size()));
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    // An empty chunk ends the loop both at the end of the file and on a failed read, so the error
    // state tells the two apart.
    if (file.error() != QFileDevice::NoError) {
        refused(error, ioErrorText(file.errorString()));
        return std::nullopt;
    }
    if (bytes.size() > maxBytes) {
        refused(error, tooLarge(maxBytes));
        return std::nullopt;
    }
    return bytes;
}

// Picks the largest unit that divides the count exactly: 4194304 gives "4 MiB", 1536 gives "1536
// bytes", and 0 gives "0 bytes".
QString OperatorFile::sizeText(qint64 bytes)
{
    constexpr qint64 KiB = 1024;
    if (bytes >= KiB * KiB * KiB && bytes % (KiB * KiB * KiB) == 0)
        return tr("%1 GiB").arg(bytes / (KiB * KiB * KiB));
    if (bytes >= KiB * KiB && bytes % (KiB * KiB) == 0)
        return tr("%1 MiB").arg(bytes / (KiB * KiB));
    if (bytes >= KiB && bytes % KiB == 0)
        return tr("%1 KiB").arg(bytes / KiB);
    return tr("%1 bytes").arg(bytes);
}
