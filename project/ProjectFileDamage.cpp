#include "project/ProjectFileDamage.h"

#include <QDebug>

#include <sqlite3.h>

QString damageOf(sqlite3* connection)
{
    if (!connection)
        return {};
    sqlite3_stmt* statement = nullptr;
    // The first fault is enough to refuse the file: the walk stops there.
    if (sqlite3_prepare_v2(connection, "PRAGMA quick_check(1)", -1, &statement, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(connection));
    QString damage;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        const QString found = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        // The check's own line names pages and b-tree routines: the developer's to read.
        if (found != QLatin1String("ok")) {
            damage = QString::fromUtf8(sqlite3_errstr(SQLITE_CORRUPT));
            qWarning().noquote() << "The check of" << sqlite3_db_filename(connection, "main") << "found:" << found.simplified();
        }
    } else {
        // A page so damaged that the walk itself fails.
        damage = QString::fromUtf8(sqlite3_errmsg(connection));
    }
    sqlite3_finalize(statement);
    return damage;
}
