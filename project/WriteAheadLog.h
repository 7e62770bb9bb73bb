#pragma once

#include <QString>

#include <memory>

class WalCheckpointer;
struct sqlite3;

// The open project file's commits go to a log beside it instead of a rollback
// journal: one append and one flush a commit, where the journal is made,
// flushed, removed, and the file flushed between, each flush a wait a busy disk
// may stretch to a tenth of a second. The log is copied back into the file off
// the GUI thread, and the file is left in the journal's format when it closes,
// as older programs and plain copies of a closed file expect.
class WriteAheadLog {
public:
    // Null, and the journal kept, where the file cannot keep a log beside it.
    static std::unique_ptr<WriteAheadLog> use(sqlite3* connection, const QString& fileName);
    // Back to the journal before the connection closes. Not left to the destructor,
    // which may run after Qt closed the connection at the program's end.
    void leave();
    ~WriteAheadLog();
    WriteAheadLog(const WriteAheadLog&) = delete;
    WriteAheadLog& operator=(const WriteAheadLog&) = delete;

private:
    explicit WriteAheadLog(sqlite3* connection);

    sqlite3* m_connection;
    std::unique_ptr<WalCheckpointer> m_checkpointer;
};
