#include "base/WholeFileWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>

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
        written = written && file->flush();
    else
        written = written && static_cast<QSaveFile&>(*file).commit();
    if (!written && error)
        *error = file->errorString();
    return written;
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error, QIODevice::OpenMode mode)
{
    return writeWholeFile(
        path, [&bytes](QIODevice& device) { return device.write(bytes) == bytes.size(); }, error, mode);
}
