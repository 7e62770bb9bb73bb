#include "project/MwdDatabase.h"
#include "project/MwdDatabaseTrack.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "project/MwdWellConfig.h"
#include "project/MwdWell.h"
#include "project/ProjectFileCopy.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/SmallFilesystem.h"
#include "tests/support/TestMain.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <functional>
#include <memory>

using testsupport::committedValue;
using testsupport::fileBytes;
using testsupport::sqlExec;
using testsupport::sqlValue;
using testsupport::SqliteShell;
using testsupport::TempProject;

namespace {

MwdDatabase* db()
{
    return MwdDatabase::instance();
}

int count(const QString& sql)
{
    return sqlValue(sql).toInt();
}

// A second refused file is made from a good one by the statement, then closed.
enum class Damage {
    EmptyWell,
    OldVersion,
    TextVersion,
    NotSqlite,
    Truncated,
    EmptyFile,
    CutShort,
    Statement,    // another program's statement changed the file (the cutShort column holds it)
    HeaderChanged // a field of the file's header changed (the cutShort column holds its offset and hex bytes)
};

// What the operator does to the open project file or to the log beside it.
enum class Move { DeleteFile, RenameFile, DeleteLog, RenameLog };

// Why the project file refuses a write.
enum class Refusal { FullDisk, ReadOnlyMedium, LockedByAnother };

// Bytes 18 and 19 of the header: 1 for a rollback journal, 2 for a log.
bool isInJournalFormat(const QString& file)
{
    return fileBytes(file).mid(18, 2) == QByteArray("\x01\x01");
}

bool hasNoLogBeside(const QString& file)
{
    return !QFile::exists(file + "-wal") && !QFile::exists(file + "-shm");
}

MwdTable* loggingTable()
{
    return MwdTables::instance()->table(MwdTables::instance()->headers().at(1).trackId);
}

int rowsIn(const QString& file, int trackId)
{
    return committedValue(file, QStringLiteral("SELECT count(*) FROM nv WHERE trackId=%1").arg(trackId)).toInt();
}

// The rows a reader finds in the file and the log beside it alone, as the program
// killed now would leave them.
int rowsLeftByAKill(const QString& file, int trackId)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("killed.db"));
    if (!QFile::copy(file, copy) || (QFile::exists(file + "-wal") && !QFile::copy(file + "-wal", copy + "-wal")))
        return -1;
    return rowsIn(copy, trackId);
}

// The program opens the file while another program reads it: the switch to the log
// waits its turn and is refused, and the program runs on the rollback journal.
bool openOnTheRollbackJournal(const QString& file)
{
    db()->close();
    SqliteShell holder(file);
    if (!holder.run(QStringLiteral("BEGIN; SELECT count(*) FROM wl;")))
        return false;
    const bool opened = db()->open(file);
    return holder.run(QStringLiteral("COMMIT;")) && opened
        && sqlValue(QStringLiteral("PRAGMA journal_mode")).toString() == QStringLiteral("delete");
}

} // namespace

Q_DECLARE_METATYPE(Damage)
Q_DECLARE_METATYPE(Move)
Q_DECLARE_METATYPE(Refusal)

// The project file: creation from the schema, opening with its checks, triggers,
// backups and the generic row statements.
class TestProjectDatabase : public QObject {
    Q_OBJECT
private slots:
    void createReplacesFileWithSchemaContent()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("old.db");
        {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("not even a database, but it has data");
        }
        QVERIFY2(db()->create(file), qPrintable(db()->lastError()));
        QCOMPARE(db()->fileName(), file);
        QCOMPARE(count("SELECT count(*) FROM wl"), 1);
        QCOMPARE(count("SELECT wlVersion FROM wl"), 440);
        QCOMPARE(sqlValue("SELECT wlServiceCo FROM wl").toString(), QStringLiteral("ULVAREK, Ltd"));
        QCOMPARE(count("SELECT count(*) FROM trg"), 1);
        QVERIFY(sqlValue("SELECT trgName FROM trg").isNull());
        QCOMPARE(count("SELECT trgId FROM trg"), count("SELECT trgId FROM wl"));
        QCOMPARE(count("SELECT brId FROM wl"), -1);
        QCOMPARE(count("SELECT count(*) FROM br"), 0);
        QCOMPARE(count("SELECT count(*) FROM track WHERE trackLev0=0"), 3);
        QCOMPARE(count("SELECT count(*) FROM track WHERE trackLev0=1"), 2);
        QCOMPARE(count("SELECT count(*) FROM sqlite_master WHERE type='trigger'"), 5);
        QCOMPARE(count("SELECT count(*) FROM sqlite_master WHERE name='circ'"), 0);
        QCOMPARE(db()->well()->id(), count("SELECT wlId FROM wl"));
        QCOMPARE(db()->well()->version, 440);
    }

    void createOverAProjectWithData()
    {
        TempProject project;
        QVERIFY(MwdWellConfig::instance()->setValue("wits", 1));
        MwdBitruns::instance()->current();
        QVERIFY(sqlExec("INSERT INTO nv (trackId, nvData) SELECT trackId, x'00' FROM track"));
        QVERIFY(db()->open(project.filePath())); // adds circ
        db()->close(); // the open project is never replaced
        QVERIFY(db()->create(project.filePath()));
        for (const char* table : {"nv", "mwd", "br", "config", "varlog"})
            QCOMPARE(count(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))), 0);
        QCOMPARE(count("SELECT count(*) FROM wl"), 1);
        QCOMPARE(count("SELECT count(*) FROM trg"), 1);
        QCOMPARE(count("SELECT count(*) FROM track"), 5);
        QCOMPARE(count("SELECT count(*) FROM sqlite_master WHERE name='circ'"), 0);
    }

    // A log left beside the file replaced (its program ended without closing it) is
    // no part of the new project, which comes into its place whole: SQLite would read
    // such a log in as the file's content (it drops one only beside an empty file).
    void createOverAFileWithALogLeftBesideIt()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("left.db");
        const QString running = dir.filePath("running.db");
        {
            QSqlDatabase left = QSqlDatabase::addDatabase("QSQLITE", "left");
            left.setDatabaseName(running);
            QVERIFY(left.open());
            QSqlQuery query(left);
            QVERIFY(query.exec("PRAGMA journal_mode=WAL") && query.exec("PRAGMA wal_autocheckpoint=0")
                    && query.exec("CREATE TABLE left_behind (x)") && query.exec("INSERT INTO left_behind VALUES (1)"));
            // As a crash leaves them: the file, and beside it the log with its last commits.
            QVERIFY(QFile::copy(running, file) && QFile::copy(running + "-wal", file + "-wal"));
        }
        QSqlDatabase::removeDatabase("left");
        QVERIFY2(db()->create(file), qPrintable(db()->lastError()));
        QCOMPARE(count("SELECT count(*) FROM sqlite_master WHERE name='left_behind'"), 0);
        QCOMPARE(count("SELECT count(*) FROM wl"), 1);
    }

    void schemaScriptKeepsItsStatementOrder()
    {
        QFile script(QStringLiteral(":resources/create_database.sql"));
        QVERIFY(script.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList order;
        QStringList comments;
        for (const QString& line : QString::fromUtf8(script.readAll()).split('\n')) {
            if (line.startsWith("--"))
                comments << line;
            else if (line.startsWith("DROP") || line.startsWith("CREATE"))
                order << line.section(' ', 0, line.startsWith("DROP") ? 4 : 2).remove('(').trimmed();
        }
        QCOMPARE(comments, (QStringList{"-- well data", "-- targets", "-- Tracks", "-- bitruns", "-- Various settings",
                                        "-- Logging data", "-- Surveys data"}));
        const QStringList tables{"wl", "trg", "track", "br", "config", "nv", "mwd", "\"varlog\""};
        QStringList expected;
        for (const QString& table : tables)
            expected << "DROP TABLE IF EXISTS " + table + ";" << "CREATE TABLE " + table;
        QCOMPARE(order, expected);
    }

    void openAddsCircOnce()
    {
        TempProject project;
        QVERIFY(project.isOpen());
        QVERIFY2(db()->open(project.filePath()), qPrintable(db()->lastError()));
        QCOMPARE(count("SELECT count(*) FROM sqlite_master WHERE name='circ'"), 1);
        const int objects = count("SELECT count(*) FROM sqlite_master");
        QVERIFY(db()->open(project.filePath()));
        QCOMPARE(count("SELECT count(*) FROM sqlite_master"), objects);
        QCOMPARE(count("SELECT count(*) FROM track"), 5);
    }

    // Each logging table is found through an index on its track, in new files and in
    // files written before it, which get it when they open.
    void rowsAreFoundByTrackThroughAnIndex_data()
    {
        QTest::addColumn<bool>("writtenBefore");
        QTest::newRow("new file") << false;
        QTest::newRow("file written without the index") << true;
    }
    void rowsAreFoundByTrackThroughAnIndex()
    {
        QFETCH(bool, writtenBefore);
        TempProject project;
        QVERIFY(sqlExec("INSERT INTO nv (trackId, nvData) SELECT trackId, x'00' FROM track"));
        if (writtenBefore)
            QVERIFY(sqlExec("DROP INDEX nvTrackId"));
        QCOMPARE(count("SELECT count(*) FROM sqlite_master WHERE name='nvTrackId'"), writtenBefore ? 0 : 1);
        QVERIFY2(db()->open(project.filePath()), qPrintable(db()->lastError()));
        QCOMPARE(sqlValue("SELECT sql FROM sqlite_master WHERE type='index' AND tbl_name='nv'").toString(),
                 QStringLiteral("CREATE INDEX \"nvTrackId\" ON \"nv\" (\"trackId\")"));
        QSqlQuery plan;
        QVERIFY(plan.exec("EXPLAIN QUERY PLAN SELECT count(*) FROM nv WHERE trackId=1") && plan.next());
        QVERIFY2(plan.value(3).toString().contains("USING COVERING INDEX nvTrackId"), qPrintable(plan.value(3).toString()));
        QCOMPARE(count("SELECT count(*) FROM nv WHERE trackId=1"), 1);
        // Opening again finds it there and changes nothing.
        const int objects = count("SELECT count(*) FROM sqlite_master");
        QVERIFY(db()->open(project.filePath()));
        QCOMPARE(count("SELECT count(*) FROM sqlite_master"), objects);
    }

    void runScript_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("tables");
        QTest::newRow("comments") << QByteArray("-- a;\n# b;\n   - c;\n\nCREATE TABLE a (x);\nCREATE TABLE\n b (y)\n;\n")
                                  << true << QString() << QStringList{"a", "b"};
        QTest::newRow("third statement wrong")
            << QByteArray("CREATE TABLE a (x);\n-- two\nCREATE TABLE b (y);\nCREATE\nTABLLE c (z);\nCREATE TABLE d (w);\n")
            << false << QStringLiteral("An error occurred while executing at line 5:\n CREATE TABLLE c (z);")
            << QStringList{"a", "b"};
        QTest::newRow("unterminated last statement") << QByteArray("CREATE TABLE a (x);\nCREATE TABLE b (y)") << true
                                                     << QString() << QStringList{"a"};
    }
    void runScript()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        QFETCH(QStringList, tables);
        TempProject project;
        for (const char* table : {"a", "b", "c", "d"})
            sqlExec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(table)));
        QBuffer buffer(&script);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        if (!ok)
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Error: "));
        QCOMPARE(db()->runScript(buffer, QSqlDatabase::database()), ok);
        if (!ok) {
            QVERIFY2(db()->lastError().startsWith("Error: "), qPrintable(db()->lastError()));
            QVERIFY2(db()->lastError().endsWith(error), qPrintable(db()->lastError()));
        }
        QStringList made;
        QSqlQuery query("SELECT name FROM sqlite_master WHERE type='table' AND length(name)=1 ORDER BY name");
        while (query.next())
            made << query.value(0).toString();
        QCOMPARE(made, tables);
    }

    // Whatever part of the file opening reads is damaged, the file is refused before
    // anything is written into it. A value cut short (a well logo whose page leads to
    // no more of it) still lets the well's id and version read.
    void openRefusesWithoutWriting_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<QString>("cutShort"); // the value stored, then cut short
        QTest::addColumn<QString>("unreadable"); // what no longer reads whole then
        QTest::addColumn<QString>("message"); // %1: the file
        const auto row = [](const char* name, Damage damage, const QString& message) {
            QTest::newRow(name) << damage << QString() << QString() << message;
        };
        row("empty wl", Damage::EmptyWell, QStringLiteral("Velmora data is not found"));
        row("version 439", Damage::OldVersion, QStringLiteral("Database version '439' is not supported"));
        row("broken wl row", Damage::TextVersion, QStringLiteral("Database version '0' is not supported"));
        row("not sqlite", Damage::NotSqlite,
            QStringLiteral("The file is not a project file (The project file \"%1\" cannot be opened: file is not a "
                           "database)"));
        const QString damaged =
            QStringLiteral("The project file is damaged (The project file \"%1\" cannot be opened: database disk image "
                           "is malformed)");
        row("truncated", Damage::Truncated, damaged);
        row("empty file", Damage::EmptyFile, QStringLiteral("Velmora data is not found"));
        QTest::newRow("well logo cut short") << Damage::CutShort << "UPDATE wl SET wlLogo=randomblob(20000)"
                                             << "SELECT * FROM wl" << damaged;
        QTest::newRow("columns of a track cut short")
            << Damage::CutShort << "UPDATE track SET trackCols=randomblob(20000) WHERE trackId=(SELECT max(trackId) FROM track)"
            << "SELECT * FROM track" << damaged;
        QTest::newRow("current target's name cut short")
            << Damage::CutShort << "UPDATE trg SET trgName=randomblob(20000) WHERE trgId=(SELECT trgId FROM wl)"
            << "SELECT * FROM trg" << damaged;
        // The header's fields another program or a bad sector changed: each is damage.
        const auto headerRow = [&](const char* name, const char* field, const QString& sqlite) {
            QTest::newRow(name) << Damage::HeaderChanged << QString::fromLatin1(field) << QString()
                                << QStringLiteral("The project file is damaged (The project file \"%1\" cannot be "
                                                  "opened: %2)")
                                       .arg(QStringLiteral("%1"), sqlite);
        };
        headerRow("schema format 5", "44:00000005", QStringLiteral("unsupported file format"));
        headerRow("page count lowered", "28:00000003", QStringLiteral("database disk image is malformed"));
        headerRow("text in UTF-16", "56:00000002", QStringLiteral("malformed database schema (\u6C77)"));
        // Every save names its columns and tables: a file another program changed so is
        // refused as it opens, not at every save after.
        const QString layout = QStringLiteral("The project file is not laid out as a project (The project file \"%1\" "
                                              "cannot be opened: %2)");
        QTest::newRow("a column renamed") << Damage::Statement << "ALTER TABLE nv RENAME COLUMN trackId TO track"
                                          << QString() << layout.arg("%1", "its table \"nv\" has no column \"trackId\"");
        QTest::newRow("a column dropped") << Damage::Statement << "ALTER TABLE config DROP COLUMN cfgValue" << QString()
                                          << layout.arg("%1", "its table \"config\" has no column \"cfgValue\"");
        QTest::newRow("a table renamed") << Damage::Statement << "ALTER TABLE varlog RENAME TO changes" << QString()
                                         << layout.arg("%1", "it has no table \"varlog\"");
    }
    void openRefusesWithoutWriting()
    {
        QFETCH(Damage, damage);
        QFETCH(QString, cutShort);
        QFETCH(QString, unreadable);
        QFETCH(QString, message);
        TempProject project;
        QVERIFY(project.isOpen());
        const QString file = project.filePath();
        if (message.contains(QLatin1String("%1")))
            message = message.arg(QDir::toNativeSeparators(file));
        switch (damage) {
        case Damage::EmptyWell:
            QVERIFY(sqlExec("DELETE FROM wl"));
            break;
        case Damage::OldVersion:
            QVERIFY(sqlExec("UPDATE wl SET wlVersion=439, trgId=-1"));
            QVERIFY(sqlExec("DELETE FROM track"));
            break;
        case Damage::TextVersion:
            QVERIFY(sqlExec("UPDATE wl SET wlVersion='x', trgId=NULL, brId='?'"));
            break;
        case Damage::CutShort:
            QVERIFY(testsupport::makeProjectWithValueCutShort(file, cutShort));
            QVERIFY(testsupport::readsWhole(file, QStringLiteral("SELECT wlId, wlVersion, trgId FROM wl")));
            QVERIFY(!testsupport::readsWhole(file, unreadable));
            break;
        case Damage::Statement:
            QVERIFY(sqlExec(cutShort));
            break;
        default:
            break;
        }
        TempProject other(QStringLiteral("other.db")); // moves the connection off the damaged file
        const int otherWell = db()->well()->id();
        QByteArray bytes = fileBytes(file);
        if (damage == Damage::NotSqlite || damage == Damage::EmptyFile || damage == Damage::Truncated) {
            bytes = damage == Damage::NotSqlite ? QByteArray("This is a text file, not a well.\n").repeated(200)
                  : damage == Damage::Truncated ? bytes.left(bytes.size() / 3)
                                                : QByteArray();
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(bytes);
        }
        if (damage == Damage::HeaderChanged) {
            const QByteArray field = QByteArray::fromHex(cutShort.section(u':', 1).toLatin1());
            bytes.replace(cutShort.section(u':', 0, 0).toInt(), field.size(), field);
            QVERIFY(testsupport::writeFileBytes(file, bytes));
        }
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("."));
        QSignalSpy changed(db(), &MwdDatabase::currentWellChanged);
        QVERIFY(!db()->open(file));
        QCOMPARE(db()->lastError(), message);
        // The project open before stays open, its well as it was.
        QCOMPARE(db()->fileName(), other.filePath());
        QCOMPARE(db()->well()->id(), otherWell);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(fileBytes(file), bytes);
        QVERIFY(!QFileInfo::exists(file + "-journal"));
        QVERIFY(hasNoLogBeside(file));
    }

    // A file may lack what no statement of the program names, and station values, which
    // each file's survey table maps as it has them: it opens, and saves go on.
    void fileLackingOnlyColumnsNoSaveNamesOpens()
    {
        TempProject project;
        QVERIFY(sqlExec("ALTER TABLE track DROP COLUMN trackFmt"));
        QVERIFY(sqlExec("ALTER TABLE mwd DROP COLUMN mwdDLS"));
        TempProject other(QStringLiteral("other.db"));
        QVERIFY2(db()->open(project.filePath()), qPrintable(db()->lastError()));
        QVERIFY2(loggingTable()->appendRecords(QList<MwdRecord>(2)), qPrintable(db()->lastError()));
    }

    // A file refused on opening is not ours: its log is not copied into it on the way
    // out, and it is left as it was, the log beside it included, with nothing added
    // beside it.
    void refusedFileInTheLogsFormatIsLeftByteForByte_data()
    {
        QTest::addColumn<bool>("project");
        QTest::addColumn<bool>("withLog");
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("message");
        const QStringList readings{"CREATE TABLE readings (t, v)", "INSERT INTO readings VALUES (1, 2)"};
        QTest::newRow("another program's file") << false << true << readings
                                                << QStringLiteral("Velmora data is not found");
        QTest::newRow("project of another version") << true << true << QStringList{"UPDATE wl SET wlVersion=439"}
                                                    << QStringLiteral("Database version '439' is not supported");
        QTest::newRow("another program's file copied without its log")
            << false << false << readings << QStringLiteral("Velmora data is not found");
    }
    void refusedFileInTheLogsFormatIsLeftByteForByte()
    {
        QFETCH(bool, project);
        QFETCH(bool, withLog);
        QFETCH(QStringList, statements);
        QFETCH(QString, message);
        TempProject made;
        const QString source = made.path(QStringLiteral("source.db"));
        if (project)
            QVERIFY(db()->saveCopy(source));
        const QString file = made.path(QStringLiteral("refused.db"));
        QVERIFY(testsupport::copyKilledWithItsLog(source, file, statements, testsupport::LogIndex::Left));
        if (!withLog)
            QVERIFY(QFile::remove(file + "-wal"));
        const QByteArray bytes = fileBytes(file);
        const QByteArray log = fileBytes(file + "-wal");
        QCOMPARE(log.isEmpty(), !withLog);

        QTest::ignoreMessage(QtCriticalMsg, qPrintable(message));
        QVERIFY(!db()->open(file));
        QCOMPARE(db()->lastError(), message);
        QVERIFY(fileBytes(file) == bytes);
        QCOMPARE(QFile::exists(file + "-wal"), withLog);
        QVERIFY(fileBytes(file + "-wal") == log);
        QVERIFY(!QFile::exists(file + "-shm"));
    }

    // SQLite reads a file in the log's format only with a log beside it, and makes one
    // when it is missing: in a folder that cannot be written to, the file cannot be
    // read at all, which is no file without a well.
    void fileInTheLogsFormatAloneInAReadOnlyFolderIsToldUnopenable()
    {
        QTemporaryDir dir;
        testsupport::SmallFilesystem medium(dir.filePath(QStringLiteral("medium")), 4 << 20);
        if (!medium.mounted())
            QSKIP(qPrintable(medium.error()));
        TempProject project;
        QVERIFY(sqlExec("PRAGMA wal_checkpoint(TRUNCATE)")); // the file alone holds everything
        const QString copied = medium.filePath(QStringLiteral("copied.db"));
        QVERIFY(QFile::copy(project.filePath(), copied));
        QCOMPARE(fileBytes(copied).mid(18, 2), QByteArray("\x02\x02"));
        QVERIFY(medium.makeReadOnly());

        const QString message = QStringLiteral(
            "The project file \"%1\" cannot be opened: it is in the form a project file has while it is open, with a "
            "log beside it, and no log can be made in its folder, which cannot be written to. Copy the file into a "
            "folder that can be written to and open it there.").arg(QDir::toNativeSeparators(copied));
        QTest::ignoreMessage(QtCriticalMsg, qPrintable(message));
        QVERIFY(!db()->open(copied));
        QCOMPARE(db()->lastError(), message);
        QCOMPARE(db()->fileName(), project.filePath());
    }

    // Opening switches a file to the log, which wants an index beside the file: on a
    // disk too full for it the opening is refused, as a full disk, and the file is left
    // byte for byte as it was, in the journal's format, with nothing beside it.
    void openingRefusedOnAFullDiskLeavesTheFileAsItWas()
    {
        QTemporaryDir dir;
        testsupport::SmallFilesystem disk(dir.filePath(QStringLiteral("disk")), 1 << 20);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.error()));
        const QString file = disk.filePath(QStringLiteral("well.db"));
        {
            TempProject project;
            QVERIFY(sqlExec("UPDATE wl SET wlName='kept'"));
            db()->close();
            QVERIFY(QFile::copy(project.filePath(), file));
        }
        QVERIFY(db()->open(file)); // makes what opening adds
        db()->close();
        const QByteArray bytes = fileBytes(file);
        QVERIFY(isInJournalFormat(file));
        disk.fill(16 * 1024);

        const QString message =
            QStringLiteral("The disk of the project file is full (The project file \"%1\" cannot be opened: "
                           "database or disk is full)")
                .arg(QDir::toNativeSeparators(file));
        QTest::ignoreMessage(QtCriticalMsg, qPrintable(message));
        QVERIFY(!db()->open(file));
        QCOMPARE(db()->lastError(), message);
        QCOMPARE(db()->well()->id(), -1);
        QVERIFY(fileBytes(file) == bytes);
        QVERIFY(hasNoLogBeside(file));
        QVERIFY(!QFile::exists(file + "-journal"));

        disk.free();
        QVERIFY2(db()->open(file), qPrintable(db()->lastError()));
        QCOMPARE(db()->well()->data.name, QStringLiteral("kept"));
    }

    void openOfMissingPathCreatesNothing()
    {
        TempProject project;
        const int well = db()->well()->id();
        QTemporaryDir dir;
        const QString file = dir.filePath("missing.db");
        const QString refusal = QStringLiteral("The project file cannot be found (The project file \"%1\" cannot be "
                                               "opened: No such file or directory)")
                                    .arg(QDir::toNativeSeparators(file));
        QTest::ignoreMessage(QtCriticalMsg, qPrintable(refusal));
        QVERIFY(!db()->open(file));
        QCOMPARE(db()->lastError(), refusal);
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(db()->fileName(), project.filePath());
        QCOMPARE(db()->well()->id(), well);
    }

    void triggersLogChangesOnce()
    {
        TempProject project;
        MwdBitruns::instance()->current();
        const int run = db()->well()->currentBitrunId();
        QVERIFY(sqlExec("DELETE FROM varlog"));
        QVERIFY(sqlExec("UPDATE wl SET wlDecl=5"));
        QVERIFY(sqlExec("DELETE FROM varlog"));
        QVERIFY(sqlExec("UPDATE wl SET wlDecl=6"));
        QVERIFY(sqlExec("UPDATE wl SET wlDecl=6"));
        QCOMPARE(count("SELECT count(*) FROM varlog"), 1);
        QSqlQuery row("SELECT name, newValue, oldValue, brId, dt FROM varlog");
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), QStringLiteral("MDEC"));
        QCOMPARE(row.value(1).toDouble(), 6.0);
        QCOMPARE(row.value(2).toDouble(), 5.0);
        QCOMPARE(row.value(3).toInt(), run);
        QVERIFY(!row.value(4).toString().isEmpty());
    }

    void triggersNameTheirRowsWithStringLiterals()
    {
        TempProject project;
        QSqlQuery query("SELECT sql FROM sqlite_master WHERE type='trigger' ORDER BY name");
        QStringList names;
        while (query.next()) {
            const QString sql = query.value(0).toString();
            QVERIFY2(!sql.contains('"'), qPrintable(sql));
            names << sql.section('\'', 5, 5);
        }
        // Ordered by trigger name, log_ and the column.
        QCOMPARE(names, (QStringList{"BRID", "DAO", "NMAG", "MDEC", "NDIP"}));
        QVERIFY(sqlExec("UPDATE wl SET wlBe=50000"));
        QCOMPARE(sqlValue("SELECT name FROM varlog WHERE name='NMAG'").toString(), QStringLiteral("NMAG"));
    }

    // While open, commits go to a log beside the file; a closed file, and every copy
    // made of an open one, is one file in the journal's format again.
    void closedFileAndCopiesAreOneFileInTheJournalsFormat()
    {
        TempProject project;
        const QString file = project.filePath();
        QCOMPARE(sqlValue("PRAGMA journal_mode").toString(), QStringLiteral("wal"));
        QVERIFY(sqlExec("UPDATE wl SET wlName='logged'"));
        QCOMPARE(committedValue(file, "SELECT wlName FROM wl").toString(), QStringLiteral("logged"));
        const QString vacuumed = project.path("vacuumed.db");
        QVERIFY2(db()->saveCopy(vacuumed), qPrintable(db()->lastError()));
        const QString stepped = project.path("stepped.db");
        {
            ProjectFileCopy copy(stepped);
            while (copy.step()) {
            }
            QVERIFY2(copy.isComplete(), qPrintable(copy.errorText()));
        }
        QVERIFY(db()->create(project.path("other.db")));
        for (const QString& closed : {file, vacuumed, stepped}) {
            // Bytes 18 and 19 of the header: 1 for a rollback journal, 2 for a log.
            QVERIFY2(fileBytes(closed).mid(18, 2) == QByteArray("\x01\x01"), qPrintable(closed));
            QVERIFY2(!QFile::exists(closed + "-wal") && !QFile::exists(closed + "-shm"), qPrintable(closed));
            QCOMPARE(committedValue(closed, "SELECT wlName FROM wl").toString(), QStringLiteral("logged"));
        }
    }

    // The log is the only copy of the last commits until they are copied into the file:
    // a commit into a log that is no longer the one beside the file would be found by
    // no one, as a commit into a file deleted or renamed would not. Either is refused
    // and named; the rows stay unsaved, and those saved before are not lost. A log
    // gone is renewed, and the refused rows are saved with the next save.
    void commitsOnceTheFileOrItsLogLeftAreRefused_data()
    {
        QTest::addColumn<Move>("move");
        QTest::addColumn<QString>("cause"); // %1: the path named as gone
        QTest::addColumn<QString>("gone");  // the file named, in the project's folder
        QTest::addColumn<bool>("savedAgain");
        // The commit was refused for the file or the log being gone: SQLite's word for
        // that names nothing more, and none of it follows.
        const QString file = QStringLiteral("The project file \"%1\" is gone (deleted or moved)");
        const QString log = QStringLiteral("The log \"%1\" beside the project file is gone (deleted or moved)");
        QTest::newRow("project file deleted") << Move::DeleteFile << file << "well.db" << false;
        QTest::newRow("project file renamed") << Move::RenameFile << file << "well.db" << false;
        QTest::newRow("log deleted") << Move::DeleteLog << log << "well.db-wal" << true;
        QTest::newRow("log renamed") << Move::RenameLog << log << "well.db-wal" << true;
    }
    void commitsOnceTheFileOrItsLogLeftAreRefused()
    {
        QFETCH(Move, move);
        QFETCH(QString, cause);
        QFETCH(QString, gone);
        QFETCH(bool, savedAgain);
        TempProject project;
        const QString file = project.filePath();
        const QString moved = project.path(QStringLiteral("moved"));
        MwdTable* table = loggingTable();
        const int track = table->header().trackId;
        QVERIFY(table->appendRecords(QList<MwdRecord>(5)));
        QSignalSpy failed(db(), &MwdDatabase::saveFailed);
        switch (move) {
        case Move::DeleteFile: QVERIFY(QFile::remove(file)); break;
        case Move::RenameFile: QVERIFY(QFile::rename(file, moved)); break;
        case Move::DeleteLog: QVERIFY(QFile::remove(file + "-wal")); break;
        case Move::RenameLog: QVERIFY(QFile::rename(file + "-wal", moved)); break;
        }

        const QString expected = cause.arg(QDir::toNativeSeparators(project.path(gone)));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^" + QRegularExpression::escape(expected)));
        QVERIFY(!table->appendRecords(QList<MwdRecord>(3)));
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed[0][0].toString(), expected);
        QCOMPARE(table->unsavedCount(), 3);
        if (savedAgain) {
            QTRY_VERIFY(QFile::exists(file + "-wal")); // a new log beside the file
            QVERIFY2(table->save(), qPrintable(db()->lastError()));
            QCOMPARE(rowsLeftByAKill(file, track), 8);
        } else {
            // The same refusal again is counted in the message log, not written twice.
            QVERIFY(!table->save());
            QCOMPARE(table->unsavedCount(), 3);
            QTest::ignoreMessage(QtCriticalMsg,
                                 QRegularExpression("^Said again 1 times: " + QRegularExpression::escape(expected)));
        }

        db()->close();
        if (move == Move::DeleteFile)
            return;
        // Closed, the file is one file in the journal's format, under the name it has now.
        const QString closed = move == Move::RenameFile ? moved : file;
        QVERIFY(isInJournalFormat(closed));
        QVERIFY(hasNoLogBeside(file) && hasNoLogBeside(moved));
        QCOMPARE(rowsIn(closed, track), savedAgain ? 8 : 5);
    }

    // The log is copied into the file on a thread of its own, long before the
    // GUI thread would do it (only when the log holds tens of megabytes).
    void logIsCopiedIntoTheFileWhileOpen()
    {
        TempProject project;
        const qint64 before = QFileInfo(project.filePath()).size();
        QVERIFY(sqlExec("CREATE TABLE ballast (b BLOB)"));
        QVERIFY(sqlExec("INSERT INTO ballast VALUES (zeroblob(1048576))"));
        QVERIFY(QFileInfo(project.filePath() + "-wal").size() > 1048576);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(project.filePath()).size() > before + 1048576, 15000);
    }

    // SQLite writes the log from its beginning again only once a copy took all of it: a
    // writer that commits while every copy runs would grow it until the disk is full.
    // Under one that saves as fast as it can, the log stays within its bound, far below
    // what was written through it.
    void logStartsOverUnderAFastWriter()
    {
        TempProject project;
        const QString log = project.filePath() + "-wal";
        const int trackId = TempProject::addLoggingTable(QStringLiteral("Fast"), 100, {QStringLiteral("GR")});
        MwdTable* table = MwdTables::instance()->table(trackId);
        QVERIFY(table);
        constexpr int kSaves = 1500; // three pages each: about 18 MB through the log
        constexpr qint64 kLogBound = 8'000'000;
        qint64 largest = 0;
        for (int save = 0; save < kSaves; ++save) {
            MwdRecord record;
            record.values[1] = save;
            QVERIFY2(table->appendRecords({record}), qPrintable(db()->lastError()));
            largest = std::max(largest, QFileInfo(log).size());
        }
        QVERIFY2(largest <= kLogBound, qPrintable(QString::number(largest)));
        QCOMPARE(rowsIn(project.filePath(), trackId), kSaves);
    }

    void saveCopyMakesAnIntactFile()
    {
        TempProject project;
        QVERIFY(sqlExec("UPDATE wl SET wlName='copy me'"));
        const QString copy = project.path("copy.db");
        QFile(copy).open(QIODevice::WriteOnly); // an empty file is an allowed target
        QVERIFY2(db()->saveCopy(copy), qPrintable(db()->lastError()));
        QCOMPARE(committedValue(copy, "PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        QVERIFY(db()->open(copy));
        QCOMPARE(db()->well()->data.name, QStringLiteral("copy me"));
    }

    void saveCopyRefusesNonEmptyTarget()
    {
        TempProject project;
        const QString target = project.path("full.db");
        QFile full(target);
        QVERIFY(full.open(QIODevice::WriteOnly));
        full.write("occupied");
        full.close();
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^SqlError: "));
        QVERIFY(!db()->saveCopy(target));
        QVERIFY(db()->lastError().startsWith("SqlError: "));
        QCOMPARE(fileBytes(target), QByteArray("occupied"));
    }

    // A copy made in steps takes what the program saves between them.
    void steppedCopyTakesRowsSavedMeanwhile()
    {
        TempProject project;
        QVERIFY(sqlExec("CREATE TABLE ballast (b BLOB)"));
        QVERIFY(sqlExec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                        "INSERT INTO ballast SELECT zeroblob(262144) FROM n")); // 10 MiB: several steps
        const QString target = project.path("copy.db");
        ProjectFileCopy copy(target);
        QVERIFY(copy.step());
        QVERIFY(copy.pagesDone() > 0 && copy.pagesDone() < copy.pageCount());
        QVERIFY(sqlExec("UPDATE wl SET wlName='changed meanwhile'"));
        while (copy.step()) {
        }
        QVERIFY2(copy.isComplete(), qPrintable(copy.errorText()));
        QCOMPARE(copy.pagesDone(), copy.pageCount());
        QCOMPARE(committedValue(target, "PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        QCOMPARE(committedValue(target, "SELECT wlName FROM wl").toString(), QStringLiteral("changed meanwhile"));
    }

    // Every write of another program starts a copy made in steps over: it still ends,
    // in a number of steps the file's size bounds, and is a whole file.
    void steppedCopyEndsWhileAnotherProgramWrites()
    {
        TempProject project;
        QVERIFY(sqlExec("CREATE TABLE ballast (b BLOB)"));
        QVERIFY(sqlExec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                        "INSERT INTO ballast SELECT zeroblob(262144) FROM n")); // 10 MiB: three steps
        QVERIFY(sqlExec("CREATE TABLE beats (n INTEGER)"));
        SqliteShell writer(project.filePath());
        if (!writer.isRunning())
            QSKIP(qPrintable(writer.error()));
        const QString target = project.path("copy.db");
        ProjectFileCopy copy(target);
        int beats = 0;
        while (copy.step()) {
            // A commit of the other program between every two steps.
            QVERIFY2(writer.run(QStringLiteral("INSERT INTO beats VALUES (%1);").arg(++beats)), qPrintable(writer.error()));
            QVERIFY2(beats < 40, "the copy never ends");
        }
        QVERIFY2(copy.isComplete(), qPrintable(copy.errorText()));
        QVERIFY(isInJournalFormat(target) && hasNoLogBeside(target));
        QCOMPARE(committedValue(target, "PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        QCOMPARE(committedValue(target, "SELECT count(*) FROM ballast").toInt(), 40);
        const int copiedBeats = committedValue(target, "SELECT count(*) FROM beats").toInt();
        QVERIFY2(copiedBeats > 0 && copiedBeats <= beats, qPrintable(QString::number(copiedBeats)));
    }

    // Beside the rollback journal (the switch to the log refused as the file opened) a
    // copy started over by another program's commits copies one moment of the file on
    // a connection of its own, which waits its turn as any reader: here the other
    // program holds the file for its commit as the copy turns to that moment.
    void steppedCopyBesideTheRollbackJournalWaitsForAnotherProgramsCommit()
    {
        TempProject project;
        const QString file = project.filePath();
        QVERIFY(db()->open(file)); // makes what opening adds, so that the next opening writes nothing
        QVERIFY(sqlExec("CREATE TABLE ballast (b BLOB)"));
        QVERIFY(sqlExec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                        "INSERT INTO ballast SELECT zeroblob(262144) FROM n")); // 10 MiB: three steps
        QVERIFY(sqlExec("CREATE TABLE beats (n INTEGER)"));
        QVERIFY(openOnTheRollbackJournal(file));
        SqliteShell writer(file);
        if (!writer.isRunning())
            QSKIP(qPrintable(writer.error()));

        const QString target = project.path("copy.db");
        ProjectFileCopy copy(target);
        // Each of the other program's commits starts the copy over; after the third the next step copies one moment.
        for (int beat = 1; beat <= 3; ++beat) {
            QVERIFY(copy.step());
            QVERIFY2(writer.run(QStringLiteral("INSERT INTO beats VALUES (%1);").arg(beat)), qPrintable(writer.error()));
        }
        QVERIFY(copy.step());
        // The other program holds the file for a commit that ends in a second.
        QVERIFY2(writer.run(QStringLiteral("BEGIN EXCLUSIVE; INSERT INTO beats VALUES (4);")), qPrintable(writer.error()));
        writer.send(QStringLiteral(".shell sleep 1\nCOMMIT;"));
        while (copy.step()) {
        }
        QVERIFY2(copy.isComplete(), qPrintable(copy.errorText()));
        QVERIFY(isInJournalFormat(target) && hasNoLogBeside(target));
        QCOMPARE(committedValue(target, "PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        QCOMPARE(committedValue(target, "SELECT count(*) FROM ballast").toInt(), 40);
        QCOMPARE(committedValue(target, "SELECT group_concat(n) FROM beats").toString(), QStringLiteral("1,2,3,4"));
        QCOMPARE(sqlValue("PRAGMA journal_mode").toString(), QStringLiteral("delete"));
    }

    void steppedCopyIntoAFolderFails()
    {
        TempProject project;
        QVERIFY(QDir(project.path(QString())).mkdir(QStringLiteral("taken")));
        ProjectFileCopy copy(project.path("taken"));
        while (copy.step()) {
        }
        QVERIFY(!copy.isComplete());
        QVERIFY(!copy.errorText().isEmpty());
    }

    void removeRowsIsAllOrNothing()
    {
        TempProject project;
        for (const char* key : {"a", "b", "c"})
            QVERIFY(MwdWellConfig::instance()->setValue(key, 1));
        QVERIFY(db()->removeRows("config", "cfgId", {}));
        QVERIFY(sqlExec("CREATE TRIGGER keep_b BEFORE DELETE ON config WHEN old.cfgKey='b' BEGIN SELECT RAISE(ABORT, 'kept'); END"));
        const QList<int> ids{count("SELECT cfgId FROM config WHERE cfgKey='a'"), count("SELECT cfgId FROM config WHERE cfgKey='b'")};
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("kept"));
        QVERIFY(!db()->removeRows("config", "cfgId", ids));
        QCOMPARE(count("SELECT count(*) FROM config"), 3);
        // The transaction was closed: the next delete works and is committed.
        QVERIFY(db()->removeRows("config", "cfgId", {ids.first()}));
        QCOMPARE(committedValue(project.filePath(), "SELECT count(*) FROM config").toInt(), 2);
    }

    void bitrunNumbersFollowTheHighest()
    {
        TempProject project;
        const int well = db()->well()->id();
        for (int number : {1, 2, 5})
            QVERIFY(sqlExec(QStringLiteral("INSERT INTO br (wlId, brNo) VALUES (%1, %2)").arg(well).arg(number)));
        const int id = db()->insertBitrun(*MwdBitruns::instance()->defaultItem());
        QVERIFY(id > 0);
        QCOMPARE(count(QStringLiteral("SELECT brNo FROM br WHERE brId=%1").arg(id)), 6);
    }

    void logVariableBindsEverything()
    {
        TempProject project;
        QVERIFY(sqlExec("DELETE FROM varlog"));
        db()->logVariable(QStringLiteral("GHS'); DROP TABLE wl; --"), 3, 357.5, 10);
        QCOMPARE(count("SELECT count(*) FROM wl"), 1);
        QCOMPARE(sqlValue("SELECT name FROM varlog").toString(), QStringLiteral("GHS'); DROP TABLE wl; --"));
        QCOMPARE(sqlValue("SELECT newValue FROM varlog").toDouble(), 357.5);
    }

    // A failure's text is the last word only until the file takes a write again: read
    // afterwards, it would tell of a full disk that has room.
    // SQLite names the common causes in English whatever the language: the reason
    // the operator reads names them in the program's words, SQLite's text after it.
    void commonCausesAreNamedBeforeSqlitesText_data()
    {
        QTest::addColumn<Refusal>("refusal");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("sqlite");
        QTest::newRow("a full disk") << Refusal::FullDisk << "The disk of the project file is full"
                                     << "database or disk is full";
        QTest::newRow("a read-only medium")
            << Refusal::ReadOnlyMedium
            << "The project file cannot be written to: it, its folder or its disk is read-only"
            << "attempt to write a readonly database";
        QTest::newRow("another program's lock") << Refusal::LockedByAnother
                                                << "Another program holds the project file locked"
                                                << "database is locked";
    }
    void commonCausesAreNamedBeforeSqlitesText()
    {
        QFETCH(Refusal, refusal);
        QFETCH(QString, said);
        QFETCH(QString, sqlite);
        TempProject project;
        std::unique_ptr<testsupport::FullDisk> full;
        std::unique_ptr<testsupport::SmallFilesystem> medium;
        std::unique_ptr<SqliteShell> other;
        switch (refusal) {
        case Refusal::FullDisk: full = std::make_unique<testsupport::FullDisk>(); break;
        case Refusal::ReadOnlyMedium: {
            medium = std::make_unique<testsupport::SmallFilesystem>(project.path(QStringLiteral("medium")), 4 << 20);
            if (!medium->mounted())
                QSKIP(qPrintable(medium->error()));
            const QString copied = medium->filePath(QStringLiteral("well.db"));
            QVERIFY(db()->create(project.path(QStringLiteral("other.db")))); // well.db closed: one file again
            QVERIFY(QFile::copy(project.filePath(), copied));
            QVERIFY(medium->makeReadOnly());
            QVERIFY2(db()->open(copied), qPrintable(db()->lastError()));
            break;
        }
        case Refusal::LockedByAnother:
            other = std::make_unique<SqliteShell>(project.filePath());
            if (!other->isRunning())
                QSKIP(qPrintable(other->error()));
            QVERIFY2(other->run(QStringLiteral("BEGIN IMMEDIATE;")), qPrintable(other->error()));
            break;
        }
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QRegularExpression::escape(sqlite)));
        QVERIFY(!loggingTable()->appendRecords(QList<MwdRecord>(300)));
        const QString reason = db()->lastError();
        if (other)
            QVERIFY(other->run(QStringLiteral("ROLLBACK;")));
        db()->close();
        QVERIFY2(reason.startsWith(said + QStringLiteral(" (SqlError: ")) && reason.contains(sqlite), qPrintable(reason));
    }

    void lastErrorIsClearedByALaterWrite_data()
    {
        QTest::addColumn<int>("write");
        QTest::newRow("rows saved") << 0;
        QTest::newRow("a well value") << 1;
        QTest::newRow("a per-well setting") << 2;
        QTest::newRow("a track renamed") << 3;
        QTest::newRow("rows deleted") << 4;
        QTest::newRow("logging rows deleted") << 5;
    }
    void lastErrorIsClearedByALaterWrite()
    {
        QFETCH(int, write);
        TempProject project;
        const int trackId = TempProject::addLoggingTable(QStringLiteral("Memory"), 100, {QStringLiteral("GR")});
        MwdTable* table = MwdTables::instance()->table(trackId);
        QVERIFY(table);
        QVERIFY(table->appendRecords(QList<MwdRecord>(1))); // a stored row to delete
        QVERIFY(db()->removeRows("config", "cfgId", {}));
        QCOMPARE(db()->lastError(), QString());
        {
            testsupport::FullDisk full;
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("full"));
            QVERIFY(!table->appendRecords(QList<MwdRecord>(300)));
        }
        QVERIFY2(db()->lastError().contains(QStringLiteral("full")), qPrintable(db()->lastError()));
        const std::function<bool()> writes[] = {
            [&] { return table->save(); },
            [&] { return db()->updateValue(*db()->well(), "wlName", QStringLiteral("W-1")); },
            [&] { return MwdWellConfig::instance()->setValue("key", 1); },
            [&] { return db()->track()->renameTrack({trackId, 100, QStringLiteral("Renamed")}); },
            [&] { return db()->removeRows("config", "cfgId", {}); },
            [&] {
                const int32_t stored[] = {sqlValue("SELECT min(nvId) FROM nv").toInt()};
                return db()->track()->removeRecords(stored);
            },
        };
        QVERIFY(writes[write]());
        QCOMPARE(db()->lastError(), QString());
    }

    void idsAndRemoveWorkOnItems()
    {
        TempProject project;
        const int first = MwdBitruns::instance()->current()->id();
        const int second = db()->insertBitrun(*MwdBitruns::instance()->defaultItem());
        QCOMPARE(db()->ids(*MwdBitruns::instance()->defaultItem()), (QList<int>{first, second}));
        QVERIFY(db()->remove(*MwdBitruns::instance()->item(second)));
        QCOMPARE(MwdBitruns::instance()->ids(), QList<int>{first});
        MwdBitruns::instance()->prune();
        QCOMPARE(MwdBitruns::instance()->item(second), nullptr);
    }
};

VELMORA_TEST_MAIN(TestProjectDatabase)
#include "tst_project_database.moc"
