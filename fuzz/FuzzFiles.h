#pragma once

// Files the fuzz targets lay out for an input and read back.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdlib>

// The whole file; empty when there is none.
inline QByteArray fuzzFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file made of the bytes; a target that cannot lay out its input stops there.
inline void fuzzWriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}
