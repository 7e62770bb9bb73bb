#include "project/ProjectFileCheck.h"

#include "base/IoErrorText.h"
#include "project/FileOutsideSqlite.h"
#include "project/MwdDatabase.h"
#include "project/ProjectFileDamage.h"
#include "project/ProjectLayout.h"
#include "project/ProjectFileCause.h"
#include "project/SqliteStatement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <utility>

namespace {

constexpr const char* kCheckConnection = "velmora_project_check";

std::function<void()>& betweenReads()
{
    static std::function<void()> pause;
    return pause;
}

// Bytes 18 and 19 of the header of the file open on the connection: 2 in a file that
// keeps a log beside it.
bool isInLogFormat(sqlite3* connection)
{
    const QByteArray header = headerThroughSqlite(connection, 20);
    return header.size() == 20 && header.startsWith(QByteArrayView("SQLite format 3\0", 16)) && header[18] == 2;
}

QString cannotBeOpened(const QString& fileName, const QString& cause)
{
    return MwdDatabase::tr("The project file \"%1\" cannot be opened: %2").arg(QDir::toNativeSeparators(fileName), cause);
}

// A rollback journal beside the file that no program is writing: the first read of the
// file copies it back into the file and removes it. SQLite tells it, instead of reading,
// to a connection that cannot write.
bool hasHotJournal(const QString& fileName)
{
    if (QFileInfo(fileName + QStringLiteral("-journal")).size() == 0)
        return false;
    sqlite3* probe = nullptr;
    const bool hot =
        sqlite3_open_v2(QFile::encodeName(fileName).constData(), &probe, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_exec(probe, "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK
        && sqlite3_extended_errcode(probe) == SQLITE_READONLY_ROLLBACK;
    sqlite3_close(probe);
    return hot;
}

// The file and its journal, as a write that did not end left them, copied to be read
// there: the journal is rolled back into the copy.
bool copyWithJournal(const QString& fileName, const QString& copy, QString* error)
{
    for (const QString& suffix : {QString(), QStringLiteral("-journal")}) {
        if (!copyOutsideSqlite(fileName + suffix, copy + suffix, error))
            return false;
    }
    return true;
}

QString hotJournalUncopied(const QString& reason)
{
    return MwdDatabase::tr("the journal of a write that did not end lies beside it, and no copy of the two could be "
                           "made to read them without changing them (%1)")
        .arg(reason);
}

// Another program held the file past the wait. Said at once: asking SQLite anything
// more would wait as long again.
bool heldLocked(const QSqlQuery& query)
{
    const int code = query.lastError().nativeErrorCode().toInt() & 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// The well's table does not read: the file is damaged there, not without a well.
bool readDamaged(const QSqlQuery& query)
{
    return (query.lastError().nativeErrorCode().toInt() & 0xff) == SQLITE_CORRUPT;
}

// Why a read of the file failed, in SQLite's words.
QString readFailure(const QSqlQuery& query)
{
    const QSqlError error = query.lastError();
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

// Runs the statement on the id and reads every row it gives whole (each of its
// columns, blobs on pages of their own included); the first row, or why it could not
// be read. No row is no failure.
struct WholeRead {
    std::optional<QSqlRecord> first;
    QString failure;
};

WholeRead readWhole(QSqlDatabase& db, const QString& statement, int id)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    WholeRead read;
    if (!query.prepare(statement)) {
        read.failure = readFailure(query);
        return read;
    }
    query.addBindValue(id);
    if (!query.exec()) {
        read.failure = readFailure(query);
        return read;
    }
    while (query.next()) {
        if (!read.first)
            read.first = query.record();
    }
    if (query.lastError().isValid())
        read.failure = readFailure(query);
    return read;
}

// What opening reads of the file to take it as a project, besides the well's id: the
// well's row whole (its logo included), its tracks and its current target. A file that
// cannot give one of them is refused here, before opening writes anything into it.
QString refusalOfRows(QSqlDatabase& db, const QString& fileName, int schemaVersion, int wellId)
{
    const WholeRead well = readWhole(db, QStringLiteral("SELECT * FROM \"wl\" WHERE \"wlId\"=?"), wellId);
    if (!well.failure.isEmpty())
        return cannotBeOpened(fileName, well.failure);
    if (!well.first)
        return MwdDatabase::tr("Velmora data is not found");
    const int version = well.first->value(QStringLiteral("wlVersion")).toInt();
    if (version != schemaVersion)
        return MwdDatabase::tr("Database version '%1' is not supported").arg(version);
    // Every save names its columns: one another program renamed or dropped would refuse them all.
    if (const QString missing = missingPartOfLayout(connectionHandle(db)); !missing.isEmpty())
        return layoutCause(cannotBeOpened(fileName, missing));
    QString failure = readWhole(db, QStringLiteral("SELECT * FROM \"track\" WHERE \"wlId\"=?"), wellId).failure;
    const QVariant target = well.first->value(QStringLiteral("trgId"));
    if (failure.isEmpty() && !target.isNull())
        failure = readWhole(db, QStringLiteral("SELECT * FROM \"trg\" WHERE \"trgId\"=?"), target.toInt()).failure;
    return failure.isEmpty() ? QString() : cannotBeOpened(fileName, failure);
}

// A program writing the file holds it until it commits: each save of ours would wait
// for it and then be refused. Waited for once here, where the file can still be refused.
// Taking the writer's place writes nothing; a file that cannot be written is left to
// opening to tell.
QString refusalOfAWriter(QSqlDatabase& db, const QString& fileName)
{
    db.rollback(); // the read ends: its moment is checked
    sqlite3* connection = connectionHandle(db);
    const int result = sqlite3_exec(connection, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) & 0xff;
    if (result == SQLITE_BUSY || result == SQLITE_LOCKED)
        return cannotBeOpened(fileName, sqliteFailure(connection));
    if (result == SQLITE_OK)
        sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
    return {};
}

// The refusal of the file open on `db`, empty when it is a project of this version.
QString refusalOf(QSqlDatabase& db, const QString& fileName, int schemaVersion, int* wellId)
{
    if (!db.open())
        return db.lastError().text();
    sqlite3* connection = connectionHandle(db);
    // Closed, the connection leaves a log beside the file as it is instead of copying it in.
    if (connection)
        sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // One read of the file as it is at one moment: another program's commit between two
    // reads neither mixes two states nor makes the second read wait its turn.
    db.transaction();
    QSqlQuery wells(db);
    wells.setForwardOnly(true);
    if (!wells.exec(QStringLiteral("SELECT \"wlId\" FROM \"wl\"")) || !wells.next()) {
        if (heldLocked(wells) || readDamaged(wells))
            return cannotBeOpened(fileName, readFailure(wells));
        const QString unreadable = unreadableCause(connection, fileName);
        if (!unreadable.isEmpty())
            return unreadable;
        // No such table is a file of another program; any other failure is the file's.
        const int code = wells.lastError().nativeErrorCode().toInt() & 0xff;
        return wells.lastError().isValid() && code != SQLITE_ERROR ? cannotBeOpened(fileName, readFailure(wells))
                                                                    : MwdDatabase::tr("Velmora data is not found");
    }
    *wellId = int(wells.value(0).toUInt());
    wells.finish();
    if (betweenReads())
        betweenReads()();
    const QString refusal = refusalOfRows(db, fileName, schemaVersion, *wellId);
    if (!refusal.isEmpty())
        return refusal;
    // Every table and index whole, not only the rows opening reads: a part that does not
    // read would be written into as if whole, and its rows would go missing without a word.
    const QString damage = damageOf(connection);
    return damage.isEmpty() ? refusalOfAWriter(db, fileName) : cannotBeOpened(fileName, damage);
}

} // namespace

QStringList logFilesMissing(const QString& fileName)
{
    QStringList missing;
    for (const QString& path : {fileName + QStringLiteral("-wal"), fileName + QStringLiteral("-shm")}) {
        if (!QFileInfo::exists(path))
            missing << path;
    }
    return missing;
}

void removeFilesMadeOnReading(const QStringList& madeOnReading)
{
    for (const QString& path : madeOnReading) {
        // A log someone wrote meanwhile is theirs; the index only serves the log.
        if (path.endsWith(QLatin1String("-shm")) || QFileInfo(path).size() == 0)
            QFile::remove(path);
    }
}

QString sqliteFailure(sqlite3* connection)
{
    // A disk too full for the log's index beside the file is an I/O error to SQLite.
    const int cause = sqlite3_system_errno(connection);
    if ((sqlite3_errcode(connection) & 0xff) == SQLITE_IOERR && (cause == ENOSPC || cause == EDQUOT))
        return QString::fromUtf8(sqlite3_errstr(SQLITE_FULL));
    return QString::fromUtf8(sqlite3_errmsg(connection));
}

QString unreadableCause(sqlite3* connection, const QString& fileName)
{
    if (!connection)
        return {};
    // The list of tables read: a header SQLite reads but whose schema format it does not
    // know (an error, not damage, to SQLite) refuses it.
    const int result = sqlite3_exec(connection, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) & 0xff;
    if (result != SQLITE_CANTOPEN && result != SQLITE_IOERR && result != SQLITE_FULL && result != SQLITE_BUSY
        && result != SQLITE_CORRUPT && result != SQLITE_NOTADB && result != SQLITE_ERROR)
        return {};
    const QString name = QDir::toNativeSeparators(fileName);
    const QFileInfo file(fileName);
    // A file copied alone while a program had it open: SQLite reads it only with a log
    // beside it, and makes one when it is missing, which a read-only folder refuses.
    if (result == SQLITE_CANTOPEN && isInLogFormat(connection) && !QFileInfo::exists(fileName + QStringLiteral("-wal"))
        && !QFileInfo(file.absolutePath()).isWritable())
        return MwdDatabase::tr("The project file \"%1\" cannot be opened: it is in the form a project file has while "
                               "it is open, with a log beside it, and no log can be made in its folder, which cannot "
                               "be written to. Copy the file into a folder that can be written to and open it there.")
            .arg(name);
    // Said of this file only: a statement's target that is no database is no project's.
    if (result == SQLITE_NOTADB)
        return QStringLiteral("%1 (%2)").arg(MwdDatabase::tr("The file is not a project file"),
                                             cannotBeOpened(fileName, sqliteFailure(connection)));
    return cannotBeOpened(fileName, sqliteFailure(connection));
}

ProjectFileCheck checkProjectFile(const QString& fileName, int schemaVersion)
{
    ProjectFileCheck check;
    const QFileInfo file(fileName);
    if (file.isDir()) {
        check.refusal = folderCause(fileName);
        return check;
    }
    // SQLite would create a missing file; opening never makes one.
    if (!file.isFile()) {
        check.refusal = missingFileCause(cannotBeOpened(fileName, ioErrorText(ENOENT)));
        return check;
    }
    // SQLite reads an empty file as an empty database, and drops a journal beside it.
    if (file.size() == 0) {
        check.refusal = MwdDatabase::tr("Velmora data is not found");
        return check;
    }
    // Checked in a copy, the file and its journal stay as they were; opening the file
    // rolls the journal back then, as any program would.
    std::optional<QTemporaryDir> copyFolder;
    QString read = fileName;
    if (hasHotJournal(fileName)) {
        copyFolder.emplace();
        read = copyFolder->filePath(file.fileName());
        QString error = copyFolder->errorString();
        if (!copyFolder->isValid() || !copyWithJournal(fileName, read, &error)) {
            check.refusal = cannotBeOpened(fileName, hotJournalUncopied(error));
            return check;
        }
    }
    const QStringList madeOnReading = logFilesMissing(fileName);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(kCheckConnection));
        db.setDatabaseName(read);
        check.refusal = refusalOf(db, fileName, schemaVersion, &check.wellId);
        db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(kCheckConnection));
    if (check.refusal.isEmpty())
        return check;
    check.wellId = -1;
    removeFilesMadeOnReading(madeOnReading);
    return check;
}

void pauseProjectFileCheckBetweenReads(std::function<void()> pause)
{
    betweenReads() = std::move(pause);
}
