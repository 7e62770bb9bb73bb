/*
 * Tests the decoder log window against a fresh temporary project for each test function. init
 * opens a TempProject and empties the varlog table and the clipboard. Each test then writes rows
 * straight into varlog, or through MwdDatabase::logVariable, builds a VarlogDlg and flattens what
 * its model shows into strings to compare. Helpers in the anonymous namespace insert timed rows,
 * set the two filter combo boxes, and script the modal date-range and file dialogs through
 * ModalAnswerer. The dialog reads the table when it is built and when a filter changes, so rows
 * must exist before one of those happens; emptyLogCustomShowsNothing relies on this.
 */
#include "base/NullValue.h"
#include "project/gui/DbSqlConsoleDlg.h"
#include "project/MwdDatabase.h"
#include "project/gui/VarlLogModel.h"
#include "project/gui/VarlogDlg.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/SmallFilesystem.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <memory>

using testsupport::fileBytes;
using testsupport::ModalAnswerer;
using testsupport::sqlExec;
using testsupport::sqlValue;
using testsupport::TempProject;

namespace {

// Second resolution only. The same format writes rows and parses the view's date column, so
// milliseconds are lost, and tests that compare against the clock trim them from their bounds.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Combo box indexes as the operator sees them.
enum Show { OnlyVariables = 0, OnlyToolfaces = 1, ShowAll = 3 };
// The values go straight to setCurrentIndex, so they must match the combo item order; Show index 2
// and Interval index 3 are not used by these tests.
enum Interval { Last24Hours = 0, LastWeek = 1, Custom = 2, IntervalAll = 4 };

// A log row at a chosen time, written as SQLite's DATETIME writes it.
void logAt(const QDateTime& time, const QString& name, double newValue, double oldValue)
{
    // Runs on Qt's default database connection. Every row written through this helper has brId 1.
    QSqlQuery query;
    QVERIFY(query.prepare(QStringLiteral(
        "INSERT INTO varlog (dt, brId, name, newValue, oldValue) VALUES (?, 1, ?, ?, ?)")));
    // Bound as text so dt holds the same form DATETIME() produces; an invalid QDateTime turns into
    // an empty string here.
    query.addBindValue(time.toString(kTimeFormat));
    query.addBindValue(name);
    query.addBindValue(newValue);
    query.addBindValue(oldValue);
    // A failed QVERIFY in a helper returns only from the helper. The failure is still recorded,
    // but the calling test keeps running.
    QVERIFY(query.exec());
}

// Text that does not match kTimeFormat parses to an invalid time and so writes an empty dt; the
// values default to 1 and 0.
void logAt(const QString& time, const QString& name, double newValue = 1, double oldValue = 0)
{
    logAt(QDateTime::fromString(time, kTimeFormat), name, newValue, oldValue);
}

QDateTime hoursAgo(double hours)
{
    // Offsets from now by whole seconds: 0.5 hours gives -1800 s, and any fraction of a second is
    // cut toward zero.
    return QDateTime::currentDateTime().addSecs(qint64(-hours * 3600));
}

QString cellText(const VarlogDlg& dialog, int row, int column)
{
    // Reads the display role, so value columns come back as formatted text, for example '---' for
    // an absent value.
    return dialog.model->index(row, column).data().toString();
}

QStringList shownColumn(const VarlogDlg& dialog, int column)
{
    QStringList cells;
    for (int row = 0; row < dialog.model->rowCount(); ++row)
        cells << cellText(dialog, row, column);
    return cells;
}

// Each shown row as "date|name|current|previous".
QStringList shownRows(const VarlogDlg& dialog)
{
    QStringList rows;
    for (int row = 0; row < dialog.model->rowCount(); ++row) {
        QStringList cells;
        // Covers only the first four columns: date, name, current and previous.
        for (int column = 0; column < 4; ++column)
            cells << cellText(dialog, row, column);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

void choose(VarlogDlg& dialog, Show show, Interval interval)
{
    // Show is set before the interval. Either change may reload the model, and only the final pair
    // is checked.
    dialog.showBox->setCurrentIndex(show);
    dialog.intervalBox->setCurrentIndex(interval);
}

// Answers the date range question with these bounds.
void answerRange(ModalAnswerer& answers, const QString& from, const QString& to)
{
    // Captures the bounds by value because the lambda runs later, when the dialog under test opens
    // its modal range dialog.
    answers.answerNext([from, to](QWidget* dialog) {
        // Looks the editors up by object name, so the range dialog must name them 'from' and 'to'.
        const auto edit = [dialog](const char* name) { return dialog->findChild<QDateTimeEdit*>(QLatin1String(name)); };
        edit("from")->setDateTime(QDateTime::fromString(from, kTimeFormat));
        edit("to")->setDateTime(QDateTime::fromString(to, kTimeFormat));
        // Ok accepts the range; the Cancel path is covered in
        // rangeStartsAroundTheLatestRowAndCancelKeepsIt.
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
}

void clickCell(VarlogDlg& dialog, int row, int column, Qt::KeyboardModifiers modifiers = {})
{
    const QModelIndex index = dialog.model->index(row, column);
    // Scrolls first because visualRect is empty for a row out of view, and a click at its centre
    // would miss.
    dialog.view->scrollTo(index);
    QTest::mouseClick(dialog.view->viewport(), Qt::LeftButton, modifiers, dialog.view->visualRect(index).center());
}

} // namespace

// The decoder log window on real project files: filters, date ranges, copy and save.
class TestProjectDecoderLog : public QObject {
    Q_OBJECT
private:
    // Rebuilt in init and dropped in cleanup, so each test function, and each data row, gets its
    // own project.
    std::unique_ptr<TempProject> project;

private slots:
    void init()
    {
        project = std::make_unique<TempProject>();
        QVERIFY(project->isOpen());
        // Skips disk syncs for speed; nothing written here needs to survive a crash.
        QVERIFY(sqlExec("PRAGMA synchronous=OFF"));
        // Empties the log so a test sees only the rows it writes itself.
        QVERIFY(sqlExec("DELETE FROM varlog"));
        // Cleared so a copy check cannot pass on text left from an earlier test.
        QGuiApplication::clipboard()->clear();
    }
    void cleanup() { project.reset(); }

    void kindAndSpanFilterRows_data()
    {
        QTest::addColumn<int>("show");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QStringList>("names");
        // The dialog opens with these choices. Names are expected oldest first: NMAG at two hours
        // ago, then MDEC at half an hour ago.
        QTest::newRow("as opened: variables of the last 24 hours")
            << int(OnlyVariables) << int(Last24Hours) << QStringList{"NMAG", "MDEC"};
        QTest::newRow("tool faces of the last week") << int(OnlyToolfaces) << int(LastWeek) << QStringList{"GHS"};
        QTest::newRow("variables of all times") << int(OnlyVariables) << int(IntervalAll)
                                                << QStringList{"DAO", "NMAG", "MDEC"};
        QTest::newRow("all of the last week") << int(ShowAll) << int(LastWeek)
                                              << QStringList{"DAO", "NMAG", "GHS", "MDEC"};
        QTest::newRow("all of all times") << int(ShowAll) << int(IntervalAll)
                                          << QStringList{"TFA", "DAO", "NMAG", "GHS", "MDEC"};
    }
    void kindAndSpanFilterRows()
    {
        QFETCH(int, show);
        QFETCH(int, interval);
        QFETCH(QStringList, names);
        // Written out of time order: the window sorts by time.
        logAt(hoursAgo(1), QStringLiteral("GHS"), 10, 20);
        logAt(hoursAgo(2), QStringLiteral("NMAG"), 50000, 49000);
        // 240 hours is ten days, outside the last week, so only IntervalAll shows TFA.
        logAt(hoursAgo(240), QStringLiteral("TFA"), 30, 40);
        logAt(hoursAgo(72), QStringLiteral("DAO"), 5, 0);
        // An absent previous value must not stop the row from being listed.
        logAt(hoursAgo(0.5), QStringLiteral("MDEC"), 7, MwdNullValue);

        VarlogDlg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Decoder Log"));
        // The rows already exist, so the filter change reads all five and keeps those matching
        // both choices.
        choose(dialog, Show(show), Interval(interval));
        QCOMPARE(shownColumn(dialog, 1), names);
    }

    void absentValuesShowAsDashesAndCopyAsShown()
    {
        logAt("2024-05-01 10:00:00", "NMAG", 50000.5, MwdNullValue);
        logAt("2024-05-01 10:00:05", "GHS", 12.25, 11);
        logAt("2024-05-01 10:00:05", "MHS", 13, 12.25);
        // Written last but an hour earlier than the others, so time sorting must put BRID first.
        logAt("2024-05-01 09:00:00", "BRID", 2, 1);

        VarlogDlg dialog;
        choose(dialog, ShowAll, IntervalAll);
        // 50000.5 keeps its decimals and the absent previous value shows as '---'. GHS and MHS
        // share a second and are expected in the order they were written.
        const QStringList expected{"2024-05-01 09:00:00|BRID|2|1", "2024-05-01 10:00:00|NMAG|50000.5|---",
                                   "2024-05-01 10:00:05|GHS|12.25|11", "2024-05-01 10:00:05|MHS|13|12.25"};
        QCOMPARE(shownRows(dialog), expected);
        QCOMPARE(dialog.model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Current"));
        QCOMPARE(dialog.model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Previous"));

        // The view is read-only and selects whole rows: a click on a value picks its row.
        QVERIFY(!(dialog.model->flags(dialog.model->index(1, 2)) & Qt::ItemIsEditable));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Clicking the Previous cell selects all of row 1 (NMAG); the Ctrl-click adds row 3 (MHS)
        // without dropping it.
        clickCell(dialog, 1, 3);
        clickCell(dialog, 3, 0, Qt::ControlModifier);
        dialog.copyAction->trigger();
        // Copy gives the selected rows in view order, cells joined by tabs, each row ending in a
        // tab and a line feed, with '---' copied as shown.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("2024-05-01 10:00:00\tNMAG\t50000.5\t---\t\n"
                                "2024-05-01 10:00:05\tMHS\t13\t12.25\t\n"));

        // Nothing selected leaves the clipboard as it was.
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        // With an empty selection the copy action must leave the clipboard untouched.
        dialog.view->clearSelection();
        dialog.copyAction->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    }

    void customRangeKeepsExactlyItsTimes_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("times");
        // Both bounds are inclusive, down to the second.
        QTest::newRow("one day, its first and last second included")
            << "2024-05-01 00:00:00" << "2024-05-01 23:59:59"
            << QStringList{"2024-05-01 00:00:00", "2024-05-01 12:00:00", "2024-05-01 23:59:59"};
        QTest::newRow("one second") << "2024-05-01 12:00:00" << "2024-05-01 12:00:00"
                                    << QStringList{"2024-05-01 12:00:00"};
        QTest::newRow("across midnight") << "2024-05-01 23:59:59" << "2024-05-02 00:00:00"
                                         << QStringList{"2024-05-01 23:59:59", "2024-05-02 00:00:00"};
        // Ends one second before the earliest row, at 23:59:59 on the 30th, so no row matches.
        QTest::newRow("before every row") << "2024-04-01 00:00:00" << "2024-04-30 23:59:58" << QStringList{};
        // Bounds given the wrong way round are not swapped; they match nothing.
        QTest::newRow("bounds the wrong way round") << "2024-05-02 00:00:00" << "2024-05-01 00:00:00"
                                                    << QStringList{};
    }
    void customRangeKeepsExactlyItsTimes()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, times);
        for (const char* time : {"2024-04-30 23:59:59", "2024-05-01 00:00:00", "2024-05-01 12:00:00",
                                 "2024-05-01 23:59:59", "2024-05-02 00:00:00", "2024-05-02 12:00:00"})
            logAt(QString::fromLatin1(time), QStringLiteral("NMAG"));

        VarlogDlg dialog;
        // Starts at Last24Hours, where none of these 2024 rows show, so any row seen later comes
        // from the chosen range.
        choose(dialog, ShowAll, Last24Hours);
        // Counts model resets, one for each time the rows are read.
        QSignalSpy reloads(dialog.model, &QAbstractItemModel::modelReset);
        ModalAnswerer answers;
        answerRange(answers, from, to);
        dialog.chooseDateRange();
        QVERIFY(answers.waitAllAnswered());
        // The answerer records each modal window it handled by title; exactly one range dialog
        // must appear.
        QCOMPARE(answers.seen(), QStringList{"Date Range"});
        // The interval switches to Custom and the rows are read once.
        QCOMPARE(dialog.intervalBox->currentIndex(), int(Custom));
        QCOMPARE(reloads.count(), 1);
        QCOMPARE(shownColumn(dialog, 0), times);

        // A new range while Custom is shown reads the rows again.
        answerRange(answers, "2024-05-02 00:00:00", "2024-05-02 23:59:59");
        // The interval is already Custom, so this proves a new range forces a reload on its own
        // rather than through a combo change.
        dialog.chooseDateRange();
        QCOMPARE(reloads.count(), 2);
        QCOMPARE(shownColumn(dialog, 0), (QStringList{"2024-05-02 00:00:00", "2024-05-02 12:00:00"}));
    }

    void rangeStartsAroundTheLatestRowAndCancelKeepsIt()
    {
        logAt("2024-05-01 12:00:00", "NMAG");
        logAt("2024-05-03 08:30:15", "NDIP");
        logAt("2024-05-02 12:00:00", "MDEC");

        VarlogDlg dialog;
        // The starting range is one day each side of the latest row, 2024-05-03 08:30:15, whatever
        // order the rows were written in.
        QCOMPARE(dialog.from, QDateTime::fromString("2024-05-02 08:30:15", kTimeFormat));
        QCOMPARE(dialog.to, QDateTime::fromString("2024-05-04 08:30:15", kTimeFormat));
        QSignalSpy reloads(dialog.model, &QAbstractItemModel::modelReset);
        ModalAnswerer answers;
        QDateTime shownFrom;
        QDateTime shownTo;
        answers.answerNext([&](QWidget* range) {
            shownFrom = range->findChild<QDateTimeEdit*>(QStringLiteral("from"))->dateTime();
            shownTo = range->findChild<QDateTimeEdit*>(QStringLiteral("to"))->dateTime();
            // Edits the start and then cancels, so the check below proves a cancelled edit is
            // thrown away.
            range->findChild<QDateTimeEdit*>(QStringLiteral("from"))->setDateTime(QDateTime::currentDateTime());
            range->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        });
        dialog.chooseDateRange();
        QCOMPARE(shownFrom, dialog.from);
        QCOMPARE(shownTo, dialog.to);
        QCOMPARE(dialog.from, QDateTime::fromString("2024-05-02 08:30:15", kTimeFormat));
        QCOMPARE(dialog.intervalBox->currentIndex(), int(Last24Hours));
        // A cancelled range must neither switch the interval nor read the rows again.
        QCOMPARE(reloads.count(), 0);

        // The range as it starts holds the latest row and the day before it.
        choose(dialog, ShowAll, Custom);
        // From 2024-05-02 08:30:15 to 2024-05-04 08:30:15 this holds MDEC and NDIP, while NMAG at
        // 2024-05-01 12:00 falls outside.
        QCOMPARE(shownColumn(dialog, 1), (QStringList{"MDEC", "NDIP"}));
    }

    void emptyLogCustomShowsNothing()
    {
        VarlogDlg dialog;
        // An empty log gives no row to centre a range on, so both bounds stay invalid.
        QVERIFY(!dialog.from.isValid());
        QVERIFY(!dialog.to.isValid());
        // Written after construction; the filter changes below read it.
        logAt(hoursAgo(1), QStringLiteral("NMAG"), 1, 0);
        choose(dialog, ShowAll, Custom);
        // Custom with invalid bounds shows nothing, even though a row exists.
        QCOMPARE(dialog.model->rowCount(), 0);
        choose(dialog, ShowAll, IntervalAll);
        QCOMPARE(dialog.model->rowCount(), 1);
    }

    void saveWritesStoredValuesOfEveryRow()
    {
        logAt("2024-05-01 10:00:00", "NMAG", 50000.5, MwdNullValue);
        // An absent current value, the mirror case of the NMAG row.
        logAt("2024-05-01 10:00:05", "GHS", MwdNullValue, 11);
        // More rows than the model reads at once, all written.
        QVERIFY(sqlExec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                        "INSERT INTO varlog (dt, brId, name, newValue, oldValue) "
                        "SELECT DATETIME('2024-06-01 00:00:00', '+' || i || ' seconds'), 1, 'TFA', i, i - 1 FROM n"));

        VarlogDlg dialog;
        choose(dialog, ShowAll, IntervalAll);
        const QString file = project->path(QStringLiteral("log.txt"));
        ModalAnswerer answers;
        answers.chooseNextFile(file);
        dialog.saveToFile();
        QVERIFY(answers.waitAllAnswered());
        QCOMPARE(answers.seen(), QStringList{"Save File"});

        // Splitting on line feeds leaves one empty element after the last line feed.
        const QList<QByteArray> lines = fileBytes(file).split('\n');
        QCOMPARE(lines.size(), 303); // 302 rows, each ended by a line feed
        // The file holds stored numbers, not display text: the absent value is written as -999.25,
        // where the view shows '---'.
        QCOMPARE(lines[0], QByteArray("2024-05-01 10:00:00\tNMAG\t50000.5\t-999.25"));
        QCOMPARE(lines[1], QByteArray("2024-05-01 10:00:05\tGHS\t-999.25\t11"));
        // The generated rows start at i = 1, so the first one is at 00:00:01 and the 300th is at
        // 00:05:00.
        QCOMPARE(lines[2], QByteArray("2024-06-01 00:00:01\tTFA\t1\t0"));
        QCOMPARE(lines[301], QByteArray("2024-06-01 00:05:00\tTFA\t300\t299"));
        QCOMPARE(lines[302], QByteArray());

        // Saving only what is shown.
        choose(dialog, OnlyVariables, IntervalAll);
        answers.chooseNextFile(file);
        dialog.saveToFile();
        // The second save replaces the file instead of adding to it.
        QCOMPARE(fileBytes(file), QByteArray("2024-05-01 10:00:00\tNMAG\t50000.5\t-999.25\n"));
    }

    void saveCancelledOrRefusedLeavesNoFile()
    {
        logAt("2024-05-01 10:00:00", "NMAG", 1, 0);
        VarlogDlg dialog;
        choose(dialog, ShowAll, IntervalAll);
        ModalAnswerer answers;

        // The file dialog is rejected, so no file path is chosen and nothing is written.
        answers.rejectNext();
        dialog.saveToFile();
        QVERIFY(answers.waitAllAnswered());
        // Only the file dialog appears; a rejected save raises no message.
        QCOMPARE(answers.seen().size(), 1);

        // A folder that is not there: the operator is told, not left believing it saved.
        const QString file = project->path(QStringLiteral("missing/log.txt"));
        answers.chooseNextFile(file);
        // Queued ahead of time to close the error message that follows the failed write.
        answers.clickNext(QMessageBox::Ok);
        dialog.saveToFile();
        QVERIFY(answers.waitAllAnswered());
        // lastSeenText joins the title and the message text with '|'.
        QVERIFY(answers.lastSeenText().startsWith(QStringLiteral("Save File|Cannot save the log to ")));
        QVERIFY(!QFile::exists(file));
    }

    // A disk that takes only part of the log: the operator is told why, and the
    // log saved before stays as it was, with nothing left beside it.
    void saveOnAFullDiskKeepsTheOldLog()
    {
        QVERIFY(sqlExec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                        "INSERT INTO varlog (dt, brId, name, newValue, oldValue) "
                        "SELECT DATETIME('2024-06-01 00:00:00', '+' || i || ' seconds'), 1, 'TFA', i, i - 1 FROM n"));
        QTemporaryDir dir;
        // A one-MiB filesystem made for the test; when it cannot be mounted the test is skipped,
        // not failed.
        testsupport::SmallFilesystem disk(dir.filePath(QStringLiteral("disk")), 1024 * 1024);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.error()));
        VarlogDlg dialog;
        choose(dialog, ShowAll, IntervalAll);
        const QString file = disk.filePath(QStringLiteral("log.txt"));
        ModalAnswerer answers;
        answers.chooseNextFile(file);
        dialog.saveToFile();
        QVERIFY(answers.waitAllAnswered());
        const QByteArray saved = fileBytes(file);
        QVERIFY(saved.size() > 40000); // more than one buffer of the file: written past it in one go

        // Takes up space so that a second save of the same log cannot fit.
        disk.fill(4096);
        answers.chooseNextFile(file);
        answers.clickNext(QMessageBox::Ok);
        dialog.saveToFile();
        QVERIFY(answers.waitAllAnswered());
        QVERIFY2(answers.lastSeenText().contains(QStringLiteral("No space left on device")),
                 qPrintable(answers.lastSeenText()));
        // The earlier log is still byte-for-byte the same, so the failed save never wrote over it
        // in place.
        QVERIFY(fileBytes(file) == saved);
        disk.free();
        // Once space is freed, only log.txt remains, so the failed save left no partial file
        // behind.
        QCOMPARE(QDir(disk.filePath(QString())).entryList(QDir::Files | QDir::Hidden), QStringList{"log.txt"});
    }

    // Tool faces logged by the decoding path appear, and a change typed in the
    // console shows in the log after a refresh.
    void loggedToolFacesAndConsoleChangesShow()
    {
        // One second of slack on each side, since the rows logged below take their time from the
        // clock.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        MwdDatabase::instance()->logVariable(QStringLiteral("GHS"), 1, 123.5, 120);
        MwdDatabase::instance()->logVariable(QStringLiteral("MHS"), 1, 45, MwdNullValue);
        MwdDatabase::instance()->logVariable(QStringLiteral("TFA"), 1, 200.25, 199);
        logAt(hoursAgo(1), QStringLiteral("NMAG"), 50000, 49000);
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);

        VarlogDlg dialog;
        // The default filter shows variables only, so the three tool faces logged above are
        // hidden.
        QCOMPARE(shownColumn(dialog, 1), QStringList{"NMAG"});
        dialog.showBox->setCurrentIndex(OnlyToolfaces);
        QCOMPARE(shownColumn(dialog, 1), (QStringList{"GHS", "MHS", "TFA"}));
        QCOMPARE(shownColumn(dialog, 2), (QStringList{"123.5", "45", "200.25"}));
        // MHS was logged with an absent previous value and shows '---'.
        QCOMPARE(shownColumn(dialog, 3), (QStringList{"120", "---", "199"}));
        for (const QString& text : shownColumn(dialog, 0)) {
            const QDateTime time = QDateTime::fromString(text, kTimeFormat);
            // The shown times have whole seconds, so the lower bound drops its milliseconds to
            // compare like with like.
            QVERIFY2(time >= before.addMSecs(-before.time().msec()) && time <= after, qPrintable(text));
        }
        dialog.showBox->setCurrentIndex(ShowAll);
        QCOMPARE(shownColumn(dialog, 1), (QStringList{"NMAG", "GHS", "MHS", "TFA"}));

        DbSqlConsoleDlg console;
        console.queryEdit->setPlainText(QStringLiteral("UPDATE varlog SET newValue = -999.25 WHERE name = 'MHS'"));
        console.executeButton->click();
        // The console reports how many rows the update changed.
        QCOMPARE(console.statusLabel->text(), QStringLiteral("Query OK, number of affected rows: 1"));
        // The dialog keeps the rows it read until refresh is called, so the change does not show
        // yet.
        QCOMPARE(shownColumn(dialog, 2), (QStringList{"50000", "123.5", "45", "200.25"}));
        dialog.refresh();
        // After refresh the stored -999.25 shows as '---', as an absent value does.
        QCOMPARE(shownColumn(dialog, 2), (QStringList{"50000", "123.5", "---", "200.25"}));
    }

    // A tool face the file refuses is kept and counted, said once, and written before
    // the next one the file takes, with the time it was logged.
    void refusedToolFaceIsKeptAndWrittenFirst()
    {
        // Emptied again here even though init already did it.
        QVERIFY(sqlExec(QStringLiteral("DELETE FROM varlog")));
        MwdDatabase* database = MwdDatabase::instance();
        QSignalSpy failed(database, &MwdDatabase::saveFailed);
        QSignalSpy saved(database, &MwdDatabase::rowsSaved);
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        {
            // The full disk lasts only for this block; the later logVariable call runs after it is
            // gone.
            testsupport::FullDisk full;
            // Entries of the change log fill its last page: the next one needs a page more.
            QSqlQuery filler;
            QVERIFY(filler.prepare(QStringLiteral("INSERT INTO varlog (dt, brId, name, newValue, oldValue) "
                                                  "VALUES ('2020-01-01 00:00:00', 1, 'NMAG', 1, 0)")));
            // Inserts until the database refuses a row. The bound stops the loop if writes never
            // fail.
            for (int entries = 0; filler.exec(); ++entries)
                QVERIFY(entries < 100000);
            // The refused write logs a critical message containing 'full'; declaring it keeps that
            // message from failing the test.
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("full")));
            // The refused write returns false, raises saveFailed once and leaves one entry
            // pending.
            QVERIFY(!database->logVariable(QStringLiteral("GHS"), 1, 123.5, 120));
        }
        QCOMPARE(failed.count(), 1);
        QCOMPARE(database->changeLog().pendingCount(), 1);
        // Only filler rows reached the table; the GHS row is held back, not written.
        QCOMPARE(sqlValue(QStringLiteral("SELECT count(*) FROM varlog WHERE name <> 'NMAG'")).toInt(), 0);

        // The next accepted write flushes the pending row first, raises rowsSaved once and leaves
        // nothing pending.
        QVERIFY(database->logVariable(QStringLiteral("MHS"), 1, 45, 40));
        QCOMPARE(database->changeLog().pendingCount(), 0);
        QCOMPARE(saved.count(), 1);
        VarlogDlg dialog;
        dialog.showBox->setCurrentIndex(OnlyToolfaces);
        // GHS was written first, so it is listed before MHS.
        QCOMPARE(shownColumn(dialog, 1), (QStringList{"GHS", "MHS"}));
        QCOMPARE(shownColumn(dialog, 2), (QStringList{"123.5", "45"}));
        // The row keeps the time it was logged, inside the window taken before the disk filled,
        // not the later time it was written.
        const QDateTime logged = QDateTime::fromString(cellText(dialog, 0, 0), kTimeFormat);
        QVERIFY2(logged >= before.addMSecs(-before.time().msec()) && logged <= QDateTime::currentDateTime(),
                 qPrintable(cellText(dialog, 0, 0)));
    }
};

VELMORA_TEST_MAIN(TestProjectDecoderLog)
#include "tst_project_decoder_log.moc"
