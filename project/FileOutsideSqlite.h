#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

class QFile;
struct sqlite3;

// The one way into a SQLite file of the program's (a project file, its log, the log's
// index, its journal) outside SQLite. Closing any descriptor a process opened on a file
// drops every POSIX lock the process holds on that file, SQLite's own among them, and
// SQLite goes on as if it held them: another program then finds the open project free,
// copies its log into the file and removes it, or New replaces the file under it. So
// such a file is read through the connection that holds it, or by name only while no
// descriptor of this process holds it.

// True while a descriptor of this process (a connection of SQLite's among them) holds
// the file at the path; the descriptor of a ProjectFileHold does not count.
bool isHeldByThisProcess(const QString& path);
// Opens the file by its name unless this process holds it; false then, the file left
// unopened, with *error saying why.
bool openOutsideSqlite(QFile& file, QIODevice::OpenMode mode, QString* error);
// Copies the file by its name into a new file whole, unless this process holds it;
// false, with the reason in *error, when it could not.
bool copyOutsideSqlite(const QString& source, const QString& target, QString* error);
// The first bytes of the file open on the connection, read through SQLite's own
// descriptor of it; empty when the connection has none.
QByteArray headerThroughSqlite(sqlite3* connection, qint64 bytes);
