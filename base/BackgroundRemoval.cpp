#include "base/BackgroundRemoval.h"

#include <QFile>

#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

bool removeFileInBackground(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // The open handle keeps the content alive past the name: the space is
    // freed when the last handle closes, and that close is the slow part.
    const int held = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (::unlink(name.constData()) != 0 && errno != ENOENT) {
        if (held >= 0)
            ::close(held);
        return false;
    }
    if (held >= 0)
        std::thread([held] { ::close(held); }).detach();
    return true;
}
