#include "project/ProjectFileCopy.h"

#include "base/IoErrorText.h"
#include "base/KeptFiles.h"
#include "project/MwdDatabase.h"
#include "project/SqliteStatement.h"

#include <QFile>

#include <sqlite3.h>

namespace {

// 4 MiB of the default page size: a few milliseconds a step.
constexpr int kPagesPerStep = 1024;
// Starts over a copy of the live file takes before it copies one moment of it instead.
constexpr int kRestartsAllowed = 3;
// How long the copy of one moment waits for another program's commit, as Qt's
// connections wait for one.
constexpr int kBusyTimeoutMs = 5000;

// Whether the connection reads the file through a log: readers and the writer then
// go on beside each other.
bool readsThroughLog(sqlite3* connection)
{
    sqlite3_stmt* statement = nullptr;
    bool log = false;
    if (sqlite3_prepare_v2(connection, "PRAGMA journal_mode", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        log = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal") == 0;
    sqlite3_finalize(statement);
    return log;
}

} // namespace

ProjectFileCopy::ProjectFileCopy(const QString& target) : m_targetPath(target)
{
    sqlite3* source = defaultConnectionHandle();
    if (!source) {
        fail(tr("no open project file"));
        return;
    }
    // A copy of a file that does not read whole would be kept as a whole one.
    if (const QString unreadable = MwdDatabase::instance()->unreadablePart(); !unreadable.isEmpty()) {
        fail(unreadable);
        return;
    }
    if (const QString kept = KeptFiles::refusalToWrite(target); !kept.isEmpty()) {
        fail(kept);
        return;
    }
    if (!openTarget())
        return;
    m_backup = sqlite3_backup_init(m_target, "main", source, "main");
    if (!m_backup)
        fail(QString::fromUtf8(sqlite3_errmsg(m_target)));
}

bool ProjectFileCopy::openTarget()
{
    if (sqlite3_open(m_targetPath.toUtf8().constData(), &m_target) != SQLITE_OK) {
        fail(QString::fromUtf8(sqlite3_errmsg(m_target)));
        return false;
    }
    // A scratch file: it needs no journal of its own, nor to wait for the disk at each step.
    sqlite3_exec(m_target, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;", nullptr, nullptr, nullptr);
    return true;
}

ProjectFileCopy::~ProjectFileCopy()
{
    sqlite3_backup_finish(m_backup);
    sqlite3_close(m_target);
    sqlite3_close(m_moment);
}

bool ProjectFileCopy::step()
{
    if (!m_backup || m_complete)
        return false;
    // Started over too often: from this step on, one moment of the file is copied.
    if (!m_moment && m_restarts >= kRestartsAllowed) {
        copyFromOneMoment();
        if (!m_backup)
            return false;
    }
    const int before = m_pagesDone;
    const int result = sqlite3_backup_step(m_backup, m_momentInOneStep ? -1 : kPagesPerStep);
    m_pageCount = sqlite3_backup_pagecount(m_backup);
    m_pagesDone = m_pageCount - sqlite3_backup_remaining(m_backup);
    if (result == SQLITE_DONE) {
        finish();
        return false;
    }
    // Busy or locked: the file is held elsewhere for a moment; the next step tries again.
    if (result != SQLITE_OK && result != SQLITE_BUSY && result != SQLITE_LOCKED) {
        fail(result, QString::fromUtf8(sqlite3_errstr(result)));
        return false;
    }
    // A step that got no further was started over by another program's write, or waited for it.
    if (!m_moment && m_pagesDone <= before)
        ++m_restarts;
    return true;
}

// A read transaction kept open on a connection of its own holds the file as it was:
// other writes go on beside it and no longer start the copy over.
void ProjectFileCopy::copyFromOneMoment()
{
    const char* file = sqlite3_db_filename(defaultConnectionHandle(), "main");
    sqlite3_backup_finish(m_backup);
    m_backup = nullptr;
    // Without a journal the copy given up keeps what it wrote: the next starts from nothing.
    sqlite3_close(m_target);
    m_target = nullptr;
    QFile target(m_targetPath);
    if (!target.resize(0)) {
        fail(ioErrorText(target.errorString()));
        return;
    }
    if (!openTarget())
        return;
    if (!file || sqlite3_open_v2(file, &m_moment, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        fail(QString::fromUtf8(m_moment ? sqlite3_errmsg(m_moment) : "no open project file"));
        return;
    }
    // A reader waits its turn while another program commits.
    sqlite3_busy_timeout(m_moment, kBusyTimeoutMs);
    if (sqlite3_exec(m_moment, "BEGIN; SELECT count(*) FROM sqlite_schema;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail(QString::fromUtf8(sqlite3_errmsg(m_moment)));
        return;
    }
    // Beside a rollback journal the read holds every writer off, this program's saves
    // included, which come from the thread that steps the copy and would wait in vain:
    // the moment is copied in one step.
    m_momentInOneStep = !readsThroughLog(m_moment);
    m_backup = sqlite3_backup_init(m_target, "main", m_moment, "main");
    if (!m_backup)
        fail(QString::fromUtf8(sqlite3_errmsg(m_target)));
}

// The pages came from a file open with a log beside it, and say so in its header;
// the copy is a closed file, in the journal's format.
void ProjectFileCopy::finish()
{
    sqlite3_backup_finish(m_backup);
    m_backup = nullptr;
    const int result = sqlite3_exec(m_target, "PRAGMA schema_version; PRAGMA journal_mode=DELETE;", nullptr, nullptr, nullptr);
    if (result != SQLITE_OK) {
        fail(result, QString::fromUtf8(sqlite3_errmsg(m_target)));
        return;
    }
    m_complete = true;
}

void ProjectFileCopy::fail(int result, const QString& text)
{
    // Only the copy is written: the room that lacks is on its disk.
    m_targetFull = (result & 0xff) == SQLITE_FULL;
    fail(text);
}

void ProjectFileCopy::fail(const QString& text)
{
    m_error = text;
    sqlite3_backup_finish(m_backup);
    m_backup = nullptr;
}
