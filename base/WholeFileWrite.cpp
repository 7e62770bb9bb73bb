#include "base/WholeFileWrite.h"

#include "base/IoErrorText.h"
#include "base/KeptFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

// QSaveFile::commit takes a write that the disk cut short (a full disk takes part
// of it) for done: the flush must say so first. The cut-short write itself names no
// reason; the attempt at the rest does ("No space left on device").
bool flushedWhole(QFileDevice& file)
{
    if (file.flush())
        return true;
    file.flush();
    return false;
}

namespace {

// A file the program keeps open is never written over: true, with the reason in *error, then.
bool refusedAsKept(const QString& path, QString* error)
{
    const QString refusal = KeptFiles::refusalToWrite(path);
    if (!refusal.isEmpty() && error)
        *error = refusal;
    return !refusal.isEmpty();
}

} // namespace

bool writeWholeFile(const QString& path, const std::function<bool(QFileDevice&)>& write, QString* error,
                    QIODevice::OpenMode mode)
{
    if (refusedAsKept(path, error))
        return false;
    const QFileInfo target(path);
    const bool special = target.exists() && !target.isFile();
    std::unique_ptr<QFileDevice> file;
    if (special)
        file = std::make_unique<QFile>(path);
    else
        file = std::make_unique<QSaveFile>(path);
    const bool opened = file->open(mode | QIODevice::WriteOnly);
    bool written = opened && write(*file);
    // A writer stopped by a write of the buffer that the disk cut short knows no
    // reason; the attempt at the rest names it.
    if (opened && !written)
        file->flush();
    if (special)
        written = written && flushedWhole(*file);
    else
        written = written && commitWhole(static_cast<QSaveFile&>(*file));
    if (!written && error)
        *error = ioErrorText(file->errorString());
    return written;
}

bool commitWhole(QSaveFile& file)
{
    return flushedWhole(file) && file.commit();
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error, QIODevice::OpenMode mode)
{
    return writeWholeFile(
        path, [&bytes](QFileDevice& file) { return WholeWrites(file).write(bytes) == bytes.size(); }, error, mode);
}

bool appendWhole(const QString& path, const QByteArray& bytes, QString* error)
{
    return appendWhole(path, [&bytes] { return bytes; }, error);
}

bool appendWhole(const QString& path, const std::function<QByteArray()>& makeBytes, QString* error)
{
    if (refusedAsKept(path, error))
        return false;
    // Unbuffered: bytes the disk did not take must not wait in a buffer for
    // the close, which would write them after the cut.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        if (error)
            *error = ioErrorText(file.errorString());
        return false;
    }
    const QByteArray bytes = makeBytes();
    const qint64 before = file.size();
    WholeWrites whole(file);
    if (whole.write(bytes) == bytes.size())
        return true;
    if (error)
        *error = whole.errorString();
    file.resize(before);
    return false;
}

WholeWrites::WholeWrites(QFileDevice& file) : m_file(file)
{
    open(QIODevice::WriteOnly);
}

qint64 WholeWrites::writeData(const char* data, qint64 size)
{
    for (qint64 done = 0; done < size && !m_failed;) {
        const qint64 written = m_file.write(data + done, size - done);
        if (written > 0) {
            done += written;
            continue;
        }
        // A flush of the file's buffer that the disk cut short names no reason either.
        m_file.flush();
        setErrorString(ioErrorText(m_file.errorString()));
        m_failed = true;
    }
    return m_failed ? -1 : size;
}

ScratchFile::ScratchFile(const QString& target) : m_target(target)
{
    if (refusedAsKept(target, &m_error))
        return;
    const QFileInfo info(target);
    // Hidden, and named after the target, so that a scratch left by a crash says whose it is.
    QTemporaryFile scratch(info.dir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".XXXXXX")));
    scratch.setAutoRemove(false);
    if (!scratch.open()) {
        m_error = ioErrorText(scratch.errorString());
        return;
    }
    m_path = scratch.fileName();
    // A temporary file is the owner's alone; the file it becomes is read as the old one was.
    const QFileDevice::Permissions readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                              | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    scratch.setPermissions(info.exists() ? info.permissions() : readable);
}

ScratchFile::~ScratchFile()
{
    if (!m_path.isEmpty())
        QFile::remove(m_path);
}

bool ScratchFile::replaceTarget(QString* error)
{
    // rename(2) replaces the target in one step; QFile::rename refuses an existing one.
    if (!m_path.isEmpty() && std::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(m_target).constData()) == 0) {
        m_path.clear();
        return true;
    }
    if (error)
        *error = m_path.isEmpty() ? m_error : ioErrorText(errno);
    return false;
}
