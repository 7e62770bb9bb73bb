#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>

namespace testsupport {

// A real filesystem of `bytes` mounted as a tmpfs over `folder`, in a mount
// namespace of the calling thread's own, so that nothing outside the test sees
// it and it goes away with the process. A disk that fills up for real: clean-ups
// that need space themselves fail as they would on the rig's PC. mounted() is
// false (with the reason in error()) where the process may not mount, e.g. when
// not root or without CAP_SYS_ADMIN: such tests QSKIP, ctest reports them
// skipped, and CI fails on it (a test whose source names this class carries
// the ctest label fulldisk, see velmora_test()).
class SmallFilesystem {
public:
    SmallFilesystem(const QString& folder, qint64 bytes)
        : m_folder(folder)
    {
        QDir().mkpath(folder);
        if (unshare(CLONE_NEWNS) != 0) {
            m_error = QStringLiteral("unshare: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        // Private first, so that the mount below does not reach the host's tree.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            m_error = QStringLiteral("mount --make-rprivate: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(bytes);
        if (mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) != 0) {
            m_error = QStringLiteral("mount tmpfs: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_mounted = true;
    }
    ~SmallFilesystem()
    {
        if (m_mounted)
            umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;

    bool mounted() const { return m_mounted; }
    QString error() const { return m_error; }
    QString filePath(const QString& name) const { return QDir(m_folder).filePath(name); }

    // Fills what is left with a file of its own, leaving `keepFree` bytes; free() takes it away.
    void fill(qint64 keepFree = 0)
    {
        QFile filler(filePath(fillerName()));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        const QByteArray block(4096, '\0');
        while (available() > keepFree + block.size() && filler.write(block) == block.size())
            filler.flush();
        const qint64 rest = available() - keepFree;
        if (rest > 0)
            filler.write(block.left(int(rest)));
        filler.close();
    }
    void free() { QFile::remove(filePath(fillerName())); }
    // Nothing can be made or changed in it any more, as on a read-only medium (root included).
    bool makeReadOnly()
    {
        return m_mounted
            && mount(nullptr, QFile::encodeName(m_folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    qint64 available() const
    {
        QStorageInfo info(m_folder);
        info.refresh();
        return info.bytesAvailable();
    }

private:
    static QString fillerName() { return QStringLiteral(".filler"); }

    QString m_folder;
    QString m_error;
    bool m_mounted = false;
};

} // namespace testsupport
