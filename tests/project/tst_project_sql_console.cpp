/*
 * Drives DbSqlConsoleDlg against a temporary project file. init opens the file and cleanup drops
 * it, so each slot starts with varlog holding exactly three known rows. A test types a statement
 * into queryEdit and clicks executeButton, as a user would. It then reads the outcome from
 * statusLabel, from the row count of resultView's model and from a varlog fingerprint, or checks
 * the file through sqlValue and committedValue. Further slots cover statements that change
 * connection state, release of the result model's table, Enter handling, opening the window once
 * through showWindowByMeta, layout under a long message and a project file deleted while open.
 */
#include "base/WindowOpening.h"
#include "project/gui/DbSqlConsoleDlg.h"
#include "project/gui/VarlogDlg.h"
#include "project/MwdDatabase.h"
#include "project/MwdDatabaseTrack.h"
#include "project/MwdTables.h"
#include "project/SqliteStatement.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTextEdit>
#include <QtTest>

#include <memory>

using testsupport::sqlExec;
using testsupport::sqlValue;
using testsupport::TempProject;

namespace {

// A fingerprint of table varlog: what a statement changed shows here.
QString varlogContents()
{
    // Rows in id order joined as name=newValue, for example "GHS=1.0,NMAG=2.0,GHS=3.0"; the
    // inserted integers come back with ".0". Equal strings before and after a statement mean it
    // left varlog unchanged.
    return sqlValue(QStringLiteral("SELECT group_concat(name || '=' || newValue, ',') FROM "
                                   "(SELECT name, newValue FROM varlog ORDER BY id)"))
        .toString();
}

void run(DbSqlConsoleDlg& console, const QString& statement)
{
    // Setting the text and clicking Execute takes the same path as a user, so every test goes
    // through the dialog's own handler.
    console.queryEdit->setPlainText(statement);
    console.executeButton->click();
}

} // namespace

// The SQL console on a real project file: results, outcomes and errors.
class TestProjectSqlConsole : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TempProject> project;

private slots:
    void init()
    {
        // A fresh project for every slot, so tables created, dropped or deleted by one slot never
        // reach the next.
        project = std::make_unique<TempProject>();
        QVERIFY(project->isOpen());
        // Turns off SQLite's syncing on this throwaway file, which only affects the speed of the
        // writes that follow.
        QVERIFY(sqlExec("PRAGMA synchronous=OFF"));
        // Empties varlog first, so the three rows inserted next are all the console sees.
        QVERIFY(sqlExec("DELETE FROM varlog"));
        QVERIFY(sqlExec("INSERT INTO varlog (dt, brId, name, newValue, oldValue) VALUES "
                        "('2024-05-01 10:00:00', 1, 'GHS', 1, 0), ('2024-05-01 10:00:01', 1, 'NMAG', 2, 0), "
                        "('2024-05-01 10:00:02', 1, 'GHS', 3, 0)"));
    }
    // Closes the project after each slot, before the next init opens a new one.
    void cleanup() { project.reset(); }

    // A SELECT reports plain "Query OK." and fills the model. A statement that changes rows
    // reports SQLite's count of changed rows and leaves the model empty. An error shows SQLite's
    // own message. Text that holds two statements runs neither of them.
    void statementOutcome_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("contents");
        const QString unchanged = QStringLiteral("GHS=1.0,NMAG=2.0,GHS=3.0");
        QTest::newRow("select") << "SELECT name, newValue FROM varlog ORDER BY id"
                                << "Query OK." << 3 << unchanged;
        QTest::newRow("update of two rows") << "UPDATE varlog SET newValue = 9 WHERE name = 'GHS'"
                                            << "Query OK, number of affected rows: 2" << 0
                                            << "GHS=9.0,NMAG=2.0,GHS=9.0";
        QTest::newRow("delete of none") << "DELETE FROM varlog WHERE name = 'TFA'"
                                        << "Query OK, number of affected rows: 0" << 0 << unchanged;
        QTest::newRow("misspelt table") << "SELECT * FROM varlgo" << "no such table: varlgo" << 0 << unchanged;
        QTest::newRow("misspelt column") << "UPDATE varlog SET newValeu = 9" << "no such column: newValeu" << 0
                                         << unchanged;
        QTest::newRow("two statements run none")
            << "UPDATE varlog SET newValue = 9; DELETE FROM varlog" << "multiple statements" << 0 << unchanged;
    }
    void statementOutcome()
    {
        QFETCH(QString, statement);
        QFETCH(QString, status);
        QFETCH(int, rows);
        QFETCH(QString, contents);
        DbSqlConsoleDlg console;
        run(console, statement);
        // Success texts are compared whole. Error texts only have to contain SQLite's words, since
        // the label may add words of its own.
        if (status.startsWith(QLatin1String("Query OK")))
            QCOMPARE(console.statusLabel->text(), status);
        else
            QVERIFY2(console.statusLabel->text().contains(status), qPrintable(console.statusLabel->text()));
        // After any statement other than a SELECT the model is empty, so no rows from an earlier
        // result stay on screen.
        QCOMPARE(console.resultView->model()->rowCount(), rows);
        QCOMPARE(varlogContents(), contents);
    }

    // Statements whose effect would outlast them are refused with a plain message
    // and change nothing; reading PRAGMAs still run.
    void connectionStateStatementsAreRefused_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("refused");
        QTest::newRow("begin") << "BEGIN" << true;
        QTest::newRow("begin immediate, lower case, after a comment") << "-- hold it\n begin immediate" << true;
        QTest::newRow("commit") << "COMMIT" << true;
        QTest::newRow("end") << "END" << true;
        QTest::newRow("rollback") << "ROLLBACK" << true;
        QTest::newRow("savepoint") << "SAVEPOINT keep" << true;
        QTest::newRow("release") << "RELEASE keep" << true;
        QTest::newRow("attach") << "ATTACH ':memory:' AS other" << true;
        QTest::newRow("detach") << "DETACH other" << true;
        QTest::newRow("pragma that sets") << "PRAGMA foreign_keys = OFF" << true;
        QTest::newRow("pragma that sets, call form") << "PRAGMA max_page_count(1)" << true;
        QTest::newRow("pragma that reads") << "PRAGMA foreign_keys" << false;
        QTest::newRow("pragma that reads a table") << "PRAGMA table_info(nv)" << false;
    }
    void connectionStateStatementsAreRefused()
    {
        QFETCH(QString, statement);
        QFETCH(bool, refused);
        // Counts the attached databases before the run, so a refused ATTACH can be shown to have
        // left the count as it was.
        const QString databases = QStringLiteral("SELECT count(*) FROM pragma_database_list");
        const int attached = sqlValue(databases).toInt();
        DbSqlConsoleDlg console;
        run(console, statement);
        QCOMPARE(console.statusLabel->text().startsWith(QLatin1String("Not run: transactions")), refused);
        // Whatever the outcome, the default connection must be outside a transaction and
        // foreign_keys must still be 1.
        QVERIFY(!defaultConnectionInTransaction());
        QCOMPARE(sqlValue(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
        QCOMPARE(sqlValue(databases).toInt(), attached);
    }

    // A BEGIN typed in the console cannot hold back the program's saves.
    void typedBeginLeavesSavesWorking()
    {
        // BEGIN is refused, so the CREATE TABLE after it runs at once and reports 0 rows. Saving
        // two blank records through the header at index 1 must then reach the file, and so must
        // table mine. committedValue is given the file path and checks both.
        DbSqlConsoleDlg console;
        run(console, QStringLiteral("BEGIN"));
        run(console, QStringLiteral("CREATE TABLE mine (n INTEGER)"));
        QCOMPARE(console.statusLabel->text(), QStringLiteral("Query OK, number of affected rows: 0"));
        const MwdTrackHeader gamma = MwdTables::instance()->headers().at(1);
        QList<MwdRecord> records(2);
        QVERIFY(MwdDatabase::instance()->track()->saveRecords(gamma, records));
        QCOMPARE(testsupport::committedValue(project->filePath(), QStringLiteral("SELECT count(*) FROM nv")).toInt(), 2);
        QCOMPARE(testsupport::committedValue(project->filePath(),
                                             QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'mine'"))
                     .toInt(),
                 1);
    }

    // Renames the single well row so the SELECT has a known value to find. Each run must emit
    // statusMessage exactly once, with the same text as the label.
    void selectOfTheWellShowsItsRow()
    {
        QVERIFY(sqlExec("UPDATE wl SET wlName = 'Velmora-7'"));
        DbSqlConsoleDlg console;
        QSignalSpy status(&console, &DbSqlConsoleDlg::statusMessage);
        run(console, QStringLiteral("SELECT * FROM wl"));
        QCOMPARE(status.count(), 1);
        QCOMPARE(status.at(0).at(0).toString(), QStringLiteral("Query OK."));
        const QAbstractItemModel* result = console.resultView->model();
        QCOMPARE(result->rowCount(), 1);
        int nameColumn = -1;
        // The wlName column is found by its header text, so the test does not depend on where that
        // column stands in wl.
        for (int column = 0; column < result->columnCount(); ++column)
            if (result->headerData(column, Qt::Horizontal).toString() == QLatin1String("wlName"))
                nameColumn = column;
        QVERIFY(nameColumn >= 0);
        QCOMPARE(result->index(0, nameColumn).data().toString(), QStringLiteral("Velmora-7"));
    }

    // The 600 rows are more than the model fetches at first, so canFetchMore is true and its
    // statement is still reading big. SQLite will not drop a table that a pending statement still
    // reads, so the DROP can only succeed if the console deletes the old model first. The QPointer
    // turning null shows that it did.
    void eachRunReplacesTheResultAndFreesItsTable()
    {
        // More rows than the model reads at once: its statement stays open on the table.
        QVERIFY(sqlExec("CREATE TABLE big (n INTEGER)"));
        QVERIFY(sqlExec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
                        "INSERT INTO big SELECT i FROM n"));
        DbSqlConsoleDlg console;
        run(console, QStringLiteral("SELECT n FROM big"));
        QCOMPARE(console.statusLabel->text(), QStringLiteral("Query OK."));
        QPointer<QAbstractItemModel> first = console.resultView->model();
        QVERIFY(first->canFetchMore(QModelIndex()));

        run(console, QStringLiteral("DROP TABLE big"));
        QCOMPARE(console.statusLabel->text(), QStringLiteral("Query OK, number of affected rows: 0"));
        QCOMPARE(sqlValue(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'big'")).toInt(), 0);
        QVERIFY(first.isNull());
        QCOMPARE(console.resultView->model()->rowCount(), 0);
    }

    void enterOutsideTheEditorRuns()
    {
        // Return typed in queryEdit only adds a line break: nothing runs and the status stays
        // empty. Return with the focus elsewhere, here on the result view, runs the query and does
        // not close the dialog.
        DbSqlConsoleDlg console;
        console.show();
        QVERIFY(QTest::qWaitForWindowExposed(&console));
        console.queryEdit->setPlainText(QStringLiteral("SELECT 1"));
        console.queryEdit->moveCursor(QTextCursor::End);
        // In the editor Enter is a line break.
        QTest::keyClick(console.queryEdit, Qt::Key_Return);
        QCOMPARE(console.statusLabel->text(), QString());
        QCOMPARE(console.queryEdit->toPlainText(), QStringLiteral("SELECT 1\n"));
        QTest::keyClick(console.resultView, Qt::Key_Return);
        QCOMPARE(console.statusLabel->text(), QStringLiteral("Query OK."));
        QVERIFY(console.isVisible());
    }

    // The main window opens both windows through their meta-objects, one of each.
    void opensOnceThroughItsClass_data()
    {
        // Each row names a window class by its QMetaObject and gives the title that window must
        // show.
        QTest::addColumn<const QMetaObject*>("meta");
        QTest::addColumn<QString>("title");
        QTest::newRow("console") << &DbSqlConsoleDlg::staticMetaObject << "SQL Console";
        QTest::newRow("decoder log") << &VarlogDlg::staticMetaObject << "Decoder Log";
    }
    void opensOnceThroughItsClass()
    {
        QFETCH(const QMetaObject*, meta);
        QFETCH(QString, title);
        // The first call creates the window and the second returns the same one. Closing it must
        // then destroy it; QTRY_VERIFY waits because the pointer may clear only after queued
        // events have run.
        QPointer<QWidget> window = showWindowByMeta(meta);
        QVERIFY(window);
        QCOMPARE(window->metaObject(), meta);
        QCOMPARE(window->windowTitle(), title);
        QCOMPARE(showWindowByMeta(meta), window.data());
        window->close();
        QTRY_VERIFY(window.isNull());
    }

    // The longest message wraps: the dialog keeps its size, Execute and Close stay in it.
    void longMessageWrapsInsideTheDialog()
    {
        // The refusal is the longest status the console shows. Once events have settled, the
        // dialog must still have its old size, and Execute must lie inside it.
        DbSqlConsoleDlg console;
        console.show();
        QVERIFY(QTest::qWaitForWindowExposed(&console));
        const QSize size = console.size();
        run(console, QStringLiteral("BEGIN"));
        QVERIFY(console.statusLabel->text().startsWith(QLatin1String("Not run: transactions")));
        QCoreApplication::processEvents();
        QCOMPARE(console.size(), size);
        // geometry() is measured from the button's parent, so it is shifted by that parent's
        // offset in the dialog before the check.
        QVERIFY(console.rect().contains(console.executeButton->geometry().translated(
            console.executeButton->parentWidget()->mapTo(&console, QPoint()))));
    }

    // SQLite calls a file deleted under the open connection "readonly", or refuses the
    // commit with a word that names nothing: the cause is named, alone.
    void deletedProjectFileIsNamedAsGone()
    {
        // Removes the file while the connection stays open. The INSERT's error must then be
        // replaced by a single message that names the file in native form.
        QVERIFY(QFile::remove(project->filePath()));
        DbSqlConsoleDlg console;
        run(console, QStringLiteral("INSERT INTO varlog (dt, brId, name, newValue, oldValue) VALUES "
                                    "('2024-05-01 10:00:03', 1, 'GHS', 4, 3)"));
        QCOMPARE(console.statusLabel->text(), QStringLiteral("The project file \"%1\" is gone (deleted or moved)")
                                                  .arg(QDir::toNativeSeparators(project->filePath())));
    }

    // The icon must give a non-null 16x16 pixmap, which an icon with no usable image would not.
    void consoleCarriesItsIcon() { QVERIFY(!DbSqlConsoleDlg().windowIcon().pixmap(16, 16).isNull()); }
};

VELMORA_TEST_MAIN(TestProjectSqlConsole)
#include "tst_project_sql_console.moc"
