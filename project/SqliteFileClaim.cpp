#include "project/SqliteFileClaim.h"

#include "project/FileOutsideSqlite.h"
#include "project/ProjectFileHold.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The bytes SQLite locks in every file it opens, far past any page it writes: the pending
// and reserved bytes, then the range its readers share.
constexpr off_t kSqliteLockFirstByte = 0x40000000;
constexpr off_t kSqliteLockBytes = 2 + 510;

struct flock sqliteLockRange(short type)
{
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = kSqliteLockFirstByte;
    range.l_len = kSqliteLockBytes;
    return range;
}

// Whether anyone holds a lock there, read through a descriptor that cannot take one.
bool nobodyHolds(int descriptor)
{
    struct flock range = sqliteLockRange(F_WRLCK);
    return ::fcntl(descriptor, F_OFD_GETLK, &range) == 0 && range.l_type == F_UNLCK;
}

} // namespace

// Locks owned by the descriptor, not the process: one SQLite itself holds in this
// process conflicts with them as one of another program does.
SqliteFileClaim::SqliteFileClaim(const QString& fileName)
{
    // A file this process has open is held by it; and the claim's descriptor, closed,
    // would drop the locks SQLite holds on it here.
    if (isHeldByThisProcess(fileName))
        return;
    const QByteArray path = QFile::encodeName(fileName);
    m_descriptor = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (m_descriptor != -1) {
        struct flock range = sqliteLockRange(F_WRLCK);
        m_taken = ::fcntl(m_descriptor, F_OFD_SETLK, &range) == 0 && ProjectFileHold::lockThrough(m_descriptor);
        return;
    }
    // A file that cannot be written to can still tell whether someone holds it; no
    // file, or none this process may read, is held by none of its programs.
    m_descriptor = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    m_taken = m_descriptor == -1 || (nobodyHolds(m_descriptor) && ProjectFileHold::isFreeThrough(m_descriptor));
}

SqliteFileClaim::~SqliteFileClaim()
{
    if (m_descriptor != -1)
        ::close(m_descriptor);
}
