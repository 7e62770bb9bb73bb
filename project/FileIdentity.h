#pragma once

#include <QString>

#include <functional>

#include <sys/types.h>

// Which file a path named when it was taken: its device and inode, which stay with the
// file when it is renamed and go when it is deleted, where its path does the opposite.
class FileIdentity {
public:
    FileIdentity() = default;
    // The file at the path now; none when there is no such file.
    static FileIdentity of(const QString& path);

    bool isKnown() const { return m_known; }
    // True while the path still names this file: one stat, cheap enough for every commit.
    bool isAt(const QString& path) const;
    // Where the file is now while this process holds it open: found among the process's
    // open files, so it follows a rename. Empty when it is not held open or was deleted.
    QString openPath() const;
    // True while a descriptor of this process holds the file, under any name; one that
    // `passedOver` names is not counted.
    bool isHeldOpen(const std::function<bool(int descriptor)>& passedOver = {}) const;

private:
    // Each descriptor of this process that holds the file, with its path, until `found` says stop.
    void forEachDescriptor(const std::function<bool(int descriptor, const QString& link)>& found) const;

    dev_t m_device = 0;
    ino_t m_inode = 0;
    bool m_known = false;
};
