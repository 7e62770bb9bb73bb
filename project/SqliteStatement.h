#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <string_view>

class QSqlDatabase;
struct sqlite3;
struct sqlite3_stmt;

// The SQLite connection behind a Qt database; null when it is not open.
sqlite3* connectionHandle(const QSqlDatabase& db);
// The same of Qt's default database.
sqlite3* defaultConnectionHandle();
// True while a transaction is open on that connection.
bool defaultConnectionInTransaction();

// A statement prepared straight on the SQLite connection behind Qt's default
// database, for saves of many rows: Qt's binding costs more per row than SQLite
// takes to store one. It runs inside the transactions Qt opens on that connection.
class SqliteStatement {
public:
    explicit SqliteStatement(std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool isValid() const { return m_statement != nullptr; }
    // Positions count from 0 like QSqlQuery's.
    void bindNull(int position);
    void bindInt(int position, int64_t value);
    void bindDouble(int position, double value);
    // A null text is stored as NULL, an empty one as ''.
    void bindText(int position, const QString& text);
    // The bytes must live until run() returns.
    void bindBlob(int position, const QByteArray& bytes);
    // Runs the statement once and makes it ready for the next run; the bound values stay.
    bool run();
    int64_t lastInsertId() const;
    // Steps a query to its next row: false at the end, and on a failure, which errorText() names.
    bool next();
    // Columns of the current row, counted from 0.
    bool isNull(int column) const;
    int64_t intAt(int column) const;
    QString textAt(int column) const;
    // Valid until the next step.
    QByteArrayView blobAt(int column) const;
    // Why the statement could not be prepared or its last run failed.
    QString errorText() const { return m_error; }

private:
    void keepError();

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    QString m_error;
};
