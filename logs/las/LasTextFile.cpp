#include "logs/las/LasTextFile.h"

#include "base/WholeFileWrite.h"

#include <QTextStream>

namespace las {

bool writeTextFile(const QString& fileName, const std::function<void(QTextStream&)>& write, QString* error)
{
    return writeWholeFile(
        fileName,
        [&write](QIODevice& file) {
            QTextStream stream(&file);
            write(stream);
            stream.flush();
            return stream.status() == QTextStream::Ok;
        },
        error, QIODevice::Text);
}

} // namespace las
