/*
 * Test helpers around the application's project database and its SQLite files. TempProject creates
 * a project in a temporary directory through the MwdDatabase singleton, and changes the bit run,
 * well and tables both in memory and in the file. Some free functions run SQL on the default Qt
 * connection. Others open private connections under unique names to read a file as it stands on
 * disk, or build damaged or half-written files. Checks from outside the process go through a peer
 * program and the sqlite3 command-line tool, either one call at a time or through a long-lived
 * SqliteShell.
 */
#include "tests/support/ProjectFixture.h"

#include "project/MwdBitruns.h"
#include "project/MwdDatabase.h"
#include "project/MwdTables.h"
#include "project/MwdTable.h"
#include "project/MwdWell.h"
#include "project/SettingValue.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace testsupport {

TempProject::TempProject(const QString& fileName) : m_filePath(m_dir.filePath(fileName))
{
    // The project counts as open only when the temporary directory exists and creation succeeded.
    m_open = m_dir.isValid() && MwdDatabase::instance()->create(m_filePath);
}

// Each column name serves as both its name and its LAS name. Returns the new table's trackId, or
// -1 when the insert gives no table.
int TempProject::addLoggingTable(const QString& name, int number, const QStringList& columns)
{
    MwdTrackHeader header;
    header.name = name;
    header.kind = MwdTrackHeader::Logging;
    header.number = number;
    QList<MwdParam> list;
    for (const QString& column : columns) {
        MwdParam& p = list.emplace_back();
        p.name = p.las_name = column;
    }
    header.setColumns(list);
    const MwdTable* table = MwdTables::instance()->insert(header);
    return table ? table->header().trackId : -1;
}

int TempProject::setCurrentBitRun(const BitRun& values)
{
    MwdBitruns* runs = MwdBitruns::instance();
    // The DAO is set before current() is read, so the run that gets edited belongs to values.dao.
    runs->setDao(values.dao);
    MwdBitruns::Item* run = runs->current();
    MwdDatabase* database = MwdDatabase::instance();
    run->dpDistance = values.dpDistance;
    run->gpDistance = values.gpDistance;
    run->rpDistA = values.rpDistA;
    database->updateValue(*run, "dpDistance", values.dpDistance);
    database->updateValue(*run, "gpDistance", values.gpDistance);
    database->updateValue(*run, "rpDistA", values.rpDistA);
    return run->id();
}

void TempProject::setDeclination(double degrees)
{
    MwdDatabase* database = MwdDatabase::instance();
    MwdWell* well = MwdWell::instance();
    well->data.northRef = 0;
    well->data.decl = degrees;
    database->updateValue(*well, "wlNorthRef", 0);
    database->updateValue(*well, "wlDecl", degrees);
    database->refreshWell();
}

FullDisk::FullDisk()
{
    // Caps the page count at its present size, so any write that needs a new page fails as on a
    // full disk. The destructor lifts the cap again.
    sqlExec(QStringLiteral("PRAGMA max_page_count=%1").arg(sqlValue(QStringLiteral("PRAGMA page_count")).toInt()));
}

FullDisk::~FullDisk()
{
    sqlExec(QStringLiteral("PRAGMA max_page_count=1073741823"));
}

// Returns the first column of the first row, or an invalid QVariant when the statement fails or
// returns no rows.
QVariant sqlValue(const QString& sql)
{
    QSqlQuery query;
    if (!query.exec(sql) || !query.next())
        return {};
    return query.value(0);
}

bool sqlExec(const QString& sql)
{
    QSqlQuery query;
    const bool ok = query.exec(sql);
    if (!ok)
        qWarning().noquote() << "sqlExec:" << sql << query.lastError().text();
    return ok;
}

bool cutLog()
{
    QSqlQuery checkpoint;
    // A TRUNCATE checkpoint copies the log into the database and empties it. A first column of 0
    // means the checkpoint was not blocked.
    return checkpoint.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) && checkpoint.next()
        && checkpoint.value(0).toInt() == 0;
}

QVariant committedValue(const QString& file, const QString& sql)
{
    // A unique connection name keeps this read apart from the application's connection. The inner
    // block destroys the database and query handles before removeDatabase.
    const QString name = QUuid::createUuid().toString();
    QVariant result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(sql) && query.next())
                result = query.value(0);
        }
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

QString storedSetting(const QString& file, const char* key)
{
    const QString select = QStringLiteral("SELECT cfgValue FROM config WHERE cfgKey='%1'").arg(QLatin1String(key));
    return settingFromStored(committedValue(file, select)).toString();
}

bool makeProjectWithValueCutShort(const QString& file, const QString& statement)
{
    // Creates a fresh project, stores one statement's value, and checks that the file grew, so
    // that the value has pages of its own.
    MwdDatabase* database = MwdDatabase::instance();
    // New never replaces the open project.
    if (database->fileName() == file)
        database->close();
    if (!database->create(file))
        return false;
    const int pagesBefore = sqlValue(QStringLiteral("PRAGMA page_count")).toInt();
    const int pageSize = sqlValue(QStringLiteral("PRAGMA page_size")).toInt();
    const bool stored = sqlExec(statement);
    const bool grew = sqlValue(QStringLiteral("PRAGMA page_count")).toInt() > pagesBefore;
    database->close();
    if (!stored || !grew)
        return false;
    // The first page added is the value's first page of its own: its first four bytes
    // name the next one, and none is named now.
    QFile bytes(file);
    // Page n starts at (n - 1) × pageSize, so this offset is the first added page. For example, 4
    // pages of 4096 bytes put it at 16384.
    return bytes.open(QIODevice::ReadWrite) && bytes.seek(qint64(pagesBefore) * pageSize)
        && bytes.write(QByteArray(4, '\0')) == 4;
}

bool copyKilledWithItsLog(const QString& source, const QString& target, const QStringList& statements, LogIndex index)
{
    const QString name = QUuid::createUuid().toString();
    bool made = false;
    {
        // Opens its own connection in WAL mode with automatic checkpoints off, so the statements
        // stay in the -wal file. Copying while that connection is still open leaves the files as a
        // killed writer would. Each step runs only if the previous one succeeded.
        QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        writer.setDatabaseName(source);
        QSqlQuery query(writer);
        made = writer.open() && query.exec(QStringLiteral("PRAGMA journal_mode=WAL"))
            && query.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
        for (const QString& statement : statements)
            made = made && query.exec(statement);
        made = made && QFileInfo(source + "-wal").size() > 0;
        QStringList copied{QString(), QStringLiteral("-wal")};
        if (index == LogIndex::Kept)
            copied << QStringLiteral("-shm");
        for (const QString& suffix : copied)
            made = made && QFile::copy(source + suffix, target + suffix);
    }
    QSqlDatabase::removeDatabase(name);
    return made;
}

int makeProjectIn(const QString& file, ProjectForm form)
{
    TempProject source(QStringLiteral("source.db"));
    const int track = TempProject::addLoggingTable(QStringLiteral("Gamma"), 1, {QStringLiteral("GR")});
    MwdDatabase::instance()->close();
    // The closed form is a plain copy of the database file. The other form leaves 20 committed
    // inserts unmerged in the copied log, together with its index.
    if (form == ProjectForm::ClosedInTheJournalsForm)
        return QFile::copy(source.filePath(), file) ? track : -1;
    QStringList commits;
    for (int i = 0; i < 20; ++i)
        commits << QStringLiteral("INSERT INTO nv(trackId,nvData) VALUES(%1, zeroblob(32))").arg(track);
    return copyKilledWithItsLog(source.filePath(), file, commits, LogIndex::Kept) ? track : -1;
}

QString runProjectPeer(const QString& program, const QStringList& arguments)
{
    QProcess peer;
    peer.start(program, arguments);
    // The peer's exit code is not checked; only its trimmed standard output counts.
    if (!peer.waitForFinished(60000))
        return QStringLiteral("project_peer did not end: ") + peer.errorString();
    return QString::fromUtf8(peer.readAllStandardOutput()).trimmed();
}

QString heldFromAnotherProcess(const QString& program, const QString& file)
{
    const QString locks = runProjectPeer(program, {QStringLiteral("locks"), file});
    // An empty result means both checks passed. Otherwise the result is the peer output that did
    // not match: first the lock report, then the answer to the open request.
    if (locks != QLatin1String("file held index held hold held"))
        return locks;
    const QString opener = runProjectPeer(program, {QStringLiteral("open"), file});
    return opener.startsWith(QLatin1String("refused\tAnother program holds the project file locked")) ? QString()
                                                                                                     : opener;
}

// Only value slot 1 is set; rowsFrom steps the depth by 1, so (100, 3) gives 100, 101 and 102.
MwdRecord rowAtDepth(double depth)
{
    MwdRecord record;
    record.values[1] = depth;
    return record;
}

QList<MwdRecord> rowsFrom(double depth, int count)
{
    QList<MwdRecord> rows;
    for (int i = 0; i < count; ++i)
        rows << rowAtDepth(depth + i);
    return rows;
}

bool readsWhole(const QString& file, const QString& sql)
{
    const QString name = QUuid::createUuid().toString();
    bool whole = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        // Opens read-only and steps forward through every row, so damage on later pages surfaces
        // as an error. Returns true only when open, exec and every step succeed.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery query(db);
        query.setForwardOnly(true);
        whole = db.open() && query.exec(sql);
        while (whole && query.next()) {
        }
        whole = whole && !query.lastError().isValid();
    }
    QSqlDatabase::removeDatabase(name);
    return whole;
}

QByteArray fileBytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFileBytes(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    // Truncates the file first, and succeeds only when every byte was written and flushed.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

QStringList sqliteCli(const QString& file, const QString& sql)
{
    QProcess process;
    process.start(QStringLiteral("sqlite3"), {file, sql});
    // On a timeout or a nonzero exit, the result is a single line starting "sqlite3 failed:" with
    // the tool's error output.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {QStringLiteral("sqlite3 failed: ") + QString::fromLocal8Bit(process.readAllStandardError())};
    return QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

SqliteShell::SqliteShell(const QString& file)
{
    // Keeps one sqlite3 process running on the file, so locks and open transactions last across
    // calls.
    m_process.start(QStringLiteral("sqlite3"), {file});
    if (!m_process.waitForStarted())
        m_error = QStringLiteral("sqlite3 did not start: ") + m_process.errorString();
}

SqliteShell::~SqliteShell()
{
    // Closing standard input lets the tool quit by itself; it is killed only if it does not finish
    // within the wait.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished())
        m_process.kill();
}

void SqliteShell::send(const QString& sql)
{
    // Out to the tool before the caller goes on, which may hold this thread for a while.
    m_process.write(sql.toUtf8() + '\n');
    m_process.waitForBytesWritten();
}

bool SqliteShell::run(const QString& sql)
{
    // The tool answers the marker only after the statements before it ran.
    const QByteArray marker = "velmora-shell-done";
    // Appends a SELECT of a marker and reads standard output until the marker appears, so the
    // statements before it have run when this returns.
    m_process.write(sql.toUtf8() + "\nSELECT '" + marker + "';\n");
    QByteArray output;
    while (!output.contains(marker)) {
        if (!m_process.waitForReadyRead(30000)) {
            m_error = QStringLiteral("sqlite3 did not answer: ") + m_process.errorString();
            return false;
        }
        output += m_process.readAllStandardOutput();
    }
    // Any error output by then counts as failure and is kept in m_error.
    const QByteArray refused = m_process.readAllStandardError();
    if (!refused.isEmpty())
        m_error = QString::fromLocal8Bit(refused);
    return refused.isEmpty();
}

} // namespace testsupport
