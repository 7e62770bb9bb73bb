#include "project/WriteAheadLog.h"

#include "project/SqlTransaction.h"
#include "project/WalCheckpointer.h"

#include <sqlite3.h>

#include <string>

namespace {

// 64 MiB of log: far more than the checkpointer lets build up between its rounds.
constexpr int kLogPagesBehind = 16384;
constexpr long long kLogBytesKept = 64LL * 1024 * 1024;

bool exec(sqlite3* connection, const std::string& sql)
{
    return sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool switchToLog(sqlite3* connection)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, "PRAGMA journal_mode=WAL", -1, &statement, nullptr) != SQLITE_OK)
        return false;
    const bool switched = sqlite3_step(statement) == SQLITE_ROW
        && sqlite3_stricmp(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal") == 0;
    sqlite3_finalize(statement);
    return switched;
}

} // namespace

std::unique_ptr<WriteAheadLog> WriteAheadLog::use(sqlite3* connection, const QString& fileName)
{
    if (!connection || !switchToLog(connection))
        return nullptr;
    std::unique_ptr<WriteAheadLog> log(new WriteAheadLog(connection));
    // The log would take a commit into a file deleted under it; the check refuses it.
    guardCommits(connection);
    // Every commit is on the disk before its rows are announced, as with the journal.
    exec(connection, "PRAGMA synchronous=FULL");
    // After a big import the log is cut back to this size.
    exec(connection, "PRAGMA journal_size_limit=" + std::to_string(kLogBytesKept));
    log->m_checkpointer = WalCheckpointer::start(fileName);
    // The GUI thread copies the log itself only when the checkpointer has fallen far behind.
    if (log->m_checkpointer)
        exec(connection, "PRAGMA wal_autocheckpoint=" + std::to_string(kLogPagesBehind));
    return log;
}

WriteAheadLog::WriteAheadLog(sqlite3* connection) : m_connection(connection)
{
}

WriteAheadLog::~WriteAheadLog() = default;

void WriteAheadLog::leave()
{
    m_checkpointer.reset();
    // Fails, and leaves the log for the last close to copy, while a statement still reads.
    exec(m_connection, "PRAGMA journal_mode=DELETE");
}
