#include "project/ProjectFileCopy.h"

#include "project/SqliteStatement.h"

#include <sqlite3.h>

namespace {

// 4 MiB of the default page size: a few milliseconds a step.
constexpr int kPagesPerStep = 1024;

} // namespace

ProjectFileCopy::ProjectFileCopy(const QString& target)
{
    sqlite3* source = defaultConnectionHandle();
    if (!source) {
        fail(tr("no open project file"));
        return;
    }
    if (sqlite3_open(target.toUtf8().constData(), &m_target) != SQLITE_OK) {
        fail(QString::fromUtf8(sqlite3_errmsg(m_target)));
        return;
    }
    // A scratch file: it needs no journal of its own, nor to wait for the disk at each step.
    sqlite3_exec(m_target, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;", nullptr, nullptr, nullptr);
    m_backup = sqlite3_backup_init(m_target, "main", source, "main");
    if (!m_backup)
        fail(QString::fromUtf8(sqlite3_errmsg(m_target)));
}

ProjectFileCopy::~ProjectFileCopy()
{
    sqlite3_backup_finish(m_backup);
    sqlite3_close(m_target);
}

bool ProjectFileCopy::step()
{
    if (!m_backup || m_complete)
        return false;
    const int result = sqlite3_backup_step(m_backup, kPagesPerStep);
    m_pageCount = sqlite3_backup_pagecount(m_backup);
    m_pagesDone = m_pageCount - sqlite3_backup_remaining(m_backup);
    if (result == SQLITE_DONE) {
        finish();
        return false;
    }
    // Busy or locked: the file is held elsewhere for a moment; the next step tries again.
    if (result == SQLITE_OK || result == SQLITE_BUSY || result == SQLITE_LOCKED)
        return true;
    fail(QString::fromUtf8(sqlite3_errstr(result)));
    return false;
}

// The pages came from a file open with a log beside it, and say so in its header;
// the copy is a closed file, in the journal's format.
void ProjectFileCopy::finish()
{
    sqlite3_backup_finish(m_backup);
    m_backup = nullptr;
    if (sqlite3_exec(m_target, "PRAGMA schema_version; PRAGMA journal_mode=DELETE;", nullptr, nullptr, nullptr)
        != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_target));
        return;
    }
    m_complete = true;
}

void ProjectFileCopy::fail(const QString& text)
{
    m_error = text;
    sqlite3_backup_finish(m_backup);
    m_backup = nullptr;
}
