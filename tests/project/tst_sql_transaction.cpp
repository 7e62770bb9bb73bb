#include "project/MwdDatabase.h"
#include "project/MwdDatabaseTrack.h"
#include "project/MwdTables.h"
#include "project/SqlTransaction.h"
#include "project/SqliteStatement.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/SmallFilesystem.h"
#include "tests/support/TestMain.h"

#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using testsupport::committedValue;
using testsupport::sqlExec;
using testsupport::TempProject;

namespace {

bool writeLetter(const QString& letter)
{
    return sqlExec(QStringLiteral("INSERT INTO letters VALUES ('%1')").arg(letter));
}

// The letters a reader of the file sees, in the order written.
QString committedLetters(const QString& file)
{
    return committedValue(file, QStringLiteral("SELECT group_concat(v, ' ') FROM (SELECT v FROM letters ORDER BY rowid)"))
        .toString();
}

MwdTrackHeader firstLoggingHeader()
{
    return MwdTables::instance()->headers().at(1);
}

} // namespace

// Transactions and the savepoints inside them: what reaches the file, and when
// a save inside one may say that its rows are saved.
class SqlTransactionTest : public QObject {
    Q_OBJECT
private slots:
    // Two savepoints begun side by side may close in any order: each keeps or drops
    // its own writes, and one whose writes went with an earlier one's rollback says
    // so instead of committing what it writes after.
    void savepointsClosedInAnyOrder_data()
    {
        QTest::addColumn<bool>("firstClosedIsFirst"); // savepoint 1 (writes B) closes before 2 (writes C)
        QTest::addColumn<bool>("firstClosedCommits");
        QTest::addColumn<bool>("laterCommits");
        QTest::addColumn<bool>("laterCommitted"); // what the later close returns
        QTest::addColumn<QString>("letters");
        QTest::newRow("1 rolled back, then 2 committed") << true << false << true << false << "A";
        QTest::newRow("1 committed, then 2 rolled back") << true << true << false << false << "A B";
        QTest::newRow("1 committed, then 2 committed") << true << true << true << true << "A B C C2";
        QTest::newRow("2 committed, then 1 rolled back") << false << true << false << false << "A";
        QTest::newRow("2 rolled back, then 1 committed") << false << false << true << true << "A B B2";
    }

    void savepointsClosedInAnyOrder()
    {
        QFETCH(bool, firstClosedIsFirst);
        QFETCH(bool, firstClosedCommits);
        QFETCH(bool, laterCommits);
        QFETCH(bool, laterCommitted);
        QFETCH(QString, letters);
        TempProject project;
        QVERIFY(project.isOpen());
        QVERIFY(sqlExec("CREATE TABLE letters (v TEXT)"));
        SqlTransaction outer;
        QVERIFY(writeLetter("A"));
        std::optional<SqlTransaction> one(std::in_place);
        QVERIFY(one->isOpen() && writeLetter("B"));
        std::optional<SqlTransaction> two(std::in_place);
        QVERIFY(two->isOpen() && writeLetter("C"));

        std::optional<SqlTransaction>& first = firstClosedIsFirst ? one : two;
        std::optional<SqlTransaction>& later = firstClosedIsFirst ? two : one;
        if (firstClosedCommits)
            QVERIFY(first->commit());
        else
            first->rollback();
        first.reset();
        sqlExec(firstClosedIsFirst ? "INSERT INTO letters VALUES ('C2')" : "INSERT INTO letters VALUES ('B2')");
        QCOMPARE(laterCommits ? later->commit() : (later->rollback(), false), laterCommitted);
        later.reset();
        QVERIFY2(outer.commit(), qPrintable(outer.errorText()));
        QCOMPARE(committedLetters(project.filePath()), letters);
    }

    // On a full disk SQLite may end the whole transaction inside a savepoint. What
    // the enclosing scope still writes then would be committed statement by statement,
    // outside any transaction: it is refused, and the enclosing commit fails.
    void writesAfterSqliteEndedTheTransactionAreRefused()
    {
        QTemporaryDir dir;
        testsupport::SmallFilesystem disk(dir.filePath(QStringLiteral("disk")), 2 << 20);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.error()));
        const QString file = disk.filePath(QStringLiteral("well.db"));
        QVERIFY(MwdDatabase::instance()->create(file));
        QVERIFY(sqlExec("CREATE TABLE letters (v TEXT)"));
        QVERIFY(sqlExec("PRAGMA cache_size=8")); // pages go to the file long before the commit
        disk.fill(64 << 10);

        SqlTransaction outer;
        QVERIFY(writeLetter("A"));
        {
            SqlTransaction inner;
            QVERIFY(inner.isOpen());
            QSqlQuery fill;
            QVERIFY(!fill.exec(QStringLiteral("INSERT INTO letters SELECT hex(zeroblob(4096)) FROM "
                                              "(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                              "WHERE i < 10000) SELECT i FROM n)")));
            QVERIFY2(fill.lastError().text().contains(QStringLiteral("full")), qPrintable(fill.lastError().text()));
            QVERIFY2(!defaultConnectionInTransaction(), "SQLite kept the transaction: the fault cannot be shown");
        }
        disk.free();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("sqlExec:.*'X'"));
        QVERIFY(!writeLetter("X"));
        QVERIFY(!outer.commit());
        QVERIFY2(outer.errorText().contains(QStringLiteral("rolled")), qPrintable(outer.errorText()));
        QCOMPARE(committedLetters(file), QString());
    }

    // A save inside an enclosing transaction is announced when that one commits, and
    // never when it rolls back: the rows were never in the file. Its failure is the
    // enclosing owner's to tell, not a save whose rows are kept for the next one. A
    // savepoint between them (a LAS import's tables and their batches) passes the
    // announcement down as it is released: the rows are no more in the file then.
    void saveInsideATransactionIsAnnouncedByItsCommit_data()
    {
        QTest::addColumn<bool>("throughSavepoint");
        QTest::addColumn<bool>("commits");
        QTest::newRow("committed") << false << true;
        QTest::newRow("rolled back") << false << false;
        QTest::newRow("through a savepoint, committed") << true << true;
        QTest::newRow("through a savepoint, rolled back") << true << false;
    }

    void saveInsideATransactionIsAnnouncedByItsCommit()
    {
        QFETCH(bool, throughSavepoint);
        QFETCH(bool, commits);
        TempProject project;
        QVERIFY(project.isOpen());
        QSignalSpy saved(MwdDatabase::instance(), &MwdDatabase::rowsSaved);
        QSignalSpy failed(MwdDatabase::instance(), &MwdDatabase::saveFailed);
        {
            SqlTransaction outer;
            {
                std::optional<SqlTransaction> middle;
                if (throughSavepoint)
                    middle.emplace();
                QList<MwdRecord> rows(3);
                QVERIFY(MwdDatabase::instance()->track()->saveRecords(firstLoggingHeader(), rows));
                if (middle)
                    QVERIFY(middle->commit());
            }
            QCOMPARE(saved.size(), 0);
            QVERIFY(sqlExec("CREATE TEMP TRIGGER refuse AFTER INSERT ON main.nv BEGIN SELECT RAISE(ABORT, 'refused'); END"));
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("refused"));
            QList<MwdRecord> more(2);
            QVERIFY(!MwdDatabase::instance()->track()->saveRecords(firstLoggingHeader(), more));
            QVERIFY(MwdDatabase::instance()->lastError().contains(QStringLiteral("refused")));
            QVERIFY(sqlExec("DROP TRIGGER refuse"));
            if (commits)
                QVERIFY(outer.commit());
        }
        QCOMPARE(saved.size(), commits ? 1 : 0);
        QCOMPARE(failed.size(), 0);
        QCOMPARE(committedValue(project.filePath(), QStringLiteral("SELECT count(*) FROM nv")).toInt(), commits ? 3 : 0);
    }
};

VELMORA_TEST_GUILESS_MAIN(SqlTransactionTest)
#include "tst_sql_transaction.moc"
