#pragma once

#include "project/SqliteStatement.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

// A transaction on the default connection that rolls back unless committed,
// so that no failed save leaves it open for the next one.
class SqlTransaction {
public:
    SqlTransaction() : m_db(QSqlDatabase::database()), m_open(m_db.isValid() && m_db.transaction()) {}
    ~SqlTransaction() { rollback(); }
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    bool isOpen() const { return m_open; }
    bool commit()
    {
        if (!m_open || !m_db.commit())
            return false;
        m_open = false;
        return true;
    }
    // SQLite may already have rolled back by itself (a full disk): then there is nothing left to undo.
    void rollback()
    {
        if (m_open && defaultConnectionInTransaction())
            m_db.rollback();
        m_open = false;
    }
    QString errorText() const { return m_db.lastError().text(); }

private:
    QSqlDatabase m_db;
    bool m_open;
};
