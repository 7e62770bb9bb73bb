// Project files that another program holds, or left in the middle of a write: opening
// refuses a file another program writes once, New replaces nothing another program holds
// and never a file the open project keeps beside it, and a journal left by a write that
// did not end is rolled back only into a file that opens.
#include "project/MwdDatabase.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "project/MwdWell.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/SmallFilesystem.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <map>

using testsupport::committedValue;
using testsupport::fileBytes;
using testsupport::sqlExec;
using testsupport::SqliteShell;
using testsupport::TempProject;

namespace {

MwdDatabase* db()
{
    return MwdDatabase::instance();
}

// Every file SQLite keeps under the name, with the bytes of those that hold data; the
// missing ones left out. The log's index is the shared memory of its readers, where a
// reader marks what it reads.
std::map<QString, QByteArray> filesUnder(const QString& file)
{
    std::map<QString, QByteArray> files;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const QString path = file + QLatin1String(suffix);
        if (QFileInfo::exists(path))
            files[path] = path.endsWith(QLatin1String("-shm")) ? QByteArray() : fileBytes(path);
    }
    return files;
}

// The statements of the other program, and how it lets the file go.
struct Hold {
    QString statements;
    QString release;
};

void addHoldRows(const QList<std::pair<const char*, Hold>>& rows)
{
    QTest::addColumn<QString>("statements");
    QTest::addColumn<QString>("release");
    for (const auto& [name, hold] : rows)
        QTest::newRow(name) << hold.statements << hold.release;
}

const Hold kWriteTransaction{QStringLiteral("BEGIN IMMEDIATE; INSERT INTO config (wlId, cfgKey) VALUES (1, 'theirs');"),
                             QStringLiteral("COMMIT;")};
const Hold kWriteTransactionInTheLog{
    QStringLiteral("PRAGMA journal_mode=WAL; BEGIN IMMEDIATE; INSERT INTO config (wlId, cfgKey) VALUES (1, 'theirs');"),
    QStringLiteral("COMMIT;")};
const Hold kExclusiveLock{QStringLiteral("BEGIN EXCLUSIVE;"), QStringLiteral("COMMIT;")};
const Hold kExclusiveLockingMode{
    QStringLiteral("PRAGMA locking_mode=EXCLUSIVE; INSERT INTO config (wlId, cfgKey) VALUES (1, 'theirs');"),
    QStringLiteral("PRAGMA locking_mode=NORMAL; SELECT count(*) FROM config;")};
const Hold kReader{QStringLiteral("BEGIN; SELECT count(*) FROM wl;"), QStringLiteral("COMMIT;")};
// As another velmora holds a project it saves rows into: in the log's format, open.
const Hold kAppendingInTheLog{
    QStringLiteral("PRAGMA journal_mode=WAL; INSERT INTO config (wlId, cfgKey) VALUES (1, 'theirs'); "
                   "INSERT INTO config (wlId, cfgKey) VALUES (1, 'theirs too');"),
    QStringLiteral("SELECT count(*) FROM config;")};

// Leaves at `target` the file `source` as a program killed in the middle of a write
// leaves it: pages of the write already in the file, and beside it the journal that
// takes them back. The write marks every ballast row 'unfinished'.
bool makeFileWithHotJournal(const QString& source, const QString& target)
{
    SqliteShell writer(source);
    // A cache of a few pages spills the write into the file before it is committed.
    if (!writer.run(QStringLiteral("PRAGMA cache_size=10; BEGIN; UPDATE ballast SET tag='unfinished', b=randomblob(900);")))
        return false;
    const bool copied = QFile::copy(source, target) && QFile::copy(source + "-journal", target + "-journal");
    return writer.run(QStringLiteral("ROLLBACK;")) && copied;
}

bool addBallast(const QString& file, const QString& tag)
{
    return !testsupport::sqliteCli(file, QStringLiteral("CREATE TABLE ballast (tag TEXT, b BLOB); "
                                                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                                        "WHERE i < 1000) INSERT INTO ballast SELECT '%1', "
                                                        "randomblob(900) FROM n; SELECT 'done';")
                                             .arg(tag))
                .value(0)
                .startsWith(QStringLiteral("sqlite3 failed"));
}

enum class HotFile { Project, OtherVersion, NotAProject };

} // namespace

Q_DECLARE_METATYPE(HotFile)

class TestProjectHeldFiles : public QObject {
    Q_OBJECT
private slots:
    // A file another program holds for reading or writing is refused as locked after one
    // wait, before the project open now is closed: every save into it would wait as long
    // and be refused. It and the other program's journal or log stay as they are, and
    // the other program's transaction goes on.
    void fileAnotherProgramHoldsIsRefusedAsLockedAtOpening_data()
    {
        addHoldRows({{"an exclusive lock", kExclusiveLock},
                     {"a write transaction on the journal", kWriteTransaction},
                     {"a write transaction in the log", kWriteTransactionInTheLog},
                     {"exclusive locking mode after a write", kExclusiveLockingMode}});
    }
    void fileAnotherProgramHoldsIsRefusedAsLockedAtOpening()
    {
        QFETCH(QString, statements);
        QFETCH(QString, release);
        TempProject held(QStringLiteral("held.db"));
        const QString file = held.filePath();
        TempProject open(QStringLiteral("open.db"));
        const int openWell = db()->well()->id();
        SqliteShell other(file);
        if (!other.isRunning())
            QSKIP(qPrintable(other.error()));
        QVERIFY2(other.run(statements), qPrintable(other.error()));
        const auto files = filesUnder(file);

        const QString message =
            QStringLiteral("Another program holds the project file locked (The project file \"%1\" cannot be opened: "
                           "database is locked)")
                .arg(QDir::toNativeSeparators(file));
        QTest::ignoreMessage(QtCriticalMsg, qPrintable(message));
        QVERIFY(!db()->open(file));
        QCOMPARE(db()->lastError(), message);
        QCOMPARE(db()->fileName(), open.filePath());
        QCOMPARE(db()->well()->id(), openWell);
        QVERIFY(filesUnder(file) == files);
        QVERIFY2(other.run(release), qPrintable(other.error()));
    }

    // The one wait is a wait: a program that lets the file go within it does not
    // have it refused.
    void fileLetGoWithinTheWaitOpens()
    {
        TempProject held(QStringLiteral("held.db"));
        const QString file = held.filePath();
        TempProject open(QStringLiteral("open.db"));
        SqliteShell other(file);
        if (!other.isRunning())
            QSKIP(qPrintable(other.error()));
        QVERIFY2(other.run(QStringLiteral("BEGIN EXCLUSIVE; INSERT INTO config (wlId, cfgKey) VALUES (1, 'theirs');")),
                 qPrintable(other.error()));
        other.send(QStringLiteral(".shell sleep 1\nCOMMIT;"));
        QVERIFY2(db()->open(file), qPrintable(db()->lastError()));
        QCOMPARE(testsupport::sqlValue(QStringLiteral("SELECT count(*) FROM config WHERE cfgKey='theirs'")).toInt(), 1);
    }

    // New replaces nothing that another program reads, writes or keeps open, nor deletes
    // its journal or log; it says so, and the project open now stays open. Let go, the
    // file is the other program's as it left it, and New may replace it then.
    void newOverAFileAnotherProgramHoldsIsRefused_data()
    {
        addHoldRows({{"a write transaction on the journal", kWriteTransaction},
                     {"a write transaction in the log", kWriteTransactionInTheLog},
                     {"an exclusive lock", kExclusiveLock},
                     {"exclusive locking mode after a write", kExclusiveLockingMode},
                     {"a reader", kReader},
                     {"another program appending in the log", kAppendingInTheLog}});
    }
    void newOverAFileAnotherProgramHoldsIsRefused()
    {
        QFETCH(QString, statements);
        QFETCH(QString, release);
        TempProject held(QStringLiteral("held.db"));
        const QString file = held.filePath();
        TempProject open(QStringLiteral("open.db"));
        const int openWell = db()->well()->id();
        std::map<QString, QByteArray> files;
        {
            SqliteShell other(file);
            if (!other.isRunning())
                QSKIP(qPrintable(other.error()));
            QVERIFY2(other.run(statements), qPrintable(other.error()));
            files = filesUnder(file);

            const QString message =
                QStringLiteral("Another program holds the project file locked (Cannot replace file '%1': database is locked)")
                    .arg(file);
            QTest::ignoreMessage(QtCriticalMsg, qPrintable(message));
            QVERIFY(!db()->create(file));
            QCOMPARE(db()->lastError(), message);
            QCOMPARE(db()->fileName(), open.filePath());
            QCOMPARE(db()->well()->id(), openWell);
            QVERIFY(filesUnder(file) == files);
            QVERIFY(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Hidden | QDir::Files).size() == int(files.size()));
            QVERIFY2(other.run(release), qPrintable(other.error()));
        }
        QCOMPARE(committedValue(file, QStringLiteral("SELECT count(*) FROM config WHERE cfgKey LIKE 'theirs%'")).toInt(),
                 int(statements.count(QLatin1String("INSERT"))));
        QVERIFY2(db()->create(file), qPrintable(db()->lastError()));
        QCOMPARE(testsupport::sqlValue(QStringLiteral("SELECT count(*) FROM config")).toInt(), 0);
    }

    // The log, its index and the journal beside the open file are its own: a new project
    // takes none of their names, nor one whose own log, index or journal would be one of
    // them, or the open file itself. The open project stays open, and saves go on.
    void newNamedAfterTheOpenProjectsOwnFilesIsRefused_data()
    {
        QTest::addColumn<QString>("openName");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<bool>("linked"); // the new name is a link to that file
        QTest::newRow("its log") << "well.db" << "well.db-wal" << false;
        QTest::newRow("its log's index") << "well.db" << "well.db-shm" << false;
        QTest::newRow("its journal") << "well.db" << "well.db-journal" << false;
        QTest::newRow("a link to its log") << "well.db" << "link" << true;
        QTest::newRow("a name whose journal is the open file") << "well.db-journal" << "well.db" << false;
        QTest::newRow("a name whose log is the open file") << "well.db-wal" << "well.db" << false;
    }
    void newNamedAfterTheOpenProjectsOwnFilesIsRefused()
    {
        QFETCH(QString, openName);
        QFETCH(QString, newName);
        QFETCH(bool, linked);
        TempProject open(openName);
        QVERIFY(open.isOpen());
        MwdTable* table = MwdTables::instance()->table(MwdTables::instance()->headers().at(1).trackId);
        const int track = table->header().trackId;
        QVERIFY(table->appendRecords(QList<MwdRecord>(5)));
        const QString target = open.path(newName);
        if (linked)
            QVERIFY(QFile::link(open.filePath() + "-wal", target));
        const auto files = filesUnder(open.filePath());

        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("a new project cannot take it"));
        QVERIFY(!db()->create(target));
        QVERIFY2(db()->lastError().startsWith(QStringLiteral("\"%1\" is a name of the files the open project \"%2\" keeps "
                                                             "beside it: a new project cannot take it.")
                                                  .arg(QDir::toNativeSeparators(target),
                                                       QDir::toNativeSeparators(open.filePath()))),
                 qPrintable(db()->lastError()));
        QCOMPARE(db()->fileName(), open.filePath());
        QVERIFY(filesUnder(open.filePath()) == files);
        QVERIFY(table->appendRecords(QList<MwdRecord>(3)));
        db()->close();
        QCOMPARE(committedValue(open.filePath(), QStringLiteral("SELECT count(*) FROM nv WHERE trackId=%1").arg(track)).toInt(),
                 8);
    }

    // SQLite rolls a journal left by a write that did not end back into the file as it
    // first reads it. The check reads the file without changing it: a file it refuses
    // is left with its journal byte for byte; one that opens is rolled back, as any
    // program opening it would, and shows its last commit.
    void journalOfAnUnfinishedWriteIsRolledBackOnlyIntoAFileThatOpens_data()
    {
        QTest::addColumn<HotFile>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("a project") << HotFile::Project << QString();
        QTest::newRow("a project of another version")
            << HotFile::OtherVersion << QStringLiteral("Database version '439' is not supported");
        QTest::newRow("another program's file") << HotFile::NotAProject << QStringLiteral("Velmora data is not found");
    }
    void journalOfAnUnfinishedWriteIsRolledBackOnlyIntoAFileThatOpens()
    {
        QFETCH(HotFile, kind);
        QFETCH(QString, message);
        TempProject made(QStringLiteral("source.db"));
        const QString source = made.filePath();
        if (kind == HotFile::OtherVersion)
            QVERIFY(sqlExec(QStringLiteral("UPDATE wl SET wlVersion=439")));
        db()->close();
        if (kind == HotFile::NotAProject)
            QVERIFY(testsupport::writeFileBytes(source, QByteArray()));
        QVERIFY(addBallast(source, QStringLiteral("committed")));
        const QString file = made.path(QStringLiteral("left.db"));
        QVERIFY(makeFileWithHotJournal(source, file));
        QVERIFY2(fileBytes(file) != fileBytes(source), "the write did not reach the file before its commit");
        TempProject open(QStringLiteral("open.db"));
        const auto files = filesUnder(file);
        QVERIFY(files.count(file + "-journal"));

        if (!message.isEmpty()) {
            QTest::ignoreMessage(QtCriticalMsg, qPrintable(message));
            QVERIFY(!db()->open(file));
            QCOMPARE(db()->lastError(), message);
            QCOMPARE(db()->fileName(), open.filePath());
            QVERIFY(filesUnder(file) == files);
            return;
        }
        QVERIFY2(db()->open(file), qPrintable(db()->lastError()));
        QVERIFY(!QFileInfo::exists(file + "-journal"));
        QCOMPARE(testsupport::sqlValue(QStringLiteral("SELECT group_concat(DISTINCT tag) FROM ballast")).toString(),
                 QStringLiteral("committed"));
        QCOMPARE(testsupport::sqlValue(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }

    // A file on a read-only disk is read as any other; that nothing can be saved into
    // it is known as it opens, not at the first save.
    void readOnlyFileIsToldAtOpening()
    {
        QTemporaryDir dir;
        testsupport::SmallFilesystem medium(dir.filePath(QStringLiteral("medium")), 4 << 20);
        if (!medium.mounted())
            QSKIP(qPrintable(medium.error()));
        TempProject project;
        QVERIFY(sqlExec(QStringLiteral("UPDATE wl SET wlName='archived'")));
        QVERIFY(db()->open(project.filePath())); // makes what opening adds
        QCOMPARE(db()->writeRefusal(), QString());
        db()->close();
        const QString copied = medium.filePath(QStringLiteral("well.db"));
        QVERIFY(QFile::copy(project.filePath(), copied));
        QVERIFY(medium.makeReadOnly());

        QVERIFY2(db()->open(copied), qPrintable(db()->lastError()));
        QCOMPARE(db()->well()->data.name, QStringLiteral("archived"));
        QCOMPARE(db()->writeRefusal(),
                 QStringLiteral("The project file cannot be written to: it, its folder or its disk is read-only"));
        QVERIFY(db()->create(project.path(QStringLiteral("writable.db"))));
        QCOMPARE(db()->writeRefusal(), QString());
    }
};

VELMORA_TEST_MAIN(TestProjectHeldFiles)
#include "tst_project_held_files.moc"
