/*
 * Reads and writes the open well's settings in table config, keyed by well id and key, through a
 * map of values the file refused. value() looks in that map before the table. setValue() writes
 * through write() and moves a refused value into the map. savePending() writes the map's values
 * again. A well id of -1 means no well is open: reads give the default and writes are refused.
 */
#include "project/MwdWellConfig.h"

#include "project/MwdDatabase.h"
#include "project/MwdWell.h"
#include "project/SettingValue.h"

#include <QSqlError>
#include <QSqlQuery>

MwdWellConfig* MwdWellConfig::instance()
{
    return &MwdWell::instance()->config();
}

QVariant MwdWellConfig::value(QByteArrayView key, const QVariant& defaultValue) const
{
    const int wellId = parent()->id();
    if (wellId == -1)
        return defaultValue;
    // A refused value wins over the row still in the file, so the program reads back what was set.
    if (const auto pending = m_pending.constFind(QString::fromLatin1(key)); pending != m_pending.cend())
        return settingFromStored(*pending);
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT \"cfgValue\" FROM \"config\" WHERE \"cfgKey\"=? AND \"wlId\"=?"));
    query.addBindValue(QString::fromLocal8Bit(key));
    query.addBindValue(wellId);
    if (query.exec() && query.next())
        return settingFromStored(query.value(0));
    // A setting that cannot be read is not its default without a word.
    if (query.lastError().isValid())
        database()->readFailed(query.lastError().text());
    // Reached when the row is missing or the read failed; a failure has already been reported
    // above.
    return defaultValue;
}

bool MwdWellConfig::setValue(QByteArrayView key, const QVariant& value, QString* error)
{
    if (parent()->id() == -1)
        return false;
    const std::optional<QVariant> stored = storedSettingValue(value);
    if (!stored) {
        // An invalid QVariant has no type name, so the warning names it "none".
        const char* type = value.isValid() ? value.typeName() : "none";
        qWarning().noquote() << QStringLiteral("Per-well setting %1 not stored: a value of type %2 has no stored form")
                                    .arg(QString::fromLatin1(key), QLatin1String(type));
        return false;
    }
    const QString keyText = QString::fromLatin1(key);
    // Once written, any older pending value of the key is dropped, so value() reads the row again.
    if (write(keyText, *stored, error)) {
        m_pending.remove(keyText);
        return true;
    }
    // Kept, and read back, until a save goes through, as refused rows are: what the
    // program works with is what the operator set, and it reaches the file later.
    m_pending.insert(keyText, *stored);
    return false;
}

bool MwdWellConfig::isPending(QByteArrayView key) const
{
    return m_pending.contains(QString::fromLatin1(key));
}

bool MwdWellConfig::savePending()
{
    // Each entry is erased only after its write succeeds. The map is ordered by key, so with
    // pending a, b, c and b refused, a is written and removed, while b and c stay pending.
    for (auto it = m_pending.begin(); it != m_pending.end(); it = m_pending.erase(it)) {
        if (!write(it.key(), it.value(), nullptr))
            return false;
    }
    return true;
}

bool MwdWellConfig::write(const QString& key, const QVariant& stored, QString* error)
{
    const int wellId = parent()->id();
    // The key is bound like the value: it is never part of the statement text.
    QSqlQuery find;
    find.prepare(QStringLiteral("SELECT \"cfgId\" FROM \"config\" WHERE \"cfgKey\"=? AND \"wlId\"=?"));
    find.addBindValue(key);
    find.addBindValue(wellId);
    QSqlQuery query;
    // A row found is updated by its cfgId. If no row is found, or the lookup itself fails, a new
    // row is inserted.
    if (find.exec() && find.next()) {
        query.prepare(QStringLiteral("UPDATE \"config\" SET \"cfgValue\"=? WHERE \"cfgId\"=?"));
        query.addBindValue(stored);
        query.addBindValue(find.value(0));
    } else {
        query.prepare(QStringLiteral("INSERT INTO \"config\"(\"wlId\",\"cfgKey\",\"cfgValue\") VALUES(?, ?, ?)"));
        query.addBindValue(wellId);
        query.addBindValue(key);
        query.addBindValue(stored);
    }
    if (query.exec()) {
        database()->clearError();
        return true;
    }
    // The reason is recorded with the prefix "SqlError: " and then copied into *error from the
    // database's lastError.
    database()->recordError(QStringLiteral("SqlError: ") + query.lastError().text());
    if (error)
        *error = database()->lastError();
    return false;
}
