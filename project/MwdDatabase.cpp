#include "project/MwdDatabase.h"

#include "base/IoErrorText.h"
#include "base/KeptFiles.h"
#include "base/WholeFileWrite.h"
#include "project/FileOutsideSqlite.h"
#include "project/LogReplay.h"
#include "project/MwdDatabaseTrack.h"
#include "project/MwdWell.h"
#include "project/ProjectFileCause.h"
#include "project/ProjectFileCheck.h"
#include "project/ProjectFileHold.h"
#include "project/ProjectLayout.h"
#include "project/SqlTransaction.h"
#include "project/SqliteFileClaim.h"
#include "project/SqliteStatement.h"
#include "project/WriteAheadLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <fmt/format.h>

#include <sqlite3.h>

#include <array>
#include <utility>

namespace {

// SQLite's file header, and its byte that says which format may write the file: 1 the
// journal's, 2 the log's.
constexpr qint64 kHeaderBytes = 100;
constexpr int kWriteVersionByte = 18;
// How long a statement waits for another program's lock, as Qt's connections do; and
// how long once that program held the file through such a wait (a commit of another
// program that only passes takes a few milliseconds).
constexpr int kBusyWaitMs = 5000;
constexpr int kBusyWaitWhileHeldMs = 20;

constexpr const char* kCreateCirc =
    "CREATE TABLE \"circ\" (\"brId\" INTEGER NOT NULL, \"day\" TEXT NOT NULL, \"hours\" REAL NOT NULL, "
    "PRIMARY KEY(\"brId\",\"day\"), FOREIGN KEY(\"brId\") REFERENCES \"br\"(\"brId\") ON DELETE CASCADE)";

struct VarlogTrigger {
    const char* name;
    const char* table;
    const char* column;
};

constexpr std::array<VarlogTrigger, 5> kVarlogTriggers = {{
    {"NMAG", "wl", "wlBe"},
    {"NDIP", "wl", "wlDipe"},
    {"MDEC", "wl", "wlDecl"},
    {"BRID", "wl", "brId"},
    {"DAO", "br", "dpDAO"},
}};

// The logged name is a string literal in single quotes: double quotes would only
// work while SQLite takes an unknown identifier for a string.
constexpr const char* kTriggerText =
    "CREATE TRIGGER log_{0} UPDATE OF {0} ON {2} WHEN new.{0} != old.{0} BEGIN INSERT INTO "
    "varlog(dt,brId,name,newValue,oldValue) VALUES (DATETIME('NOW', 'localtime'), old.brId, '{1}', new.{0}, "
    "old.{0}); END";

QString sqlText(const std::string& text)
{
    return QString::fromStdString(text);
}

// Puts the header the file had back in place: switching to the log changes nothing
// else in a file (its mark and its change counters), so that it is as it was found.
// The file is closed by then, and still held.
bool restoreHeader(const QString& fileName, const QByteArray& header)
{
    QFile file(fileName);
    QString error;
    if (header.size() != kHeaderBytes || !openOutsideSqlite(file, QIODevice::ReadWrite, &error))
        return false;
    if (file.read(kHeaderBytes) == header)
        return true;
    return file.seek(0) && file.write(header) == header.size() && file.flush();
}

// The files SQLite keeps under a project file's name: the file, its log, the log's
// index and its rollback journal.
constexpr std::array<const char*, 4> kOwnSuffixes = {"", "-wal", "-shm", "-journal"};

// The files of the project file at the path, as SQLite names them.
QStringList ownFilesOf(const QString& fileName)
{
    QStringList files;
    for (const char* suffix : kOwnSuffixes)
        files << fileName + QLatin1String(suffix);
    return files;
}

// A log or a journal left beside a file that is replaced (by a program that ended
// without closing it) would be read into the new file as its content: SQLite drops
// one only beside an empty file.
bool removeFilesLeftBeside(const QString& fileName, QString* error)
{
    for (const char* suffix : kOwnSuffixes) {
        if (!*suffix)
            continue;
        QFile left(fileName + QLatin1String(suffix));
        if (left.exists() && !left.remove()) {
            *error = ioErrorText(left.errorString());
            return false;
        }
    }
    return true;
}

} // namespace

MwdDatabase* MwdDatabase::instance()
{
    static MwdDatabase database;
    return &database;
}

MwdDatabase::MwdDatabase()
    : m_track(std::make_unique<MwdDatabaseTrack>(this))
    , m_well(std::make_unique<MwdWell>(this))
{
}

MwdDatabase::~MwdDatabase()
{
    m_well.reset();
    m_track.reset();
}

bool MwdDatabase::open(const QString& fileName)
{
    m_criticalLines.endRun();
    m_logNotReadWhole.clear();
    // A file the open project keeps beside it (its log, the log's index, its journal) is
    // read as no project: each descriptor of it opened and closed here would drop the
    // locks SQLite holds on it for the open project.
    if (const QString kept = KeptFiles::keptAt(fileName); !kept.isEmpty() && kept != KeptFiles::owner()) {
        recordRefusal(KeptFiles::refusalToRead(fileName));
        return false;
    }
    // Held before anything reads it. A file another program holds as its open project is
    // refused, even where SQLite's own locks on it went (closed under that program).
    std::shared_ptr<ProjectFileHold> hold = holdOf(fileName);
    if (hold->isHeldElsewhere()) {
        recordRefusal(tr("The project file \"%1\" cannot be opened: %2")
                          .arg(QDir::toNativeSeparators(fileName), QString::fromUtf8(sqlite3_errstr(SQLITE_BUSY))));
        return false;
    }
    // Judged before anything reads the file: SQLite's first reader makes the log's index anew.
    const LogReplay replay = replayOfLogBeside(fileName);
    const QStringList madeOnReading = logFilesMissing(fileName);
    // The file open now stays open, and takes what arrives meanwhile, until this
    // one is found to be a project file of this version.
    const ProjectFileCheck check = checkProjectFile(fileName, SchemaVersion);
    if (!check.refusal.isEmpty()) {
        recordRefusal(check.refusal);
        return false;
    }
    if (!replay.isWhole() && !keepLogNotReadWhole(fileName, replay)) {
        removeFilesMadeOnReading(madeOnReading);
        return false;
    }
    if (!connectTo(fileName, std::move(hold)))
        return false;
    // A journal that a write which did not end left beside the file is rolled back by
    // the first read: the file is taken as that leaves it. Its header is read through
    // SQLite's own descriptor: closing one of ours would drop SQLite's locks on the file.
    sqlite3_exec(defaultConnectionHandle(), "PRAGMA schema_version", nullptr, nullptr, nullptr);
    const QByteArray header = headerThroughSqlite(defaultConnectionHandle(), kHeaderBytes);
    m_well->setId(check.wellId);
    useWriteAheadLog(fileName);
    // The switch to the log waited its one wait for another program that reads or writes
    // the file: the project stays on the rollback journal, and saves wait for it no more.
    if (!m_writeAheadLog && (sqlite3_errcode(defaultConnectionHandle()) & 0xff) == SQLITE_BUSY)
        heldByAnotherProgram();
    // Switched to the log, the file is read through the log and its index beside it,
    // which a disk too full refuses: it is then left in the form it was found in.
    const QString unreadable = unreadableCause(defaultConnectionHandle(), fileName);
    if (!unreadable.isEmpty()) {
        recordRefusal(unreadable);
        return refuseToOpen(madeOnReading, header);
    }
    // Read before anything is written into the file: another program may have changed
    // it since the check.
    if (!readWellRow(*m_well))
        return refuseToOpen(madeOnReading, header);
    QSqlQuery circ;
    if (!circ.exec(QStringLiteral("SELECT * FROM \"circ\" LIMIT 1")))
        QSqlQuery().exec(QLatin1String(kCreateCirc));
    // A file written before the index gets it once, in one statement; a file that
    // cannot be written still reads its tables, only slower.
    QSqlQuery().exec(QLatin1String(IndexRowsByTrack));
    m_writeRefusal = writeRefusalOf(fileName, header);
    takeWellRead(*m_well);
    if (!m_logNotReadWhole.isEmpty()) {
        qCritical().noquote() << m_logNotReadWhole;
        emit damageFound(std::exchange(m_logNotReadWhole, QString()));
    }
    return true;
}

bool MwdDatabase::create(const QString& fileName)
{
    m_criticalLines.endRun();
    if (QFileInfo(fileName).isDir()) {
        recordRefusal(folderCause(fileName));
        return false;
    }
    // Refused before anything is closed or written.
    if (const QString refusal = newFileRefusal(fileName); !refusal.isEmpty()) {
        recordRefusal(refusal);
        return false;
    }
    // Made whole beside its place first, on a connection of its own: a file that cannot be
    // made (no such folder, no room) leaves the project open now as it is, with what it
    // keeps for a later save.
    ScratchFile scratch(fileName);
    if (scratch.path().isEmpty()) {
        recordRefusal(fileCannotBeMadeCause(scratch.errorString()));
        return false;
    }
    const int wellId = makeProjectFile(scratch.path(), fileName);
    if (wellId == -1)
        return false;
    // Held as it takes the name: the hold is the file's, and goes with it.
    auto hold = std::make_shared<ProjectFileHold>(scratch.path());
    // Nothing another program reads or writes is replaced, nor its journal or log
    // deleted; claimed, the file keeps every program off until it is replaced.
    const SqliteFileClaim claim(fileName);
    if (!claim.isTaken()) {
        recordRefusal(tr("Cannot replace file '%1'").arg(fileName) + QStringLiteral(": ")
                      + QString::fromUtf8(sqlite3_errstr(SQLITE_BUSY)));
        return false;
    }
    QString error;
    if (!scratch.replaceTarget(&error) || !removeFilesLeftBeside(fileName, &error)) {
        recordError(tr("Cannot replace file '%1'").arg(fileName) + QStringLiteral(": ") + error);
        return false;
    }
    if (!connectTo(fileName, std::move(hold)))
        return false;
    useWriteAheadLog(fileName);
    m_well->setId(wellId);
    if (!readWell(*m_well)) {
        recordError(tr("Failed to create new Well"));
        m_well->clear();
        return false;
    }
    return true;
}

QString MwdDatabase::newFileRefusal(const QString& fileName) const
{
    // The new file takes the name, and makes its log, index and journal beside it: a
    // file of the open project in any of these places would be replaced or deleted.
    for (const char* suffix : kOwnSuffixes) {
        const QString kept = KeptFiles::keptAt(fileName + QLatin1String(suffix));
        if (kept.isEmpty())
            continue;
        const QString name = QDir::toNativeSeparators(fileName);
        if (!*suffix && kept == KeptFiles::owner())
            return tr("\"%1\" is the project open now; a new project cannot be created over it. Please choose another "
                      "file name.")
                .arg(name);
        return tr("\"%1\" is a name of the files the open project \"%2\" keeps beside it: a new project cannot take "
                  "it. Please choose another file name.")
            .arg(name, QDir::toNativeSeparators(KeptFiles::owner()));
    }
    return {};
}

int MwdDatabase::makeProjectFile(const QString& path, const QString& target)
{
    const QString connection = QStringLiteral("velmora-new-project");
    int wellId = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (db.open()) {
            wellId = writeNewProject(db);
            // The statement that failed is the developer's to read (on stderr); the
            // operator reads what stopped it.
            sqlite3* handle = connectionHandle(db);
            if (wellId == -1 && (sqlite3_errcode(handle) & 0xff) != SQLITE_OK)
                recordRefusal(newFileCause(target, sqliteFailure(handle)));
            db.close();
        } else {
            recordRefusal(newFileCause(target, db.lastError().databaseText()));
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return wellId;
}

int MwdDatabase::writeNewProject(const QSqlDatabase& db)
{
    QSqlQuery(db).exec(QStringLiteral("PRAGMA foreign_keys=ON;"));
    QFile script(schemaScriptResource());
    if (!script.open(QIODevice::ReadOnly | QIODevice::Text)) {
        recordError(ioErrorText(script.errorString()));
        return -1;
    }
    if (!runScript(script, db))
        return -1;
    QSqlQuery index(db);
    if (!index.exec(QLatin1String(IndexRowsByTrack))) {
        recordSqlError(index);
        return -1;
    }
    createVarlogTriggers(db);
    return insertWell(db, tr("ULVAREK, Ltd"));
}

QString MwdDatabase::fileName() const
{
    return QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false).databaseName();
}

bool MwdDatabase::saveCopy(const QString& fileName)
{
    // A copy of a file that does not read whole would be taken for a whole one.
    if (!m_unreadable.isEmpty()) {
        m_lastError = m_unreadable;
        return false;
    }
    if (const QString refusal = KeptFiles::refusalToWrite(fileName); !refusal.isEmpty()) {
        recordError(refusal);
        return false;
    }
    QSqlQuery query;
    if (!query.prepare(QStringLiteral("VACUUM INTO ?"))) {
        recordSqlError(query);
        return false;
    }
    query.addBindValue(fileName);
    if (!query.exec()) {
        recordSqlError(query);
        return false;
    }
    return true;
}

void MwdDatabase::refreshWell()
{
    m_well->refresh();
    emit currentWellChanged();
}

QList<int> MwdDatabase::ids(const MwdDatabaseItem& item)
{
    std::string text = fmt::format("SELECT \"{}\" FROM \"{}\"", item.idColumn(), item.tableName());
    if (const MwdDatabaseItem* parent = item.parent())
        text += fmt::format(" WHERE \"{}\"={}", parent->idColumn(), parent->id());
    QList<int> result;
    QSqlQuery query;
    query.setForwardOnly(true);
    if (!query.exec(sqlText(text))) {
        readFailed(query.lastError().text());
        return result;
    }
    while (query.next())
        result.append(int(query.value(0).toUInt()));
    if (query.lastError().isValid())
        readFailed(query.lastError().text());
    return result;
}

bool MwdDatabase::remove(const MwdDatabaseItem& item)
{
    QSqlQuery query;
    if (!query.exec(sqlText(fmt::format("DELETE FROM \"{}\" WHERE \"{}\"={}", item.tableName(), item.idColumn(), item.id())))) {
        recordSqlError(query);
        return false;
    }
    clearError();
    return true;
}

bool MwdDatabase::removeRows(std::string_view table, std::string_view column, const QList<int>& ids)
{
    QSqlQuery query;
    if (!query.prepare(sqlText(fmt::format("DELETE FROM \"{}\" WHERE \"{}\"=?", table, column)))) {
        recordSqlError(query);
        return false;
    }
    SqlTransaction transaction;
    if (!transaction.isOpen()) {
        recordError(QStringLiteral("SqlError: ") + transaction.errorText());
        return false;
    }
    for (const int id : ids) {
        query.addBindValue(id);
        // All or nothing: a partly done delete is rolled back and reported.
        if (!query.exec()) {
            recordSqlError(query);
            return false;
        }
    }
    if (!transaction.commit()) {
        recordError(QStringLiteral("SqlError: ") + transaction.errorText());
        return false;
    }
    clearError();
    return true;
}

bool MwdDatabase::updateValue(const MwdDatabaseItem& item, std::string_view column, const QVariant& value)
{
    QSqlQuery query;
    if (!query.prepare(sqlText(fmt::format("UPDATE \"{}\" SET \"{}\"=? WHERE \"{}\"={}", item.tableName(), column,
                                           item.idColumn(), item.id())))) {
        recordSqlError(query);
        return false;
    }
    query.addBindValue(value);
    if (!query.exec()) {
        recordSqlError(query);
        return false;
    }
    clearError();
    return true;
}

bool MwdDatabase::logVariable(const QString& name, uint32_t brId, double newValue, double oldValue)
{
    return m_changeLog.append(name, brId, newValue, oldValue);
}

int MwdDatabase::insertWell(const QSqlDatabase& db, const QString& serviceCompany)
{
    QSqlQuery query(db);
    const bool ok = query.prepare(sqlText(fmt::format(
                        "INSERT INTO \"{0}\" (\"trgId\",\"brId\",\"wlServiceCo\") VALUES(-1, -1, ?)", m_well->tableName())))
        && (query.addBindValue(serviceCompany), query.exec());
    if (!ok) {
        recordSqlError(query);
        return -1;
    }
    return query.lastInsertId().toInt();
}

int MwdDatabase::insertBitrun(const MwdDatabaseItem& prototype)
{
    const MwdDatabaseItem* well = prototype.parent();
    QSqlQuery query;
    if (!query.exec(sqlText(fmt::format("INSERT INTO \"{0}\" (\"{1}\",\"brNo\") VALUES({2}, (SELECT coalesce(MAX(\"brNo\"), "
                                        "0) + 1 FROM \"{0}\" WHERE \"{1}\"={2}))",
                                        prototype.tableName(), well->idColumn(), well->id())))) {
        recordSqlError(query);
        return -1;
    }
    return query.lastInsertId().toInt();
}

int MwdDatabase::insertTarget(const MwdTargets::Item& prototype)
{
    const MwdDatabaseItem* well = prototype.parent();
    QSqlQuery query;
    const bool ok = query.prepare(sqlText(fmt::format("INSERT INTO \"{0}\" (\"{1}\",\"trgName\") VALUES({2}, ?)",
                                                      prototype.tableName(), well->idColumn(), well->id())))
        && (query.addBindValue(prototype.name), query.exec());
    if (!ok) {
        recordSqlError(query);
        return -1;
    }
    return query.lastInsertId().toInt();
}

bool MwdDatabase::selectRow(const MwdDatabaseItem& item, QSqlQuery& query)
{
    if (!query.exec(sqlText(fmt::format("SELECT * FROM \"{}\" WHERE \"{}\"={}", item.tableName(), item.idColumn(), item.id())))) {
        readFailed(query.lastError().text());
        return false;
    }
    if (!query.next()) {
        if (query.lastError().isValid()) {
            readFailed(query.lastError().text());
            return false;
        }
        recordError(QStringLiteral("SqlError: no row %1 in table %2").arg(item.id()).arg(QString::fromStdString(item.tableName())));
        return false;
    }
    return true;
}

bool MwdDatabase::readWell(MwdWell& well)
{
    if (!readWellRow(well))
        return false;
    takeWellRead(well);
    return true;
}

bool MwdDatabase::readWellRow(MwdWell& well)
{
    QSqlQuery query;
    if (!selectRow(well, query))
        return false;
    const auto text = [&](const char* column) { return query.value(QLatin1String(column)).toString().trimmed(); };
    const auto number = [&](const char* column) { return query.value(QLatin1String(column)).toDouble(); };
    // An empty id names no row: it is no current target or run, not row 0.
    const auto idOrNone = [&](const char* column) {
        const QVariant value = query.value(QLatin1String(column));
        return value.isNull() ? -1 : value.toInt();
    };
    well.targets().setId(idOrNone("trgId"));
    well.bitruns().setId(idOrNone("brId"));
    well.version = query.value(QStringLiteral("wlVersion")).toInt();
    WellData& data = well.data;
    data.name = text("wlName");
    data.serviceCo = text("wlServiceCo");
    data.customer = text("wlCustomer");
    data.field = text("wlField");
    data.pad = text("wlPad");
    data.location = text("wlLocation");
    data.northRef = query.value(QStringLiteral("wlNorthRef")).toInt();
    data.altitude = number("wlAltitude");
    data.be = number("wlBe");
    data.dip = number("wlDipe");
    data.decl = number("wlDecl");
    data.orgNS = number("wlOrgNS");
    data.orgEW = number("wlOrgEW");
    data.logoPixmap = WellData::logoFromBytes(query.value(QStringLiteral("wlLogo")).toByteArray());
    return true;
}

void MwdDatabase::takeWellRead(MwdWell& well)
{
    well.ensureSystemTracks();
    well.refresh();
    emit currentWellChanged();
}

bool MwdDatabase::readBitrun(MwdBitruns::Item& item)
{
    QSqlQuery query;
    if (!selectRow(item, query))
        return false;
    item.brNo = query.value(QStringLiteral("brNo")).toInt();
    item.dpSerial = query.value(QStringLiteral("dpSerial")).toString();
    item.dpModel = query.value(QStringLiteral("dpModel")).toInt();
    item.dpDistance = query.value(QStringLiteral("dpDistance")).toDouble();
    item.dpDAO = query.value(QStringLiteral("dpDAO")).toDouble();
    item.gpDistance = query.value(QStringLiteral("gpDistance")).toDouble();
    item.rpModel = query.value(QStringLiteral("rpModel")).toInt();
    item.rpDistA = query.value(QStringLiteral("rpDistA")).toDouble();
    item.toolFaceCorrection = -item.dpDAO;
    return true;
}

bool MwdDatabase::readTarget(MwdTargets::Item& item)
{
    QSqlQuery query;
    if (!selectRow(item, query))
        return false;
    item.name = query.value(QStringLiteral("trgName")).toString();
    item.direction = query.value(QStringLiteral("trgDir")).toDouble();
    item.vs = query.value(QStringLiteral("trgVS")).toDouble();
    item.tvd = query.value(QStringLiteral("trgTVD")).toDouble();
    item.radius = query.value(QStringLiteral("trgRadius")).toDouble();
    return true;
}

bool MwdDatabase::runScript(QIODevice& script, const QSqlDatabase& db)
{
    QString statement;
    int line = 0;
    while (!script.atEnd()) {
        ++line;
        const QString text = QString::fromUtf8(script.readLine(1024)).simplified();
        if (text.isEmpty() || text.front() == u'-' || text.front() == u'#')
            continue;
        statement += u' ' + text;
        if (!statement.endsWith(u';'))
            continue;
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            recordError(QStringLiteral("Error: %1\nAn error occurred while executing at line %2:\n%3")
                            .arg(query.lastError().text())
                            .arg(line)
                            .arg(statement));
            return false;
        }
        statement.clear();
    }
    return true;
}

bool MwdDatabase::createVarlogTriggers(const QSqlDatabase& db)
{
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("SELECT * FROM \"varlog\" LIMIT 1")))
        return false;
    for (const VarlogTrigger& trigger : kVarlogTriggers) {
        QSqlQuery query(db);
        if (!query.exec(sqlText(fmt::format(fmt::runtime(kTriggerText), trigger.column, trigger.name, trigger.table))))
            recordSqlError(query);
    }
    return true;
}

void MwdDatabase::recordSqlError(const QSqlQuery& query)
{
    recordError(QStringLiteral("SqlError: ") + query.lastError().text());
}

void MwdDatabase::clearError()
{
    m_lastError.clear();
    m_criticalLines.endRun();
    sqlite3* connection = defaultConnectionHandle();
    if (std::exchange(m_heldByAnother, false) && connection)
        sqlite3_busy_timeout(connection, kBusyWaitMs);
}

void MwdDatabase::heldByAnotherProgram()
{
    m_heldByAnother = true;
    sqlite3_busy_timeout(defaultConnectionHandle(), kBusyWaitWhileHeldMs);
}

QString MwdDatabase::holdOfAnotherProgram() const
{
    if (!m_heldByAnother)
        return {};
    return tr("Another program holds the project file \"%1\": nothing is saved into it until that program lets it "
              "go, and what is not saved is kept until then.")
        .arg(QDir::toNativeSeparators(fileName()));
}

void MwdDatabase::recordError(const QString& text)
{
    if (!m_heldByAnother && isLockedCause(text) && defaultConnectionHandle())
        heldByAnotherProgram();
    // A write refused because a part of the file could not be read names that part; one
    // refused by a file that took no writes since it opened (and is still there), why.
    const bool refused = text.contains(QLatin1String("readonly database"));
    if (refused && !m_unreadable.isEmpty())
        m_lastError = m_unreadable;
    else if (refused && !m_writeRefusal.isEmpty() && QFileInfo::exists(fileName()))
        m_lastError = QStringLiteral("%1 (%2)").arg(m_writeRefusal, text);
    else
        m_lastError = projectFailureCause(text);
    m_criticalLines.say(m_lastError);
}

void MwdDatabase::readFailed(const QString& reason)
{
    // Another program's lock held past the wait keeps nothing unread for good.
    if (!m_unreadable.isEmpty() || reason.contains(QLatin1String("is locked"))) {
        recordError(reason);
        return;
    }
    // SQLite refuses every change on the connection from here on, the saves' included;
    // what is already in the file stays readable.
    sqlite3_exec(defaultConnectionHandle(), "PRAGMA query_only=1", nullptr, nullptr, nullptr);
    m_unreadable = tr("Part of the project file cannot be read: %1. It stays open read-only: what could not be "
                      "read is not shown, and nothing is saved into the file until it is opened again.")
                       .arg(projectFailureCause(reason));
    m_lastError = m_unreadable;
    m_criticalLines.say(m_lastError);
    emit damageFound(m_unreadable);
}

void MwdDatabase::recordSaveError(const QString& text)
{
    recordError(text);
    emit saveFailed(m_lastError);
}

QString MwdDatabase::writeRefusal() const
{
    return m_writeRefusal;
}

QString MwdDatabase::lostLogPath() const
{
    return m_writeAheadLog ? m_writeAheadLog->lostPath() : QString();
}

void MwdDatabase::recordRefusal(const QString& text)
{
    m_lastError = commonFailureCause(text);
    m_criticalLines.say(m_lastError);
}

bool MwdDatabase::refuseToOpen(const QStringList& madeOnReading, const QByteArray& headerFound)
{
    const QString file = fileName();
    // Only a log that holds nothing goes with the switch: nothing was committed into it.
    const bool logEmpty = QFileInfo(file + QStringLiteral("-wal")).size() == 0;
    // Held until its header is back: another program that took it between would have
    // its own header written over.
    const std::shared_ptr<ProjectFileHold> hold = m_hold;
    disconnectAll();
    if (!headerFound.isEmpty() && logEmpty && !restoreHeader(file, headerFound))
        qWarning().noquote() << "The project file" << file << "stays in the form of an open file";
    removeFilesMadeOnReading(madeOnReading);
    return false;
}

void MwdDatabase::useWriteAheadLog(const QString& fileName)
{
    // Renewed between transactions, not inside the commit that found it gone.
    m_writeAheadLog = WriteAheadLog::use(defaultConnectionHandle(), fileName, [this] {
        QMetaObject::invokeMethod(this, &MwdDatabase::renewLostLog, Qt::QueuedConnection);
    });
}

// What the lost log holds is copied into the file, so no commit announced before is
// lost, and a new log beside the file takes the commits that were refused once they
// are saved again. Inside a transaction it waits for the next refused commit.
void MwdDatabase::renewLostLog()
{
    if (!m_writeAheadLog || m_writeAheadLog->lostPath().isEmpty() || defaultConnectionInTransaction())
        return;
    if (!m_writeAheadLog->renew())
        qWarning().noquote() << "The lost log of" << fileName() << "cannot be renewed yet";
}

bool MwdDatabase::keepLogNotReadWhole(const QString& fileName, const LogReplay& replay)
{
    const QString log = fileName + QStringLiteral("-wal");
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString kept = QStringLiteral("%1.not-read-back-%2").arg(log, stamp);
    for (int n = 2; QFileInfo::exists(kept); ++n)
        kept = QStringLiteral("%1.not-read-back-%2-%3").arg(log, stamp).arg(n);
    QString error;
    const QString name = QDir::toNativeSeparators(log);
    if (!copyOutsideSqlite(log, kept, &error)) {
        recordRefusal(tr("The log \"%1\" beside the project file does not read back whole, and it cannot be kept "
                         "beside it: %2")
                          .arg(name, error));
        return false;
    }
    QString loss;
    switch (replay.loss) {
    case LogReplay::Loss::Header: loss = tr("its header is damaged, so none of its frames is read"); break;
    case LogReplay::Loss::Frame:
        loss = tr("%1 of its %2 frames are read, and a commit after them is not").arg(replay.framesRead).arg(replay.framesInLog);
        break;
    case LogReplay::Loss::Indexed:
        loss = tr("%1 of the %2 frames committed to it are read").arg(replay.framesRead).arg(replay.framesIndexed);
        break;
    case LogReplay::Loss::None: break;
    }
    m_logNotReadWhole = tr("The log \"%1\" beside the project file does not read back whole: %2. The project opens as "
                           "far as it reads, and the log is kept as \"%3\".")
                            .arg(name, loss, QDir::toNativeSeparators(kept));
    return true;
}

std::shared_ptr<ProjectFileHold> MwdDatabase::holdOf(const QString& fileName) const
{
    // A second hold of this process on the file would find the first in its way.
    if (m_hold && m_hold->holds(fileName))
        return m_hold;
    return std::make_shared<ProjectFileHold>(fileName);
}

bool MwdDatabase::connectTo(const QString& fileName, std::shared_ptr<ProjectFileHold> hold)
{
    disconnectAll();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(fileName);
    if (!db.open()) {
        recordError(db.lastError().text());
        return false;
    }
    m_hold = std::move(hold);
    QSqlQuery(db).exec(QStringLiteral("PRAGMA foreign_keys=ON;"));
    m_track->forgetColumnMap();
    m_heldByAnother = false;
    // SQLite keeps the log beside the file a link leads to, not beside the link.
    const char* opened = sqlite3_db_filename(defaultConnectionHandle(), "main");
    KeptFiles::keep(QStringList{fileName} + ownFilesOf(opened ? QFile::decodeName(opened) : fileName));
    return true;
}

QString MwdDatabase::writeRefusalOf(const QString& fileName, const QByteArray& header) const
{
    // A write version above the journal's (1) and the log's (2) is a later format's: SQLite
    // reads such a file and writes nothing into it.
    if (header.size() > kWriteVersionByte && quint8(header[kWriteVersionByte]) > 2)
        return laterFormatCause();
    if (sqlite3_db_readonly(defaultConnectionHandle(), "main") == 1)
        return readOnlyCause();
    // Beside the rollback journal every commit makes a journal in the file's folder.
    if (!m_writeAheadLog && !QFileInfo(QFileInfo(fileName).absolutePath()).isWritable())
        return readOnlyCause();
    return {};
}

void MwdDatabase::disconnectAll()
{
    // What is said of the last tries of a file that closes follows what was said before.
    m_criticalLines.endRun();
    if (!fileName().isEmpty())
        emit aboutToClose();
    m_criticalLines.endRun();
    m_unreadable.clear();
    m_well->clear();
    m_changeLog.forgetPending();
    m_writeRefusal.clear();
    m_heldByAnother = false;
    const QString leftInLogFormat = m_writeAheadLog ? m_writeAheadLog->leave() : QString();
    m_writeAheadLog.reset();
    for (const QString& name : QSqlDatabase::connectionNames())
        QSqlDatabase::removeDatabase(name);
    KeptFiles::keep({});
    // A file renamed under the program could not be switched back under its old name:
    // closed, it is switched under the one it has now.
    if (!leftInLogFormat.isEmpty() && !WriteAheadLog::leaveClosed(leftInLogFormat))
        qWarning().noquote() << "The project file" << leftInLogFormat << "stays in the form of an open file";
    // Let go once the file is back in the journal's form.
    m_hold.reset();
}
