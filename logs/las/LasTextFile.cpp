#include "logs/las/LasTextFile.h"

#include <QFile>
#include <QTextStream>

namespace las {

bool writeTextFile(const QString& fileName, const std::function<void(QTextStream&)>& write)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    write(stream);
    stream.flush();
    // The stream and the file's buffer both hide write errors until flushed.
    const bool written = stream.status() == QTextStream::Ok && file.flush() && file.error() == QFileDevice::NoError;
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

} // namespace las
