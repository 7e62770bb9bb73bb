#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct sqlite3;

// What opening a file as the project would find: the id of its well, or why the
// file is refused.
struct ProjectFileCheck {
    int wellId = -1;
    QString refusal; // empty when the file opens
};

// Reads the file on a connection of its own, so that the project open now stays
// open meanwhile, and writes nothing into it: a refused file is left as it was
// found, its log included, without the files reading it made beside it. What opening
// needs to take the file as a project (the well's row with its logo, its tracks, its
// current target) is read here, whole: a file damaged there is refused before anything
// is written into it.
ProjectFileCheck checkProjectFile(const QString& fileName, int schemaVersion);

// What SQLite makes beside a file in the log's format as it reads it, an empty log and
// its index, where they are missing.
QStringList logFilesMissing(const QString& fileName);
// Removes those of them that hold nothing of anyone's.
void removeFilesMadeOnReading(const QStringList& madeOnReading);
// The reason SQLite gives for the last failure on the connection, a disk too full named as full.
QString sqliteFailure(sqlite3* connection);
// Why SQLite cannot read the file open on the connection at all (another program's lock
// held past the wait included); empty when it can (a file without a well), and for bytes
// that are no project file.
QString unreadableCause(sqlite3* connection, const QString& fileName);

// For tests: runs `pause` inside the check, after its first read of the file and before
// the next, where another program may commit.
void pauseProjectFileCheckBetweenReads(std::function<void()> pause);
