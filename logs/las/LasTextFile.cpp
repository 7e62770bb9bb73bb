#include "logs/las/LasTextFile.h"

#include "base/WholeFileWrite.h"

#include <QFileDevice>
#include <QTextStream>

namespace las {

bool writeTextFile(const QString& fileName, const std::function<void(QTextStream&)>& write, QString* error)
{
    return writeWholeFile(
        fileName,
        [&write](QFileDevice& file) {
            // The stream takes a write the disk cut short for done and forgets why.
            WholeWrites whole(file);
            QTextStream stream(&whole);
            write(stream);
            stream.flush();
            return stream.status() == QTextStream::Ok && !whole.failed();
        },
        error, QIODevice::Text);
}

} // namespace las
