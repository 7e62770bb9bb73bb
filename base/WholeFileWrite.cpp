#include "base/WholeFileWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>

namespace {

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

} // namespace

bool writeWholeFile(const QString& path, const std::function<bool(QIODevice&)>& write, QString* error,
                    QIODevice::OpenMode mode)
{
    const QFileInfo target(path);
    const bool special = target.exists() && !target.isFile();
    std::unique_ptr<QFileDevice> file;
    if (special)
        file = std::make_unique<QFile>(path);
    else
        file = std::make_unique<QSaveFile>(path);
    bool written = file->open(mode | QIODevice::WriteOnly) && write(*file);
    if (special)
        written = written && flushedWhole(*file);
    else
        written = written && commitWhole(static_cast<QSaveFile&>(*file));
    if (!written && error)
        *error = file->errorString();
    return written;
}

bool commitWhole(QSaveFile& file)
{
    return flushedWhole(file) && file.commit();
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error, QIODevice::OpenMode mode)
{
    return writeWholeFile(
        path, [&bytes](QIODevice& device) { return device.write(bytes) == bytes.size(); }, error, mode);
}
