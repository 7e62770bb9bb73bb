#pragma once

#include <QSqlDatabase>
#include <QString>

#include <cstdint>
#include <functional>

struct sqlite3;

// Puts the connection's commit check in place: a commit SQLite would make on its own
// while a SqlTransaction is open, or into a file deleted or renamed under the
// connection, is turned into a rollback. Every SqlTransaction puts it in place too.
void guardCommits(sqlite3* connection);
// Adds a check every commit of the guarded connection must pass too, one at a time:
// a commit it answers false is refused. An empty one takes it away.
void watchCommits(sqlite3* connection, std::function<bool()> allows);

// A transaction on the default connection that rolls back unless committed,
// so that no failed save leaves it open for the next one. Begun while another
// SqlTransaction of this thread is open, it is a savepoint of its own name inside
// that one: its commit leaves its writes to the outermost commit, its rollback
// undoes only its own (and those of savepoints begun after it and still open,
// whose commit then fails), so that several saves can be one write. A transaction
// begun otherwise (a BEGIN left open on the connection) still refuses it.
//
// SQLite ends the whole transaction by itself on some failures (a full disk). From
// then on every SqlTransaction of the thread fails to commit, and a write made while
// one is still open is refused instead of being committed on its own.
class SqlTransaction {
public:
    SqlTransaction();
    ~SqlTransaction() { rollback(); }
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    bool isOpen() const { return m_open; }
    bool isNested() const { return m_nested; }
    bool commit();
    void rollback();
    QString errorText() const;

    // Runs `announce` once the writes this thread made so far are in the file: at
    // once when no transaction is open, else when the outermost one commits; never
    // when it rolls back. A save announces itself through here, so that what an
    // enclosing rollback takes back was never said to be saved.
    static void whenDurable(std::function<void()> announce);

private:
    bool begin();
    // Releases or undoes the closed savepoints at the top of the thread's stack; false
    // when one that was committed could not be released.
    bool unwind();
    void close();

    QSqlDatabase m_db;
    QString m_error;
    std::uint64_t m_serial = 0;
    bool m_nested = false;
    bool m_open = false;
};
