#pragma once

#include "project/FileIdentity.h"

#include <QString>

#include <functional>
#include <memory>

class WalCheckpointer;
struct sqlite3;

// The open project file's commits go to a log beside it instead of a rollback
// journal: one append and one flush a commit, where the journal is made,
// flushed, removed, and the file flushed between, each flush a wait a busy disk
// may stretch to a tenth of a second. The log is copied back into the file off
// the GUI thread, and the file is left in the journal's format when it closes,
// as older programs and plain copies of a closed file expect.
//
// The log is the file's only copy of its last commits until they are copied back:
// a commit into a log that is no longer the file beside the project (deleted or
// renamed under the program) would be found by no one, so it is refused, and
// `lost` is called to have the log renewed once no transaction is open.
class WriteAheadLog {
public:
    // Null where the file cannot keep a log beside it: the journal kept, or the file
    // switched to a log it cannot read, which the caller reads as a failure.
    static std::unique_ptr<WriteAheadLog> use(sqlite3* connection, const QString& fileName,
                                              std::function<void()> lost = {});
    // Back to the journal before the connection closes. Not left to the destructor,
    // which may run after Qt closed the connection at the program's end. When the
    // file stays in the log's format (renamed under the program, or a statement
    // still reading), the path it has now, for leaveClosed once the connection is
    // closed; empty when it was switched back or is gone.
    QString leave();
    // Switches a closed file still in the log's format back to the journal's.
    static bool leaveClosed(const QString& fileName);

    // The log's path while it is no longer the file beside the project; empty while it is.
    QString lostPath() const { return m_lost ? m_logPath : QString(); }
    // Copies what the lost log holds into the file and begins a new log beside it;
    // false, and still lost, when the connection cannot leave the log now.
    bool renew();

    ~WriteAheadLog();
    WriteAheadLog(const WriteAheadLog&) = delete;
    WriteAheadLog& operator=(const WriteAheadLog&) = delete;

private:
    WriteAheadLog(sqlite3* connection, const QString& fileName, std::function<void()> lost);
    bool begin();
    // True when the file is in the journal's format again.
    bool end();
    void watch();
    bool allowsCommit();
    // After each commit of the connection, with the frames the log holds.
    static int committed(void* self, sqlite3* connection, const char* database, int frames);

    sqlite3* m_connection;
    QString m_fileName;
    QString m_logPath;
    FileIdentity m_file;
    FileIdentity m_log;
    std::function<void()> m_onLost;
    bool m_lost = false;
    std::unique_ptr<WalCheckpointer> m_checkpointer;
};
