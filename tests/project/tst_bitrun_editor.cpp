/*
 * Tests the bit run editor dialog against a temporary project database. Each test function writes
 * rows into the br table with raw SQL, sets the well's current run, builds a BitrunEditDlg, drives
 * its child widgets by object name, and then checks the file, the MwdBitruns and MwdWell
 * singletons, and the dialog's BitrunsModel. Message boxes are answered through a ModalAnswerer,
 * whose answers are queued in the order the boxes will appear, before the click that raises them.
 * kWaitingSteps feeds a data-driven test where the file changes while a box waits. init and
 * cleanup give every test function its own project, so runs and triggers never carry over.
 */
#include "project/gui/BitrunEditDlg.h"
#include "base/NullableDateTimeEdit.h"
#include "project/MwdBitruns.h"
#include "project/MwdDatabase.h"
#include "project/MwdWell.h"
#include "tests/support/FixedCalendarClock.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/WidgetLookup.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QIcon>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QtTest>


using testsupport::child;
using testsupport::sqlExec;
using testsupport::sqlValue;
using testsupport::TempProject;

namespace {

// Id of the well the MwdWell singleton holds; insertRun ties every run it makes to this well.
int wellId()
{
    return MwdWell::instance()->id();
}

// A run of the open well; extra columns as "column, ..." and "value, ...".
int insertRun(int number, const QString& columns = {}, const QString& values = {})
{
    // Extra columns and values are pasted in as SQL text, so string values carry their own quotes.
    // Example: insertRun(2, "dpDAO", "3") builds "INSERT INTO br (wlId, brNo, dpDAO) VALUES
    // (<well>, 2, 3)"; with both empty, only wlId and brNo are written.
    const QString sql = QStringLiteral("INSERT INTO br (wlId, brNo%1) VALUES (%2, %3%4)")
                            .arg(columns.isEmpty() ? QString() : QStringLiteral(", ") + columns)
                            .arg(wellId())
                            .arg(number)
                            .arg(values.isEmpty() ? QString() : QStringLiteral(", ") + values);
    // A failed insert gives -1, which runIsFoundAgainAfterTheWait checks for with "> 0".
    if (!sqlExec(sql))
        return -1;
    // The new run's id is taken as the largest brId in the table, read right after the insert.
    return sqlValue(QStringLiteral("SELECT max(brId) FROM br")).toInt();
}

void makeCurrent(int brId)
{
    // Tests call this before building the dialog, so the dialog starts from a well whose current
    // run is listed.
    MwdBitruns::instance()->setCurrent(brId);
}

int rowOfNumber(BitrunEditDlg& dialog, int number)
{
    // Scans the list top to bottom, comparing the number column with the run number; gives -1 when
    // no row holds that number.
    QAbstractItemModel* model = child<QTableView>(&dialog, "tvBitruns")->model();
    auto* runs = dynamic_cast<BitrunEditDlg::BitrunsModel*>(model);
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, runs->numberColumn).data().toInt() == number)
            return row;
    }
    return -1;
}

BitrunEditDlg::BitrunsModel* runsModel(BitrunEditDlg& dialog)
{
    // The list's model cast to the dialog's own model type, for activeRow, numberColumn, select()
    // and activeIcon.
    return dynamic_cast<BitrunEditDlg::BitrunsModel*>(child<QTableView>(&dialog, "tvBitruns")->model());
}

void select(BitrunEditDlg& dialog, int number)
{
    // Selects by run number rather than row, since rows shift when runs are added or renumbered.
    child<QTableView>(&dialog, "tvBitruns")->selectRow(rowOfNumber(dialog, number));
}

QPushButton* boxButton(BitrunEditDlg& dialog, QDialogButtonBox::StandardButton which)
{
    // The button is returned whatever the dialog's mode; tests check isVisibleTo themselves, since
    // Apply and Cancel are hidden in Browse mode.
    return child<QDialogButtonBox>(&dialog, "buttonBox")->button(which);
}

QPushButton* editButton(BitrunEditDlg& dialog)
{
    // Edit is not a standard button, so it is found by its text, ampersand mnemonic included;
    // qFatal ends the whole test run if it is missing.
    for (QAbstractButton* button : child<QDialogButtonBox>(&dialog, "buttonBox")->buttons()) {
        if (button->text() == QLatin1String("&Edit"))
            return static_cast<QPushButton*>(button);
    }
    qFatal("no Edit button");
}

QString runText(int brId, const char* column)
{
    return sqlValue(QStringLiteral("SELECT %1 FROM br WHERE brId=%2").arg(QLatin1String(column)).arg(brId)).toString();
}

int countOf(const QString& sql)
{
    return sqlValue(sql).toInt();
}

// The number of the run the list has current and the form shows; -1 when they differ.
int shownRunNumber(BitrunEditDlg& dialog)
{
    // Example: the form shows 4 and run 4 sits in row 2; with the list's current row 2 this gives
    // 4, and with current row 1 it gives -1.
    const int number = child<QSpinBox>(&dialog, "eNo")->value();
    return child<QTableView>(&dialog, "tvBitruns")->currentIndex().row() == rowOfNumber(dialog, number) ? number : -1;
}

using WaitAnswer = testsupport::ModalAnswerer::Action;

// A step of the operator on run 3 (or on a new run 4 made from it) that waits once for
// an answer; `meanwhile` answers that wait, queued in its place among the others.
struct WaitingStep {
    const char* name;
    const char* refusal; // SQL that makes the file refuse the step; null for none
    // Performs the step; it must queue `meanwhile` on the answerer at the place where its box
    // comes up, after any answer needed before it.
    void (*run)(BitrunEditDlg& dialog, testsupport::ModalAnswerer& answers, const WaitAnswer& meanwhile);
    // The button `meanwhile` clicks on the box it answers.
    QMessageBox::StandardButton answer;
    int shown;  // the run shown after it
    int active; // the active run after it
};

void applyNewRun(BitrunEditDlg& dialog, testsupport::ModalAnswerer& answers, const WaitAnswer& meanwhile)
{
    // Adding only fills the form with a copy in Edit mode; Apply writes the run and then asks
    // about making it active, which `meanwhile` answers.
    child<QToolButton>(&dialog, "bAdd")->click();
    answers.answerNext(meanwhile); // Install the new Run as active?
    boxButton(dialog, QDialogButtonBox::Apply)->click();
}

// The two new-run rows differ only in the answer: Yes makes run 4 active, No leaves run 1 active.
// In each refusal row a trigger aborts the write, the error box is answered Ok and run 3 stays
// shown. Example: with runs 1 and 3, inserting run 2 meanwhile moves run 3 from row 1 to row 2,
// and the form must still show 3.
const WaitingStep kWaitingSteps[] = {
    {"new run made active", nullptr, applyNewRun, QMessageBox::Yes, 4, 4},
    {"new run not made active", nullptr, applyNewRun, QMessageBox::No, 4, 1},
    {"refused save", "CREATE TRIGGER refuse_br BEFORE UPDATE OF brName ON br BEGIN SELECT RAISE(ABORT, 'no'); END",
     [](BitrunEditDlg& dialog, testsupport::ModalAnswerer& answers, const WaitAnswer& meanwhile) {
         // Edit, then a name change, so Apply runs the UPDATE OF brName that the trigger aborts.
         editButton(dialog)->click();
         child<QLineEdit>(&dialog, "eName")->setText(QStringLiteral("renamed"));
         answers.answerNext(meanwhile); // Could not update changes
         boxButton(dialog, QDialogButtonBox::Apply)->click();
     },
     QMessageBox::Ok, 3, 1},
    {"refused make active", "CREATE TRIGGER refuse_wl BEFORE UPDATE OF brId ON wl BEGIN SELECT RAISE(ABORT, 'no'); END",
     [](BitrunEditDlg& dialog, testsupport::ModalAnswerer& answers, const WaitAnswer& meanwhile) {
         // Queued before the click, because the refusal box comes up inside it.
         answers.answerNext(meanwhile); // Could not make the run active
         child<QToolButton>(&dialog, "bSelect")->click();
     },
     QMessageBox::Ok, 3, 1},
    {"refused delete", "CREATE TRIGGER keep_br BEFORE DELETE ON br BEGIN SELECT RAISE(ABORT, 'no'); END",
     [](BitrunEditDlg& dialog, testsupport::ModalAnswerer& answers, const WaitAnswer& meanwhile) {
         // Delete first asks for confirmation, so Yes goes ahead of the answer to the refusal box
         // that follows.
         answers.clickNext(QMessageBox::Yes);
         answers.answerNext(meanwhile); // Could not delete row
         child<QToolButton>(&dialog, "bDel")->click();
     },
     QMessageBox::Ok, 3, 1},
};

} // namespace

// The bit run editor on a real project file.
class TestBitrunEditor : public QObject {
    Q_OBJECT
private slots:
    // A new temporary project for each test function; cleanup releases it.
    void init() { project = std::make_unique<TempProject>(); }
    void cleanup() { project.reset(); }

    // A well whose current run is not listed gets the highest-numbered run as current.
    void missingCurrentRunBecomesLastRun()
    {
        // Runs 1, 2 and 4 and no current run set, so the dialog has to pick one itself.
        insertRun(1);
        insertRun(2);
        const int four = insertRun(4);
        BitrunEditDlg dialog;
        // Building the dialog alone has already written the choice to wl and to the BRID log.
        QCOMPARE(sqlValue("SELECT brId FROM wl").toInt(), four);
        QCOMPARE(MwdWell::instance()->currentBitrunId(), four);
        QCOMPARE(countOf("SELECT count(*) FROM varlog WHERE name='BRID'"), 1);
        QCOMPARE(sqlValue("SELECT newValue FROM varlog WHERE name='BRID'").toInt(), four);
        BitrunEditDlg::BitrunsModel* model = runsModel(dialog);
        // Rows sort by number as 1, 2, 4, so run 4 is row 2.
        QCOMPARE(model->activeRow, 2);
        const QVariant flag = model->index(2, model->numberColumn).data(Qt::DecorationRole);
        QVERIFY(!qvariant_cast<QIcon>(flag).isNull());
        // Equal cache keys show the flag is the model's activeIcon, not only some icon.
        QCOMPARE(qvariant_cast<QIcon>(flag).cacheKey(), qvariant_cast<QIcon>(model->activeIcon).cacheKey());
        QVERIFY(!child<QToolButton>(&dialog, "bSelect")->isEnabled());
        // A new dialog starts in Browse mode, with the read-only title.
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Bitruns (Read Only)"));
    }

    void newRunCopiesSelectedRunAndBecomesActive()
    {
        const int one = insertRun(1);
        // Run 2 carries values in several columns so that the copy can be checked column by
        // column.
        insertRun(2, "dpSerial, dpDAO, brComment, dpAzmType, rpModel, gpDistance",
                  "'DP-7', 12.5, 'bent sub', 2, 4, 11.25");
        insertRun(4);
        // Run 1 is made active while run 2 is selected below, showing the new run copies the
        // selected run, not the active one.
        makeCurrent(one);
        BitrunEditDlg dialog;
        // A fixed clock makes the new run's dates predictable.
        const QDateTime now(QDate(2025, 6, 15), QTime(8, 30));
        dialog.setCalendarClock(testsupport::fixedCalendar(now));
        QSignalSpy changed(&dialog, &BitrunEditDlg::bitrunChanged);
        select(dialog, 2);
        child<QToolButton>(&dialog, "bAdd")->click();
        QCOMPARE(dialog.mode(), BitrunEditDlg::Edit);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Bitruns (Edit)"));
        // The new number is one past the highest listed: 4 + 1 = 5, and the name follows it as
        // "Run #5".
        QCOMPARE(child<QSpinBox>(&dialog, "eNo")->value(), 5);
        QCOMPARE(child<QLineEdit>(&dialog, "eName")->text(), QStringLiteral("Run #5"));
        QCOMPARE(child<QLineEdit>(&dialog, "dpSerial")->text(), QStringLiteral("DP-7"));
        QCOMPARE(child<QComboBox>(&dialog, "rpModel")->currentData().toInt(), 4);
        QCOMPARE(countOf("SELECT count(*) FROM br"), 3); // nothing written before Apply
        // Adding a run already emits bitrunChanged once; Apply emits it a second time.
        QCOMPARE(changed.count(), 1);

        testsupport::ModalAnswerer answers;
        // Queued before Apply, which raises the question about making the run active.
        answers.clickNext(QMessageBox::Yes);
        boxButton(dialog, QDialogButtonBox::Apply)->click();
        QVERIFY(answers.waitAllAnswered());
        QCOMPARE(answers.seen(), QStringList{"Question|Install the new Run as active?"});
        const int five = sqlValue("SELECT brId FROM br WHERE brNo=5").toInt();
        QVERIFY(five > 0);
        QCOMPARE(runText(five, "brName"), QStringLiteral("Run #5"));
        QCOMPARE(runText(five, "dpSerial"), QStringLiteral("DP-7"));
        QCOMPARE(runText(five, "dpDAO").toDouble(), 12.5);
        QCOMPARE(runText(five, "brComment"), QStringLiteral("bent sub"));
        QCOMPARE(runText(five, "dpAzmType").toInt(), 2);
        QCOMPARE(runText(five, "rpModel").toInt(), 4);
        QCOMPARE(runText(five, "gpDistance").toDouble(), 11.25);
        QCOMPARE(runText(five, "wlId").toInt(), wellId());
        // Both begin and end date of a new run take the clock's time.
        QCOMPARE(QDateTime::fromString(runText(five, "brBegDate"), Qt::ISODateWithMs), now);
        QCOMPARE(QDateTime::fromString(runText(five, "brEndDate"), Qt::ISODateWithMs), now);
        // Answering Yes writes the new run to wl and logs the BRID change; the newest log row is
        // read.
        QCOMPARE(sqlValue("SELECT brId FROM wl").toInt(), five);
        QCOMPARE(sqlValue("SELECT newValue FROM varlog WHERE name='BRID' ORDER BY id DESC").toInt(), five);
        // The cached current run already holds the copied DAO.
        QCOMPARE(MwdBitruns::instance()->current()->dpDAO, 12.5);
        QCOMPARE(dialog.mode(), BitrunEditDlg::Browse);
        QCOMPARE(runsModel(dialog)->activeRow, rowOfNumber(dialog, 5));
        QCOMPARE(changed.count(), 2);
    }

    void cancelDropsUnsavedRun()
    {
        // One run, made current; the added run exists only in the model until Apply.
        makeCurrent(insertRun(1));
        BitrunEditDlg dialog;
        dialog.setCalendarClock(testsupport::fixedCalendar(QDateTime(QDate(2025, 1, 2), QTime(3, 4))));
        child<QToolButton>(&dialog, "bAdd")->click();
        QCOMPARE(runsModel(dialog)->rowCount(), 2);
        // Cancel drops the unsaved row, puts the cursor back on row 0 and leaves the file
        // untouched.
        boxButton(dialog, QDialogButtonBox::Cancel)->click();
        QCOMPARE(dialog.mode(), BitrunEditDlg::Browse);
        QCOMPARE(runsModel(dialog)->rowCount(), 1);
        QCOMPARE(child<QTableView>(&dialog, "tvBitruns")->currentIndex().row(), 0);
        QCOMPARE(countOf("SELECT count(*) FROM br"), 1);
        QVERIFY(editButton(dialog)->isVisibleTo(&dialog));
        QVERIFY(!boxButton(dialog, QDialogButtonBox::Apply)->isVisibleTo(&dialog));
    }

    void withoutRunsNothingIsInserted()
    {
        // No runs at all: adding still emits bitrunChanged once, but adds no row and stays in
        // Browse.
        BitrunEditDlg dialog;
        QSignalSpy changed(&dialog, &BitrunEditDlg::bitrunChanged);
        child<QToolButton>(&dialog, "bAdd")->click();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(runsModel(dialog)->rowCount(), 0);
        QCOMPARE(dialog.mode(), BitrunEditDlg::Browse);
        QCOMPARE(countOf("SELECT count(*) FROM br"), 0);
    }

    void editButtonSwitchesTitleAndButtons()
    {
        makeCurrent(insertRun(1));
        BitrunEditDlg dialog;
        // Browse mode: only Edit shows and the details group is disabled.
        QVERIFY(editButton(dialog)->isVisibleTo(&dialog));
        QVERIFY(!boxButton(dialog, QDialogButtonBox::Cancel)->isVisibleTo(&dialog));
        QVERIFY(!child<QWidget>(&dialog, "gbDetails")->isEnabled());
        // Edit swaps the buttons, enables the details and disables the list; Cancel swaps them
        // back.
        editButton(dialog)->click();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Bitruns (Edit)"));
        QVERIFY(!editButton(dialog)->isVisibleTo(&dialog));
        QVERIFY(boxButton(dialog, QDialogButtonBox::Apply)->isVisibleTo(&dialog));
        QVERIFY(boxButton(dialog, QDialogButtonBox::Cancel)->isVisibleTo(&dialog));
        QVERIFY(child<QWidget>(&dialog, "gbDetails")->isEnabled());
        QVERIFY(!child<QWidget>(&dialog, "tvBitruns")->isEnabled());
        boxButton(dialog, QDialogButtonBox::Cancel)->click();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Bitruns (Read Only)"));
        QVERIFY(editButton(dialog)->isVisibleTo(&dialog));
        QVERIFY(!boxButton(dialog, QDialogButtonBox::Apply)->isVisibleTo(&dialog));
    }

    // Numbers past 99 stay as they are when another field of the run is edited.
    void largeRunNumberSurvivesEdit_data()
    {
        // Both numbers are above 99.
        QTest::addColumn<int>("number");
        QTest::newRow("150") << 150;
        QTest::newRow("100000") << 100000;
    }
    void largeRunNumberSurvivesEdit()
    {
        QFETCH(int, number);
        const int run = insertRun(number);
        makeCurrent(run);
        BitrunEditDlg dialog;
        editButton(dialog)->click();
        // Only the name changes; the stored number must come back unchanged.
        child<QLineEdit>(&dialog, "eName")->setText(QStringLiteral("renamed"));
        boxButton(dialog, QDialogButtonBox::Apply)->click();
        QCOMPARE(runText(run, "brName"), QStringLiteral("renamed"));
        QCOMPARE(runText(run, "brNo").toInt(), number);
    }

    // A run without dates keeps them empty, instead of taking the dates shown for the run before it.
    void emptyDatesStayEmpty()
    {
        // Run 1 has both dates as ISO text with milliseconds; run 2 leaves them NULL.
        const int dated = insertRun(1, "brBegDate, brEndDate", "'2024-03-01T10:00:00.000', '2024-03-09T18:00:00.000'");
        const int undated = insertRun(2);
        makeCurrent(dated);
        BitrunEditDlg dialog;
        // Run 1 is shown first, so the date fields hold its dates before run 2 is shown.
        select(dialog, 1);
        select(dialog, 2);
        editButton(dialog)->click();
        child<QLineEdit>(&dialog, "dpSerial")->setText(QStringLiteral("S-1"));
        boxButton(dialog, QDialogButtonBox::Apply)->click();
        QCOMPARE(runText(undated, "dpSerial"), QStringLiteral("S-1"));
        // The dates stay NULL in the file, not an empty string.
        QVERIFY(sqlValue(QStringLiteral("SELECT brBegDate FROM br WHERE brId=%1").arg(undated)).isNull());
        QVERIFY(sqlValue(QStringLiteral("SELECT brEndDate FROM br WHERE brId=%1").arg(undated)).isNull());
        QCOMPARE(QDateTime::fromString(runText(dated, "brBegDate"), Qt::ISODateWithMs),
                 QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
    }

    // An empty date shows blank, opens its calendar at today and takes a date
    // typed into it, which the run then stores.
    void emptyDateIsTypedOrPicked()
    {
        const int undated = insertRun(1);
        makeCurrent(undated);
        BitrunEditDlg dialog;
        // The dialog must be shown and exposed for the mouse click and the calendar popup to work.
        dialog.setCalendarClock(testsupport::fixedCalendar(QDateTime(QDate(2026, 12, 13), QTime(9, 15))));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        select(dialog, 1);
        editButton(dialog)->click();
        auto* begin = child<NullableDateTimeEdit>(&dialog, "eBegDate");
        auto* end = child<NullableDateTimeEdit>(&dialog, "eEndDate");
        // An empty date shows no text and holds a null value.
        QVERIFY(begin->text().trimmed().isEmpty());
        QVERIFY(begin->nullableDateTime().isNull());

        // The calendar's drop-down arrow stands at the right end of the field.
        QTest::mouseClick(end, Qt::LeftButton, {}, QPoint(end->width() - 4, end->height() / 2));
        // The popup opens at the clock's month, December 2026, though the field has no date.
        QCalendarWidget* calendar = end->calendarWidget();
        QTRY_VERIFY(calendar->isVisible());
        QCOMPARE(calendar->yearShown(), 2026);
        QCOMPARE(calendar->monthShown(), 12);
        calendar->window()->close();
        QVERIFY(end->nullableDateTime().isNull()); // looking picks nothing

        begin->setFocus();
        // Typed as day.month.year: "03.11.2026 07:45" gives 3 November 2026, 07:45.
        QTest::keyClicks(begin, QStringLiteral("03.11.2026 07:45"));
        QCOMPARE(begin->nullableDateTime().toDateTime(), QDateTime(QDate(2026, 11, 3), QTime(7, 45)));
        boxButton(dialog, QDialogButtonBox::Apply)->click();
        QCOMPARE(QDateTime::fromString(runText(undated, "brBegDate"), Qt::ISODateWithMs),
                 QDateTime(QDate(2026, 11, 3), QTime(7, 45)));
        // The end date, only looked at, stays NULL.
        QVERIFY(sqlValue(QStringLiteral("SELECT brEndDate FROM br WHERE brId=%1").arg(undated)).isNull());
    }

    // Renumbering moves the run in the sorted list; its own cached values are the ones read again.
    void renumberedCurrentRunIsReadAgain()
    {
        // Runs 1 and 2; run 1 is current and gets renumbered to 7, so it moves to the bottom of
        // the list.
        const int first = insertRun(1);
        insertRun(2);
        makeCurrent(first);
        BitrunEditDlg dialog;
        select(dialog, 1);
        editButton(dialog)->click();
        child<QSpinBox>(&dialog, "eNo")->setValue(7);
        child<QDoubleSpinBox>(&dialog, "dpDao")->setValue(45);
        boxButton(dialog, QDialogButtonBox::Apply)->click();
        QCOMPARE(runText(first, "brNo").toInt(), 7);
        // The cached current run has both the new DAO and the new number, so it was read again
        // after the save.
        QCOMPARE(MwdBitruns::instance()->current()->dpDAO, 45.0);
        QCOMPARE(MwdBitruns::instance()->current()->brNo, 7);
        // The list's cursor follows the run to its new row.
        QCOMPARE(child<QTableView>(&dialog, "tvBitruns")->currentIndex().row(), rowOfNumber(dialog, 7));
    }

    void daoOfCurrentRunTakesEffectAtOnce()
    {
        const int current = insertRun(1);
        const int other = insertRun(2, "dpDAO", "3");
        makeCurrent(current);
        MwdBitruns::instance()->current(); // held, as the main window holds it for tool-face correction
        BitrunEditDlg dialog;
        // Watches for the signal that the current well changed, which a change to the current
        // run's DAO is expected to send.
        QSignalSpy wellChanged(MwdDatabase::instance(), &MwdDatabase::currentWellChanged);
        editButton(dialog)->click();
        child<QDoubleSpinBox>(&dialog, "dpDao")->setValue(30);
        boxButton(dialog, QDialogButtonBox::Apply)->click();
        QCOMPARE(MwdBitruns::instance()->current()->dpDAO, 30.0);
        // The correction is the negated DAO: 30 gives -30.
        QCOMPARE(MwdBitruns::instance()->current()->toolFaceCorrection, -30.0);
        QVERIFY(wellChanged.count() >= 1);
        // The current run's DAO change is logged once under DAO.
        QCOMPARE(countOf("SELECT count(*) FROM varlog WHERE name='DAO'"), 1);

        // Run 2 is loaded into the cache first, so the check shows the cache is updated, not just
        // read fresh.
        MwdBitruns::instance()->item(other); // cached
        wellChanged.clear();
        select(dialog, 2);
        editButton(dialog)->click();
        child<QDoubleSpinBox>(&dialog, "dpDao")->setValue(4);
        boxButton(dialog, QDialogButtonBox::Apply)->click();
        QCOMPARE(MwdBitruns::instance()->item(other)->dpDAO, 4.0);
        // Editing a run that is not current sends no well change and leaves the current run's 30.
        QCOMPARE(wellChanged.count(), 0);
        QCOMPARE(MwdBitruns::instance()->current()->dpDAO, 30.0);
    }

    void deleteRefusesActiveRunAndRemovesOthersWithTheirRows()
    {
        const int active = insertRun(1);
        const int old = insertRun(2);
        makeCurrent(active);
        // nv and mwd rows tied to the old run, and one nv row tied to the active run, to see which
        // rows a delete takes along.
        const int track = sqlValue("SELECT min(trackId) FROM track").toInt();
        QVERIFY(sqlExec(QStringLiteral("INSERT INTO nv (trackId, brId) VALUES (%1, %2)").arg(track).arg(old)));
        QVERIFY(sqlExec(QStringLiteral("INSERT INTO mwd (trackId, brId) VALUES (%1, %2)").arg(track).arg(old)));
        QVERIFY(sqlExec(QStringLiteral("INSERT INTO nv (trackId, brId) VALUES (%1, %2)").arg(track).arg(active)));
        BitrunEditDlg dialog;
        testsupport::ModalAnswerer answers;
        // Deleting the active run: the confirmation is answered Yes, then the error box Ok.
        answers.clickNext(QMessageBox::Yes);
        answers.clickNext(QMessageBox::Ok);
        select(dialog, 1);
        child<QToolButton>(&dialog, "bDel")->click();
        QVERIFY(answers.waitAllAnswered());
        QCOMPARE(answers.seen().last(), QStringLiteral("Database error|<b>You can not delete an active Run</b>"));
        QCOMPARE(countOf("SELECT count(*) FROM br"), 2);

        // No at the confirmation deletes nothing.
        answers.clickNext(QMessageBox::No);
        select(dialog, 2);
        child<QToolButton>(&dialog, "bDel")->click();
        QVERIFY(answers.waitAllAnswered());
        QCOMPARE(countOf("SELECT count(*) FROM br"), 2);

        // Run 2 is still selected; Yes deletes it together with its nv and mwd rows, while the
        // active run's nv row stays.
        answers.clickNext(QMessageBox::Yes);
        child<QToolButton>(&dialog, "bDel")->click();
        QVERIFY(answers.waitAllAnswered());
        QCOMPARE(answers.seen().last(), QStringLiteral("Delete Run|All data will be lost. Are you sure to continue?"));
        QCOMPARE(countOf("SELECT count(*) FROM br"), 1);
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM nv WHERE brId=%1").arg(old)), 0);
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM mwd WHERE brId=%1").arg(old)), 0);
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM nv WHERE brId=%1").arg(active)), 1);
        QCOMPARE(runsModel(dialog)->rowCount(), 1);
        // The last run cannot go.
        QVERIFY(!child<QToolButton>(&dialog, "bDel")->isEnabled());
    }

    // The list read again while the question waits, with a run that sorts in before the one
    // asked about: that one goes, wherever it stands now; one gone meanwhile is told.
    void deleteTakesTheRunAskedAbout()
    {
        // Runs 1 and 3, with run 1 active; run 3 is the one asked about.
        const int active = insertRun(1);
        const int asked = insertRun(3);
        makeCurrent(active);
        BitrunEditDlg dialog;
        testsupport::ModalAnswerer answers;
        int between = -1;
        // While the confirmation waits, run 2 is inserted and the model read again, so run 3 moves
        // from row 1 to row 2; the delete must still take run 3, not run 2.
        answers.answerNext([&](QWidget* box) {
            between = insertRun(2);
            runsModel(dialog)->select();
            qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
        });
        select(dialog, 3);
        child<QToolButton>(&dialog, "bDel")->click();
        QVERIFY(answers.waitAllAnswered());
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM br WHERE brId=%1").arg(asked)), 0);
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM br WHERE brId=%1").arg(between)), 1);

        // This time the selected run 2 is deleted behind the dialog while it asks, so the answer
        // to the confirmation leads to an error box, answered Ok.
        answers.answerNext([&](QWidget* box) {
            QVERIFY(sqlExec(QStringLiteral("DELETE FROM br WHERE brId=%1").arg(between)));
            runsModel(dialog)->select();
            qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
        });
        answers.clickNext(QMessageBox::Ok);
        select(dialog, 2);
        child<QToolButton>(&dialog, "bDel")->click();
        QVERIFY(answers.waitAllAnswered());
        QVERIFY2(answers.lastSeenText().contains(QLatin1String("The run is no longer in the list")),
                 qPrintable(answers.lastSeenText()));
        // Only run 1 is left.
        QCOMPARE(countOf("SELECT count(*) FROM br"), 1);
    }

    void runIsFoundAgainAfterTheWait_data()
    {
        // One data row for each kWaitingSteps entry, named after it.
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kWaitingSteps)); ++i)
            QTest::newRow(kWaitingSteps[i].name) << i;
    }

    // A run that sorts in before the one the operator works on while a question or a
    // refusal waits: the list shows that one again after the answer, not its old row.
    void runIsFoundAgainAfterTheWait()
    {
        QFETCH(int, index);
        const WaitingStep& step = kWaitingSteps[index];
        const int active = insertRun(1);
        insertRun(3);
        makeCurrent(active);
        // The trigger is made before the dialog, so the step's write fails inside the dialog.
        if (step.refusal)
            QVERIFY(sqlExec(QLatin1String(step.refusal)));
        BitrunEditDlg dialog;
        select(dialog, 3);
        testsupport::ModalAnswerer answers;
        // Inserting run 2 sorts it in ahead of run 3; the model is read again before the box is
        // answered.
        const WaitAnswer meanwhile = [&](QWidget* box) {
            QVERIFY(insertRun(2) > 0);
            runsModel(dialog)->select();
            qobject_cast<QMessageBox*>(box)->button(step.answer)->click();
        };
        step.run(dialog, answers, meanwhile);
        QVERIFY(answers.waitAllAnswered());
        QCOMPARE(shownRunNumber(dialog), step.shown);
        QCOMPARE(MwdBitruns::instance()->existingCurrent()->brNo, step.active);
        QCOMPARE(dialog.mode(), BitrunEditDlg::Browse);
    }

    // A delete the file refuses leaves the run listed, as it is in the file.
    void refusedDeleteKeepsRunListed()
    {
        const int active = insertRun(1);
        const int kept = insertRun(2);
        makeCurrent(active);
        // The trigger's message should reach the error box.
        QVERIFY(sqlExec("CREATE TRIGGER keep_br BEFORE DELETE ON br BEGIN SELECT RAISE(ABORT, 'runs are kept'); END"));
        BitrunEditDlg dialog;
        testsupport::ModalAnswerer answers;
        answers.clickNext(QMessageBox::Yes);
        answers.clickNext(QMessageBox::Ok);
        select(dialog, 2);
        child<QToolButton>(&dialog, "bDel")->click();
        QVERIFY(answers.waitAllAnswered());
        // The box starts with a fixed heading and then carries the database's own error text.
        QVERIFY2(answers.lastSeenText().startsWith(QLatin1String("Database error|<b>Could not delete row</b><br>")),
                 qPrintable(answers.lastSeenText()));
        QVERIFY(answers.lastSeenText().contains(QLatin1String("runs are kept")));
        QCOMPARE(countOf(QStringLiteral("SELECT count(*) FROM br WHERE brId=%1").arg(kept)), 1);
        QCOMPARE(runsModel(dialog)->rowCount(), 2);
        // Run 2 stays in row 1, as in the file.
        QCOMPARE(rowOfNumber(dialog, 2), 1);
        // The row's vertical header carries no '!' mark after the refused delete.
        QVERIFY(!runsModel(dialog)->headerData(1, Qt::Vertical).toString().contains(u'!'));
    }

    void failedSaveReportsAndReverts()
    {
        const int run = insertRun(1, "brName", "'first'");
        makeCurrent(run);
        // Any rename of a run is aborted by this trigger.
        QVERIFY(sqlExec("CREATE TRIGGER refuse_br BEFORE UPDATE OF brName ON br BEGIN SELECT RAISE(ABORT, 'names are fixed'); END"));
        BitrunEditDlg dialog;
        testsupport::ModalAnswerer answers;
        answers.clickNext(QMessageBox::Ok);
        editButton(dialog)->click();
        child<QLineEdit>(&dialog, "eName")->setText(QStringLiteral("second"));
        boxButton(dialog, QDialogButtonBox::Apply)->click();
        QVERIFY(answers.waitAllAnswered());
        QVERIFY2(answers.lastSeenText().startsWith(QLatin1String("Database error|<b>Could not update changes</b><br>")),
                 qPrintable(answers.lastSeenText()));
        QVERIFY(answers.lastSeenText().contains(QLatin1String("names are fixed")));
        QCOMPARE(runText(run, "brName"), QStringLiteral("first"));
        // The form falls back to the stored name and the dialog returns to Browse.
        QCOMPARE(child<QLineEdit>(&dialog, "eName")->text(), QStringLiteral("first"));
        QCOMPARE(dialog.mode(), BitrunEditDlg::Browse);
    }

    void closingWhileEditingAsks_data()
    {
        // Save writes the change and closes; Discard keeps the stored name and closes; Cancel
        // keeps it and leaves the dialog open.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("closed");
        QTest::newRow("save") << int(QMessageBox::Save) << "changed" << true;
        QTest::newRow("discard") << int(QMessageBox::Discard) << "kept" << true;
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << "kept" << false;
    }
    void closingWhileEditingAsks()
    {
        QFETCH(int, answer);
        QFETCH(QString, stored);
        QFETCH(bool, closed);
        const int run = insertRun(1, "brName", "'kept'");
        makeCurrent(run);
        BitrunEditDlg dialog;
        // Shown so that close() and isVisible() have effect to check.
        dialog.show();
        editButton(dialog)->click();
        child<QLineEdit>(&dialog, "eName")->setText(QStringLiteral("changed"));
        testsupport::ModalAnswerer answers;
        // Queued before close(), which asks its question and returns whether the dialog closed.
        answers.clickNext(QMessageBox::StandardButton(answer));
        QCOMPARE(dialog.close(), closed);
        QCOMPARE(answers.seen(),
                 QStringList{QStringLiteral("Warning|The document has been modified.\nDo you want to save your changes?")});
        QCOMPARE(runText(run, "brName"), stored);
        QCOMPARE(dialog.isVisible(), !closed);
    }

private:
    // Owns the temporary project of the running test function.
    std::unique_ptr<TempProject> project;
};

VELMORA_TEST_MAIN(TestBitrunEditor)
#include "tst_bitrun_editor.moc"
