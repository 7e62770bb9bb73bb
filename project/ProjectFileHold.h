#pragma once

#include "project/FileIdentity.h"

#include <QString>

#include <sys/types.h>

// The open project file held by a lock no other descriptor's close can drop. SQLite's
// own locks belong to the process: closing any descriptor of the file in it (Qt reading
// a listed file's type, a library reading a file by name) drops them all, and SQLite
// goes on as if it held them. This lock belongs to a descriptor of its own, kept open
// for it alone, and goes only with the hold. Another program sees it as any lock
// (F_GETLK); every claim of this program on a file (opening, New, SqliteFileClaim)
// looks for it besides SQLite's.
class ProjectFileHold {
public:
    // A byte past the page SQLite keeps free around its lock bytes (0x40000000 on, the
    // pending and reserved bytes and 510 shared ones) at its largest page size, 64 KiB:
    // SQLite never locks it, nor reads or writes there. A log's index locks bytes of
    // its own file, not of this one.
    static constexpr off_t FirstByte = 0x40000000 + 0x10000;
    static constexpr off_t Bytes = 1;

    // Holds the file at the path, unless another program does: isHeldElsewhere() then.
    // A file that cannot be opened, or a disk that takes no such lock, is not held; nor is
    // one a descriptor of this process has open besides a hold's, which is left unopened.
    explicit ProjectFileHold(const QString& fileName);
    ~ProjectFileHold();
    ProjectFileHold(const ProjectFileHold&) = delete;
    ProjectFileHold& operator=(const ProjectFileHold&) = delete;

    bool isHeldElsewhere() const { return m_heldElsewhere; }
    // True while this holds the file the path names now.
    bool holds(const QString& path) const;

    // Through a descriptor of a claim: locks the hold's bytes for it as a writer does;
    // false while another holds them.
    static bool lockThrough(int descriptor);
    // Whether nobody holds the file, seen through a descriptor that may not lock it.
    static bool isFreeThrough(int descriptor);
    // True for the descriptor of a hold of this process: it reads and writes nothing,
    // and nothing SQLite holds goes when another descriptor of its file closes.
    static bool isHoldDescriptor(int descriptor);

private:
    int m_descriptor = -1;
    FileIdentity m_file;
    bool m_heldElsewhere = false;
};
