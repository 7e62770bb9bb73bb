#pragma once

#include "project/SqliteStatement.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

// A transaction on the default connection that rolls back unless committed,
// so that no failed save leaves it open for the next one. Begun while another
// SqlTransaction of this thread is open, it is a savepoint inside that one: its
// commit leaves its writes to the enclosing commit, its rollback undoes only its
// own, so that several saves can be one write. A transaction begun otherwise (a
// BEGIN left open on the connection) still refuses it.
class SqlTransaction {
public:
    SqlTransaction() : m_db(QSqlDatabase::database()), m_nested(openCount() > 0), m_open(begin())
    {
        if (m_open)
            ++openCount();
    }
    ~SqlTransaction() { rollback(); }
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    bool isOpen() const { return m_open; }
    bool commit()
    {
        if (!m_open || !(m_nested ? exec("RELEASE nested") : m_db.commit()))
            return false;
        close();
        return true;
    }
    // SQLite may already have rolled back by itself (a full disk): then there is nothing left to undo.
    void rollback()
    {
        if (m_open && defaultConnectionInTransaction()) {
            if (m_nested) {
                if (exec("ROLLBACK TO nested"))
                    exec("RELEASE nested");
            } else {
                m_db.rollback();
            }
        }
        close();
    }
    QString errorText() const { return m_error.isEmpty() ? m_db.lastError().text() : m_error; }

private:
    static int& openCount()
    {
        static thread_local int count = 0;
        return count;
    }
    bool begin()
    {
        if (!m_db.isValid())
            return false;
        if (!m_nested)
            return m_db.transaction();
        // The enclosing transaction may be gone already (SQLite rolls back by itself on a full disk).
        if (!defaultConnectionInTransaction()) {
            m_error = QStringLiteral("the enclosing transaction was rolled back");
            return false;
        }
        return exec("SAVEPOINT nested");
    }
    bool exec(const char* sql)
    {
        QSqlQuery query(m_db);
        if (query.exec(QLatin1String(sql)))
            return true;
        m_error = query.lastError().text();
        return false;
    }
    void close()
    {
        if (m_open)
            --openCount();
        m_open = false;
    }

    QSqlDatabase m_db;
    QString m_error;
    bool m_nested;
    bool m_open;
};
