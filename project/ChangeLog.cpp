#include "project/ChangeLog.h"

#include "project/MwdDatabase.h"
#include "project/SqlTransaction.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

bool ChangeLog::append(const QString& name, uint32_t brId, double newValue, double oldValue)
{
    m_pending.push_back({QDateTime::currentSecsSinceEpoch(), name, brId, newValue, oldValue});
    return savePending();
}

bool ChangeLog::savePending()
{
    if (m_pending.empty())
        return true;
    SqlTransaction transaction;
    if (!transaction.isOpen()) {
        m_database->recordSaveError(QStringLiteral("SqlError: ") + transaction.errorText());
        return false;
    }
    // The time is the entry's own, not that of the write that finally takes it.
    QSqlQuery query;
    if (!query.prepare(QStringLiteral("INSERT INTO \"varlog\" (\"dt\",\"brId\",\"name\",\"newValue\",\"oldValue\") "
                                      "VALUES (DATETIME(?, 'unixepoch', 'localtime'), ?, ?, ?, ?)"))) {
        m_database->recordSaveError(QStringLiteral("SqlError: ") + query.lastError().text());
        return false;
    }
    for (const Entry& entry : m_pending) {
        query.addBindValue(entry.time);
        query.addBindValue(entry.brId);
        query.addBindValue(entry.name);
        query.addBindValue(entry.newValue);
        query.addBindValue(entry.oldValue);
        if (!query.exec()) {
            m_database->recordSaveError(QStringLiteral("SqlError: ") + query.lastError().text());
            return false;
        }
    }
    if (!transaction.commit()) {
        m_database->recordSaveError(QStringLiteral("SqlError: ") + transaction.errorText());
        return false;
    }
    m_pending.clear();
    SqlTransaction::whenDurable([database = m_database] { database->announceSaved(); });
    return true;
}
