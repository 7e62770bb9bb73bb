#include "project/WriteAheadLog.h"

#include "project/SqlTransaction.h"
#include "project/WalCheckpointer.h"

#include <QFile>

#include <sqlite3.h>

#include <string>

namespace {

// 4 MiB of log, twice what wakes the checkpointer: the GUI thread copies the rest.
constexpr int kLogPagesBehind = 2 * WalCheckpointer::FramesToCopyAtOnce;
constexpr long long kLogBytesKept = 64LL * 1024 * 1024;
// SQLite copies the log after a commit that leaves this many pages in it, unless told otherwise.
constexpr int kSqliteAutocheckpointPages = 1000;

bool exec(sqlite3* connection, const std::string& sql)
{
    return sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The journal mode the pragma answers; empty when it fails.
std::string journalMode(sqlite3* connection, const char* pragma)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, pragma, -1, &statement, nullptr) != SQLITE_OK)
        return {};
    std::string mode;
    if (sqlite3_step(statement) == SQLITE_ROW)
        mode = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    if (sqlite3_finalize(statement) != SQLITE_OK)
        mode.clear();
    return mode;
}

} // namespace

std::unique_ptr<WriteAheadLog> WriteAheadLog::use(sqlite3* connection, const QString& fileName,
                                                  std::function<void()> lost)
{
    if (!connection)
        return nullptr;
    std::unique_ptr<WriteAheadLog> log(new WriteAheadLog(connection, fileName, std::move(lost)));
    if (!log->begin())
        return nullptr;
    return log;
}

WriteAheadLog::WriteAheadLog(sqlite3* connection, const QString& fileName, std::function<void()> lost)
    : m_connection(connection)
    , m_fileName(fileName)
    , m_onLost(std::move(lost))
{
}

WriteAheadLog::~WriteAheadLog()
{
    watchCommits(m_connection, {});
}

bool WriteAheadLog::begin()
{
    if (journalMode(m_connection, "PRAGMA journal_mode=WAL") != "wal")
        return false;
    m_logPath = QFile::decodeName(sqlite3_filename_wal(sqlite3_db_filename(m_connection, "main")));
    // The log would take a commit into a file deleted under it; the check refuses it.
    guardCommits(m_connection);
    // Every commit is on the disk before its rows are announced, as with the journal.
    exec(m_connection, "PRAGMA synchronous=FULL");
    // After a big import the log is cut back to this size.
    exec(m_connection, "PRAGMA journal_size_limit=" + std::to_string(kLogBytesKept));
    // The connection opens its log as it first reads: the file it opens is the one to
    // watch. One it cannot read (no room beside the file for the log's index) is none.
    if (!exec(m_connection, "PRAGMA schema_version"))
        return false;
    m_file = FileIdentity::of(m_fileName);
    m_log = FileIdentity::of(m_logPath);
    m_lost = false;
    watch();
    m_checkpointer = WalCheckpointer::start(m_fileName);
    if (m_checkpointer)
        sqlite3_wal_hook(m_connection, &WriteAheadLog::committed, this);
    return true;
}

// SQLite writes the log from its beginning again only once a copy took all of it,
// which the checkpointer's rounds never do while commits keep coming: a writer that
// saves without pause would grow the log until the disk is full. Past the bound the
// writer copies what is left right after its commit, while nothing is added, so that
// its next commit starts the log over; the checkpointer has copied most of it by then.
int WriteAheadLog::committed(void* self, sqlite3* connection, const char* database, int frames)
{
    static_cast<WriteAheadLog*>(self)->m_checkpointer->logGrew(frames);
    if (frames >= kLogPagesBehind)
        sqlite3_wal_checkpoint_v2(connection, database, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

// Copies the log into the file and removes it, then marks the file as one in the
// journal's format. Fails while a statement still reads, leaving the log for the last
// close to copy; fails after the copy when the file was renamed under the program.
bool WriteAheadLog::end()
{
    // SQLite's own copying after commits, in place of the hook that wakes the checkpointer.
    sqlite3_wal_autocheckpoint(m_connection, kSqliteAutocheckpointPages);
    m_checkpointer.reset();
    watchCommits(m_connection, {});
    return journalMode(m_connection, "PRAGMA journal_mode=DELETE") == "delete";
}

void WriteAheadLog::watch()
{
    watchCommits(m_connection, [this] { return allowsCommit(); });
}

// One stat a commit. The log's own writes never replace it: SQLite reuses the file
// for as long as the connection keeps the log.
bool WriteAheadLog::allowsCommit()
{
    if (m_log.isAt(m_logPath))
        return true;
    m_lost = true;
    if (m_onLost)
        m_onLost();
    return false;
}

QString WriteAheadLog::leave()
{
    return end() ? QString() : m_file.openPath();
}

bool WriteAheadLog::leaveClosed(const QString& fileName)
{
    sqlite3* connection = nullptr;
    const bool opened = sqlite3_open_v2(QFile::encodeName(fileName).constData(), &connection, SQLITE_OPEN_READWRITE,
                                        nullptr)
        == SQLITE_OK;
    const bool switched = opened && journalMode(connection, "PRAGMA journal_mode=DELETE") == "delete";
    sqlite3_close(connection);
    return switched;
}

bool WriteAheadLog::renew()
{
    // A file gone itself refuses every commit: a new log would lie beside nothing.
    if (!m_file.isAt(m_fileName))
        return false;
    if (!end() && journalMode(m_connection, "PRAGMA journal_mode") == "wal") {
        // Still the lost log: its commits stay refused, and the next one asks again.
        watch();
        return false;
    }
    return begin();
}
