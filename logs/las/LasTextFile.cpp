#include "logs/las/LasTextFile.h"

#include "base/WholeFileWrite.h"

#include <QTextStream>

namespace las {

bool writeTextFile(const QString& fileName, const std::function<void(QTextStream&)>& write)
{
    return writeWholeFile(
        fileName,
        [&write](QIODevice& file) {
            QTextStream stream(&file);
            write(stream);
            stream.flush();
            return stream.status() == QTextStream::Ok;
        },
        nullptr, QIODevice::Text);
}

} // namespace las
