#pragma once

#include <QString>

// A claim on a SQLite file as SQLite's own locks see it, for replacing the file: taken
// only while no other program reads or writes it or keeps it open in the log's format
// (such a program holds a lock on it for as long as it has it open), nor holds it as
// its open project (ProjectFileHold, which outlasts SQLite's locks there), and, held,
// it keeps every program from beginning to read the file until the claim is released.
// A file this process holds open (through SQLite or not) is not claimed: it is held,
// and closing the claim's descriptor would release the locks SQLite holds on it here.
class SqliteFileClaim {
public:
    explicit SqliteFileClaim(const QString& fileName);
    ~SqliteFileClaim();
    SqliteFileClaim(const SqliteFileClaim&) = delete;
    SqliteFileClaim& operator=(const SqliteFileClaim&) = delete;

    // False while another program holds the file; true too where there is no file.
    bool isTaken() const { return m_taken; }

private:
    int m_descriptor = -1;
    bool m_taken = false;
};
