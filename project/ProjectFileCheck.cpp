#include "project/ProjectFileCheck.h"

#include "project/MwdDatabase.h"
#include "project/ProjectFileDamage.h"
#include "project/SqliteStatement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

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

// Bytes 18 and 19 of the header: 2 in a file that keeps a log beside it.
bool isInLogFormat(const QString& fileName)
{
    QFile file(fileName);
    const QByteArray header = file.open(QIODevice::ReadOnly) ? file.read(20) : QByteArray();
    return header.size() == 20 && header.startsWith(QByteArrayView("SQLite format 3\0", 16)) && header[18] == 2;
}

// The reason SQLite gives for the last failure on the connection. A disk too full for
// the log's index beside the file is an I/O error to SQLite: it is named as full.
QString failureOf(sqlite3* connection)
{
    const int cause = sqlite3_system_errno(connection);
    if ((sqlite3_errcode(connection) & 0xff) == SQLITE_IOERR && (cause == ENOSPC || cause == EDQUOT))
        return QString::fromUtf8(sqlite3_errstr(SQLITE_FULL));
    return QString::fromUtf8(sqlite3_errmsg(connection));
}

QString cannotBeOpened(const QString& fileName, const QString& cause)
{
    return MwdDatabase::tr("The project file \"%1\" cannot be opened: %2").arg(QDir::toNativeSeparators(fileName), cause);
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
    QString failure = readWhole(db, QStringLiteral("SELECT * FROM \"track\" WHERE \"wlId\"=?"), wellId).failure;
    const QVariant target = well.first->value(QStringLiteral("trgId"));
    if (failure.isEmpty() && !target.isNull())
        failure = readWhole(db, QStringLiteral("SELECT * FROM \"trg\" WHERE \"trgId\"=?"), target.toInt()).failure;
    return failure.isEmpty() ? QString() : cannotBeOpened(fileName, failure);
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
        return unreadable.isEmpty() ? MwdDatabase::tr("Velmora data is not found") : unreadable;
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
    return damage.isEmpty() ? QString() : cannotBeOpened(fileName, damage);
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

QString unreadableCause(sqlite3* connection, const QString& fileName)
{
    if (!connection)
        return {};
    const int result = sqlite3_exec(connection, "PRAGMA schema_version", nullptr, nullptr, nullptr) & 0xff;
    if (result != SQLITE_CANTOPEN && result != SQLITE_IOERR && result != SQLITE_FULL && result != SQLITE_BUSY)
        return {};
    const QString name = QDir::toNativeSeparators(fileName);
    const QFileInfo file(fileName);
    // A file copied alone while a program had it open: SQLite reads it only with a log
    // beside it, and makes one when it is missing, which a read-only folder refuses.
    if (result == SQLITE_CANTOPEN && isInLogFormat(fileName) && !QFileInfo::exists(fileName + QStringLiteral("-wal"))
        && !QFileInfo(file.absolutePath()).isWritable())
        return MwdDatabase::tr("The project file \"%1\" cannot be opened: it is in the form a project file has while "
                               "it is open, with a log beside it, and no log can be made in its folder, which cannot "
                               "be written to. Copy the file into a folder that can be written to and open it there.")
            .arg(name);
    return cannotBeOpened(fileName, failureOf(connection));
}

ProjectFileCheck checkProjectFile(const QString& fileName, int schemaVersion)
{
    ProjectFileCheck check;
    // SQLite would create a missing file; opening never makes one.
    if (!QFileInfo(fileName).isFile()) {
        check.refusal = MwdDatabase::tr("File '%1' does not exist").arg(fileName);
        return check;
    }
    const QStringList madeOnReading = logFilesMissing(fileName);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(kCheckConnection));
        db.setDatabaseName(fileName);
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
