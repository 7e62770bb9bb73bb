/*
 * Queues change-log entries with their own timestamps and writes the front of the queue into table
 * varlog in one transaction. Entries leave the queue only after the commit succeeds. A failure at
 * any step reports the error to the database and leaves every entry queued, in order, for the next
 * try.
 */
#include "project/ChangeLog.h"

#include "project/MwdDatabase.h"
#include "project/SqlTransaction.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

bool ChangeLog::append(const QString& name, uint32_t brId, double newValue, double oldValue)
{
    keep(name, brId, newValue, oldValue);
    return savePending();
}

void ChangeLog::keep(const QString& name, uint32_t brId, double newValue, double oldValue)
{
    m_pending.push_back({QDateTime::currentSecsSinceEpoch(), name, brId, newValue, oldValue});
}

bool ChangeLog::savePending(size_t most)
{
    // Nothing to write counts as success and opens no transaction.
    if (m_pending.empty() || most == 0)
        return true;
    const auto end = m_pending.begin() + std::ptrdiff_t(std::min(most, m_pending.size()));
    SqlTransaction transaction;
    if (!transaction.isOpen()) {
        m_database->recordSaveError(QStringLiteral("SqlError: ") + transaction.errorText());
        return false;
    }
    // The time is the entry's own, not that of the write that finally takes it.
    QSqlQuery query;
    // SQLite's DATETIME turns the stored seconds into local time text.
    if (!query.prepare(QStringLiteral("INSERT INTO \"varlog\" (\"dt\",\"brId\",\"name\",\"newValue\",\"oldValue\") "
                                      "VALUES (DATETIME(?, 'unixepoch', 'localtime'), ?, ?, ?, ?)"))) {
        m_database->recordSaveError(QStringLiteral("SqlError: ") + query.lastError().text());
        return false;
    }
    for (auto entry = m_pending.begin(); entry != end; ++entry) {
        query.addBindValue(entry->time);
        query.addBindValue(entry->brId);
        query.addBindValue(entry->name);
        query.addBindValue(entry->newValue);
        query.addBindValue(entry->oldValue);
        if (!query.exec()) {
            m_database->recordSaveError(QStringLiteral("SqlError: ") + query.lastError().text());
            return false;
        }
    }
    if (!transaction.commit()) {
        m_database->recordSaveError(QStringLiteral("SqlError: ") + transaction.errorText());
        return false;
    }
    m_pending.erase(m_pending.begin(), end);
    // The database pointer is captured by value, so the announcement does not depend on this
    // object.
    SqlTransaction::whenDurable([database = m_database] { database->announceSaved(); });
    return true;
}
