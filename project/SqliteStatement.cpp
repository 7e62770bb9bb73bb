/*
 * Reaches the SQLite connection behind Qt's default database for direct prepared statements. The
 * free functions fetch that handle and tell whether a transaction is open on it. SqliteStatement
 * prepares against it, binds with positions shifted from 0-based to SQLite's 1-based, then uses
 * run() for writes or next() with the column readers for queries, copying failures from
 * sqlite3_errmsg into m_error.
 */
#include "project/SqliteStatement.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

sqlite3* connectionHandle(const QSqlDatabase& db)
{
    if (!db.isOpen())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // Qt's SQLite driver hands its handle as a sqlite3* in the variant; any other driver's type
    // name differs and yields null rather than a wrong cast.
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

sqlite3* defaultConnectionHandle()
{
    return connectionHandle(QSqlDatabase::database());
}

bool defaultConnectionInTransaction()
{
    sqlite3* db = defaultConnectionHandle();
    // sqlite3_get_autocommit returns 0 only while a BEGIN is in effect, so a transaction SQLite
    // rolled back by itself reads as none.
    return db && sqlite3_get_autocommit(db) == 0;
}

SqliteStatement::SqliteStatement(std::string_view sql) : m_db(defaultConnectionHandle())
{
    if (!m_db)
        m_error = QStringLiteral("no open database");
    else if (sqlite3_prepare_v2(m_db, sql.data(), int(sql.size()), &m_statement, nullptr) != SQLITE_OK)
        keepError();
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

void SqliteStatement::bindNull(int position)
{
    sqlite3_bind_null(m_statement, position + 1);
}

void SqliteStatement::bindInt(int position, int64_t value)
{
    sqlite3_bind_int64(m_statement, position + 1, value);
}

void SqliteStatement::bindDouble(int position, double value)
{
    sqlite3_bind_double(m_statement, position + 1, value);
}

void SqliteStatement::bindText(int position, const QString& text)
{
    if (text.isNull())
        bindNull(position);
    else
        sqlite3_bind_text16(m_statement, position + 1, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
}

void SqliteStatement::bindBlob(int position, const QByteArray& bytes)
{
    sqlite3_bind_blob(m_statement, position + 1, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
}

bool SqliteStatement::run()
{
    const bool done = sqlite3_step(m_statement) == SQLITE_DONE;
    if (!done)
        keepError();
    // Reset after each step so the statement can run again; bindings survive a reset, so only
    // changed positions need binding.
    sqlite3_reset(m_statement);
    return done;
}

int64_t SqliteStatement::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

bool SqliteStatement::next()
{
    if (!m_statement)
        return false;
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE)
        keepError();
    return false;
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

int64_t SqliteStatement::intAt(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

QString SqliteStatement::textAt(int column) const
{
    if (isNull(column))
        return {};
    // An empty text stays empty, not null, as Qt's driver reads it.
    const auto* text = static_cast<const QChar*>(sqlite3_column_text16(m_statement, column));
    return QString(text, sqlite3_column_bytes16(m_statement, column) / qsizetype(sizeof(QChar)));
}

QByteArrayView SqliteStatement::blobAt(int column) const
{
    const void* bytes = sqlite3_column_blob(m_statement, column);
    return QByteArrayView(static_cast<const char*>(bytes), sqlite3_column_bytes(m_statement, column));
}

void SqliteStatement::keepError()
{
    m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
}
