/*
 * Records a file's device and inode from `stat` and compares them with a later `stat` of a path.
 * The same comparison, run over the entries of /proc/self/fd, finds this process's descriptors on
 * the file. Both `openPath` and `isHeldOpen` are built on that walk.
 */
#include "project/FileIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// `stat` follows symbolic links, so a /proc/self/fd entry stats the file its descriptor holds.
bool statPath(const QByteArray& path, struct stat& info)
{
    return ::stat(path.constData(), &info) == 0;
}

} // namespace

FileIdentity FileIdentity::of(const QString& path)
{
    FileIdentity identity;
    struct stat info {};
    // When the `stat` fails, the identity stays unknown, with zero device and inode.
    if (statPath(QFile::encodeName(path), info)) {
        identity.m_device = info.st_dev;
        identity.m_inode = info.st_ino;
        identity.m_known = true;
    }
    return identity;
}

bool FileIdentity::isAt(const QString& path) const
{
    struct stat info {};
    // `m_known` is tested first, so an unknown identity never matches a file whose ids happen to
    // be zero.
    return m_known && statPath(QFile::encodeName(path), info) && info.st_dev == m_device && info.st_ino == m_inode;
}

void FileIdentity::forEachDescriptor(const std::function<bool(int descriptor, const QString& link)>& found) const
{
    if (!m_known)
        return;
    // Each entry links to the file its descriptor holds, renamed or not; a stat of it opens nothing.
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& entry : descriptors.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        const QString link = descriptors.filePath(entry);
        // Entry names are descriptor numbers, which `toInt` turns into the descriptor. The walk
        // stops as soon as `found` returns false.
        if (isAt(link) && !found(entry.toInt(), link))
            return;
    }
}

QString FileIdentity::openPath() const
{
    QString open;
    forEachDescriptor([&](int, const QString& link) {
        const QString path = QFileInfo(link).symLinkTarget();
        // A deleted file's link names the path it had; the path no longer names it.
        if (!path.isEmpty() && isAt(path))
            open = path;
        // Returning false once a path is found ends the walk at the first descriptor that names a
        // live path.
        return open.isEmpty();
    });
    return open;
}

bool FileIdentity::isHeldOpen(const std::function<bool(int descriptor)>& passedOver) const
{
    bool held = false;
    forEachDescriptor([&](int descriptor, const QString&) {
        // The first descriptor not passed over sets `held` and stops the walk. A passed-over one
        // leaves `held` false, so when only a hold's descriptor is open the result is false.
        held = !passedOver || !passedOver(descriptor);
        return !held;
    });
    return held;
}
