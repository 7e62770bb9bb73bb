#include "project/ProjectFileHold.h"

#include <QFile>

#include <cerrno>
#include <mutex>
#include <set>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The descriptors holds keep, asked for from any thread (a backup copies off the GUI
// thread). Never destroyed: the last hold goes with the project at the program's exit,
// after statics made later than its owner.
std::mutex& holdsMutex()
{
    static auto* mutex = new std::mutex;
    return *mutex;
}

std::set<int>& holdDescriptors()
{
    static auto* descriptors = new std::set<int>;
    return *descriptors;
}

struct flock holdRange(short type)
{
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = ProjectFileHold::FirstByte;
    range.l_len = ProjectFileHold::Bytes;
    return range;
}

// Locks owned by the descriptor, not by the process: no other descriptor's close drops
// them, and one of another descriptor of this process conflicts with them as another
// program's does.
bool lockRange(int descriptor, short type)
{
    struct flock range = holdRange(type);
    return ::fcntl(descriptor, F_OFD_SETLK, &range) == 0;
}

bool heldByAnother(int error)
{
    return error == EAGAIN || error == EACCES;
}

} // namespace

ProjectFileHold::ProjectFileHold(const QString& fileName)
    : m_file(FileIdentity::of(fileName))
{
    // A file this process has open already (a file SQLite holds here, its log or the
    // log's index) is not opened again: the close of this descriptor, on a failed lock
    // or with the hold, would drop every lock SQLite holds on it here.
    if (m_file.isHeldOpen(&ProjectFileHold::isHoldDescriptor))
        return;
    const QByteArray path = QFile::encodeName(fileName);
    // A file that may only be read (a read-only disk) is held as a reader holds it: only
    // one that writes is kept off, and nothing can write it anyway.
    short type = F_WRLCK;
    m_descriptor = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (m_descriptor == -1) {
        type = F_RDLCK;
        m_descriptor = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    }
    if (m_descriptor == -1)
        return;
    if (!lockRange(m_descriptor, type)) {
        m_heldElsewhere = heldByAnother(errno);
        ::close(m_descriptor);
        m_descriptor = -1;
        return;
    }
    const std::lock_guard lock(holdsMutex());
    holdDescriptors().insert(m_descriptor);
}

ProjectFileHold::~ProjectFileHold()
{
    if (m_descriptor == -1)
        return;
    {
        const std::lock_guard lock(holdsMutex());
        holdDescriptors().erase(m_descriptor);
    }
    ::close(m_descriptor);
}

bool ProjectFileHold::holds(const QString& path) const
{
    return m_descriptor != -1 && m_file.isAt(path);
}

bool ProjectFileHold::lockThrough(int descriptor)
{
    return lockRange(descriptor, F_WRLCK);
}

bool ProjectFileHold::isFreeThrough(int descriptor)
{
    struct flock range = holdRange(F_WRLCK);
    return ::fcntl(descriptor, F_OFD_GETLK, &range) == 0 && range.l_type == F_UNLCK;
}

bool ProjectFileHold::isHoldDescriptor(int descriptor)
{
    const std::lock_guard lock(holdsMutex());
    return holdDescriptors().count(descriptor) != 0;
}
