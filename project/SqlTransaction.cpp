#include "project/SqlTransaction.h"

#include "project/SqliteStatement.h"

#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// What a closed savepoint still owes SQLite: savepoints form a stack there, so one
// closed while another begun after it is open is released or undone once that one closes.
enum class Pending { None, Release, Undo, Nothing };

struct Level {
    std::uint64_t serial = 0;
    Pending pending = Pending::None; // None: still open
    // Its savepoint went with the rollback of one begun before it: its writes are gone.
    bool cancelled = false;
    // Announcements of saves inside it, passed down as it is released.
    std::vector<std::function<void()>> durable;
};

struct ThreadTransactions {
    std::vector<Level> levels; // the outermost transaction first
    std::uint64_t lastSerial = 0;
    int openObjects = 0;
    bool committing = false; // the outermost's own COMMIT
};

ThreadTransactions& transactions()
{
    static thread_local ThreadTransactions state;
    return state;
}

std::vector<Level>::iterator levelOf(ThreadTransactions& state, std::uint64_t serial)
{
    return std::find_if(state.levels.begin(), state.levels.end(),
                        [serial](const Level& level) { return level.serial == serial; });
}

// The further check of the connection that set it.
struct CommitWatch {
    sqlite3* connection = nullptr;
    std::function<bool()> allows;
};

CommitWatch& commitWatch()
{
    static thread_local CommitWatch watch;
    return watch;
}

QString savepointName(std::uint64_t serial)
{
    return QStringLiteral("velmora_%1").arg(serial);
}

// SQLite asks on every commit of the connection. While a SqlTransaction is open only
// the outermost's COMMIT is one: any other is a write SQLite runs on its own after it
// ended the transaction (a full disk), and it is turned into a rollback. So is a commit
// to a file deleted or renamed under the connection: SQLite refuses that itself with a
// rollback journal, but a write-ahead log would take it beside the old name and lose it.
// The log itself is watched in the same way (see watchCommits).
int refuseCommit(void* connection)
{
    const ThreadTransactions& state = transactions();
    if (state.openObjects > 0 && !state.committing)
        return 1;
    const CommitWatch& watch = commitWatch();
    if (watch.connection == connection && watch.allows && !watch.allows())
        return 1;
    int moved = 0;
    sqlite3_file_control(static_cast<sqlite3*>(connection), "main", SQLITE_FCNTL_HAS_MOVED, &moved);
    return moved;
}

bool run(const QSqlDatabase& db, const QString& sql, QString& error)
{
    QSqlQuery query(db);
    if (query.exec(sql))
        return true;
    error = query.lastError().text();
    return false;
}

const QString kLost = QStringLiteral("SQLite rolled the transaction back after a failure; none of its writes are in "
                                     "the file");

} // namespace

void guardCommits(sqlite3* connection)
{
    if (connection)
        sqlite3_commit_hook(connection, refuseCommit, connection);
}

void watchCommits(sqlite3* connection, std::function<bool()> allows)
{
    CommitWatch& watch = commitWatch();
    if (allows)
        watch = {connection, std::move(allows)};
    else if (watch.connection == connection)
        watch = {};
}

SqlTransaction::SqlTransaction() : m_db(QSqlDatabase::database()), m_nested(!transactions().levels.empty())
{
    m_open = begin();
    if (m_open)
        ++transactions().openObjects;
}

bool SqlTransaction::begin()
{
    if (!m_db.isValid())
        return false;
    ThreadTransactions& state = transactions();
    m_serial = ++state.lastSerial;
    if (!m_nested) {
        if (!m_db.transaction())
            return false;
        guardCommits(defaultConnectionHandle());
        state.levels.emplace_back().serial = m_serial;
        return true;
    }
    // The enclosing transaction may be gone already (SQLite rolls back by itself on a full disk).
    if (!defaultConnectionInTransaction()) {
        m_error = QStringLiteral("the enclosing transaction was rolled back");
        return false;
    }
    const bool undone = std::any_of(state.levels.begin(), state.levels.end(), [](const Level& level) {
        return level.cancelled || level.pending == Pending::Undo;
    });
    if (undone) {
        m_error = QStringLiteral("an enclosing savepoint was rolled back");
        return false;
    }
    if (!run(m_db, QStringLiteral("SAVEPOINT ") + savepointName(m_serial), m_error))
        return false;
    state.levels.emplace_back().serial = m_serial;
    return true;
}

bool SqlTransaction::commit()
{
    if (!m_open)
        return false;
    ThreadTransactions& state = transactions();
    const auto level = levelOf(state, m_serial);
    if (level == state.levels.end()) {
        m_error = QStringLiteral("the enclosing transaction ended before it");
        close();
        return false;
    }
    if (!defaultConnectionInTransaction() || level->cancelled) {
        m_error = level->cancelled ? QStringLiteral("an enclosing savepoint was rolled back, its writes with it") : kLost;
        rollback();
        return false;
    }
    if (m_nested) {
        level->pending = Pending::Release;
        close();
        return unwind();
    }
    if (state.levels.size() > 1) {
        m_error = QStringLiteral("savepoints inside it are still open");
        return false;
    }
    state.committing = true;
    const bool committed = m_db.commit();
    state.committing = false;
    if (!committed)
        return false; // still open: the rollback undoes it
    std::vector<std::function<void()>> durable = std::move(level->durable);
    state.levels.clear();
    close();
    for (const std::function<void()>& announce : durable)
        announce();
    return true;
}

// SQLite may already have rolled back by itself (a full disk): then there is nothing left to undo.
void SqlTransaction::rollback()
{
    if (!m_open)
        return;
    ThreadTransactions& state = transactions();
    const auto level = levelOf(state, m_serial);
    const bool live = defaultConnectionInTransaction();
    if (level == state.levels.end()) {
        close();
    } else if (!m_nested) {
        if (live)
            m_db.rollback();
        state.levels.clear();
        close();
    } else {
        level->pending = Pending::Nothing;
        // Rolled back to, the savepoint stays until those begun after it close: what they
        // still write is undone with it, instead of landing in the enclosing transaction.
        if (live && !level->cancelled && run(m_db, QStringLiteral("ROLLBACK TO ") + savepointName(m_serial), m_error)) {
            level->pending = Pending::Undo;
            for (auto later = level + 1; later != state.levels.end(); ++later)
                later->cancelled = true;
        }
        close();
        unwind();
    }
}

bool SqlTransaction::unwind()
{
    ThreadTransactions& state = transactions();
    bool released = true;
    while (state.levels.size() > 1 && state.levels.back().pending != Pending::None) {
        Level level = std::move(state.levels.back());
        state.levels.pop_back();
        const QString name = savepointName(level.serial);
        if (level.pending == Pending::Release && run(m_db, QStringLiteral("RELEASE ") + name, m_error)) {
            std::vector<std::function<void()>>& below = state.levels.back().durable;
            below.insert(below.end(), level.durable.begin(), level.durable.end());
        } else if (level.pending == Pending::Release) {
            released = false;
        } else if (level.pending == Pending::Undo && run(m_db, QStringLiteral("ROLLBACK TO ") + name, m_error)) {
            run(m_db, QStringLiteral("RELEASE ") + name, m_error);
        }
    }
    return released;
}

QString SqlTransaction::errorText() const
{
    return m_error.isEmpty() ? m_db.lastError().text() : m_error;
}

void SqlTransaction::whenDurable(std::function<void()> announce)
{
    ThreadTransactions& state = transactions();
    if (state.levels.empty())
        announce();
    else
        state.levels.back().durable.push_back(std::move(announce));
}

void SqlTransaction::close()
{
    if (m_open)
        --transactions().openObjects;
    m_open = false;
}
