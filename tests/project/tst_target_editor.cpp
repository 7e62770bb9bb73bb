/*
 * Drives the target editor dialog against a real temporary project file. init() makes a fresh
 * project and names its single target T0 before each slot, and cleanup() drops it after. Helpers
 * find child widgets by object name and find a target's row through the model's name column. They
 * tell which row carries the active icon by comparing icon cache keys. Slots change rows with SQL
 * and then check what the dialog shows, what it writes and what the well singleton holds.
 * ModalAnswerer answers the message boxes the dialog opens, and some answers change the database
 * while a box is up.
 */
#include "project/MwdDatabase.h"
#include "project/MwdTargets.h"
#include "project/MwdWell.h"
#include "project/gui/TargetEditDlg.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/WidgetLookup.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <cmath>
#include <numbers>

using testsupport::child;
using testsupport::sqlExec;
using testsupport::sqlValue;
using testsupport::TempProject;

namespace {

// Inserts a target for the current well and returns the largest trgId as the new id, or -1 if the
// insert fails. The values are formatted into the SQL text, with the name between single quotes.
int insertTarget(const QString& name, double direction = 0, double distance = 0)
{
    if (!sqlExec(QStringLiteral("INSERT INTO trg (wlId, trgName, trgDir, trgVS) VALUES (%1, '%2', %3, %4)")
                     .arg(MwdWell::instance()->id())
                     .arg(name)
                     .arg(direction)
                     .arg(distance)))
        return -1;
    return sqlValue(QStringLiteral("SELECT max(trgId) FROM trg")).toInt();
}

QDoubleSpinBox* box(TargetEditDlg& dialog, const char* name)
{
    return child<QDoubleSpinBox>(&dialog, name);
}

// Finds a standard button in the dialog's button box named "bb".
QPushButton* boxButton(TargetEditDlg& dialog, QDialogButtonBox::StandardButton which)
{
    return child<QDialogButtonBox>(&dialog, "bb")->button(which);
}

// The Edit button is found by its text, including the mnemonic, because it is not matched as a
// standard button. A failed QVERIFY only returns from this helper, and the calling slot carries
// on.
void startEditing(TargetEditDlg& dialog)
{
    for (QAbstractButton* button : child<QDialogButtonBox>(&dialog, "bb")->buttons()) {
        if (button->text() == QLatin1String("&Edit"))
            button->click();
    }
    QVERIFY(dialog.isEditing());
}

// Scans every row of the table's model in the TargetsModel name column. Returns -1 when no row has
// that name.
int rowOfName(TargetEditDlg& dialog, const QString& name)
{
    QAbstractItemModel* model = child<QTableView>(&dialog, "tv")->model();
    auto* targets = dynamic_cast<TargetEditDlg::TargetsModel*>(model);
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, targets->nameColumn).data().toString() == name)
            return row;
    }
    return -1;
}

// An unknown name passes row -1 to selectRow.
void select(TargetEditDlg& dialog, const QString& name)
{
    child<QTableView>(&dialog, "tv")->selectRow(rowOfName(dialog, name));
}

// Returns the cache key of the icon shown beside a target's name. Equal keys mean the same icon,
// so this tells whether the row carries the active flag.
qint64 flagOf(TargetEditDlg& dialog, const QString& name)
{
    auto* targets = dynamic_cast<TargetEditDlg::TargetsModel*>(child<QTableView>(&dialog, "tv")->model());
    return qvariant_cast<QIcon>(targets->index(rowOfName(dialog, name), targets->nameColumn).data(Qt::DecorationRole))
        .cacheKey();
}

// The cache key of the model's active icon, used as the reference for flagOf.
qint64 activeFlag(TargetEditDlg& dialog)
{
    auto* targets = dynamic_cast<TargetEditDlg::TargetsModel*>(child<QTableView>(&dialog, "tv")->model());
    return qvariant_cast<QIcon>(targets->activeIcon).cacheKey();
}

} // namespace

// The target editor on a real project file.
class TestTargetEditor : public QObject {
    Q_OBJECT
private slots:
    // reload() is needed so the cached target picks up the name T0 written by SQL.
    void init()
    {
        project = std::make_unique<TempProject>();
        QVERIFY(sqlExec("UPDATE trg SET trgName='T0'"));
        MwdTargets::instance()->reload();
    }
    // Destroying the project after each slot gives the next slot a new file.
    void cleanup() { project.reset(); }

    // Polar entry is the default, so north and east are computed and not editable. Direction 90
    // and distance 100 give north ≈ 0 and east 100. Apply saves once, leaves edit mode and stores
    // degrees, while the well holds π/2.
    void polarEntryGivesNorthAndEast()
    {
        TargetEditDlg dialog;
        QSignalSpy saved(&dialog, &TargetEditDlg::dataChanged);
        startEditing(dialog);
        QVERIFY(child<QRadioButton>(&dialog, "rbPolar")->isChecked());
        QVERIFY(!box(dialog, "eNS")->isEnabled());
        box(dialog, "eDir")->setValue(90);
        box(dialog, "eVs")->setValue(100);
        // North is compared with a tolerance because cos 90° in floating point is not exactly
        // zero.
        QVERIFY(std::fabs(box(dialog, "eNS")->value()) < 0.005);
        QCOMPARE(box(dialog, "eEW")->value(), 100.0);
        boxButton(dialog, QDialogButtonBox::Apply)->click();
        QCOMPARE(saved.count(), 1);
        QVERIFY(!dialog.isEditing());
        QCOMPARE(sqlValue("SELECT trgDir FROM trg").toDouble(), 90.0);
        QCOMPARE(sqlValue("SELECT trgVS FROM trg").toDouble(), 100.0);
        QCOMPARE(MwdWell::instance()->data.targetDirection, std::numbers::pi / 2);
    }

    // Direction is measured clockwise from north, relative to the well's origin. Examples: (-100,
    // 0) → 180; (0, -100) → 270; (30, 30) → 45 at about 42.43. From origin (50, 20), the point
    // (60, 20) lies 10 to the north → direction 0, distance 10.
    void cartesianEntryGivesDirectionAndDistance_data()
    {
        QTest::addColumn<double>("originNorth");
        QTest::addColumn<double>("originEast");
        QTest::addColumn<double>("north");
        QTest::addColumn<double>("east");
        QTest::addColumn<double>("direction");
        QTest::addColumn<double>("distance");
        QTest::newRow("south") << 0.0 << 0.0 << -100.0 << 0.0 << 180.0 << 100.0;
        QTest::newRow("west") << 0.0 << 0.0 << 0.0 << -100.0 << 270.0 << 100.0;
        QTest::newRow("north-east") << 0.0 << 0.0 << 30.0 << 30.0 << 45.0 << std::hypot(30.0, 30.0);
        QTest::newRow("from an origin") << 50.0 << 20.0 << 60.0 << 20.0 << 0.0 << 10.0;
    }
    void cartesianEntryGivesDirectionAndDistance()
    {
        QFETCH(double, originNorth);
        QFETCH(double, originEast);
        QFETCH(double, north);
        QFETCH(double, east);
        QFETCH(double, direction);
        QFETCH(double, distance);
        QVERIFY(sqlExec(QStringLiteral("UPDATE wl SET wlOrgNS=%1, wlOrgEW=%2").arg(originNorth).arg(originEast)));
        // The origin is reloaded before the dialog is built, so its conversions use the new
        // values.
        QVERIFY(MwdWell::instance()->reload());
        TargetEditDlg dialog;
        startEditing(dialog);
        // Cartesian mode swaps which boxes can be edited: north and east become inputs, and
        // direction and distance become results.
        child<QRadioButton>(&dialog, "rbCartesian")->setChecked(true);
        QVERIFY(box(dialog, "eNS")->isEnabled());
        QVERIFY(!box(dialog, "eDir")->isEnabled());
        box(dialog, "eNS")->setValue(north);
        box(dialog, "eEW")->setValue(east);
        QCOMPARE(box(dialog, "eDir")->value(), direction);
        QVERIFY(std::fabs(box(dialog, "eVs")->value() - distance) < 0.0005);
        boxButton(dialog, QDialogButtonBox::Apply)->click();
        QCOMPARE(sqlValue("SELECT trgDir FROM trg").toDouble(), direction);
    }

    // The shown north and east follow the stored polar position and the well's origin.
    void storedTargetShownFromOrigin()
    {
        // With origin (50, 20), a target at 0° and distance 10 shows north 60, east 20. The second
        // target at 180° and distance 5 shows 45, 20. It needs a new dialog because the first was
        // built before T1 existed.
        QVERIFY(sqlExec("UPDATE wl SET wlOrgNS=50, wlOrgEW=20"));
        QVERIFY(sqlExec("UPDATE trg SET trgDir=0, trgVS=10"));
        QVERIFY(MwdWell::instance()->reload());
        TargetEditDlg dialog;
        QCOMPARE(box(dialog, "eNS")->value(), 60.0);
        QCOMPARE(box(dialog, "eEW")->value(), 20.0);
        insertTarget(QStringLiteral("T1"), 180, 5);
        TargetEditDlg second;
        select(second, QStringLiteral("T1"));
        QCOMPARE(box(second, "eNS")->value(), 45.0);
        QCOMPARE(box(second, "eEW")->value(), 20.0);
    }

    // The active target T0 starts selected and flagged, with delete and make-active disabled.
    // Selecting T1 enables both. Making T1 active writes wl.trgId and sets the direction to 30° →
    // π/6. The flag moves to T1 and make-active is disabled again.
    void activeTargetFlagAndButtons()
    {
        const int t1 = insertTarget(QStringLiteral("T1"), 30, 300);
        TargetEditDlg dialog;
        QCOMPARE(child<QTableView>(&dialog, "tv")->currentIndex().row(), rowOfName(dialog, QStringLiteral("T0")));
        QCOMPARE(flagOf(dialog, QStringLiteral("T0")), activeFlag(dialog));
        QVERIFY(flagOf(dialog, QStringLiteral("T1")) != activeFlag(dialog));
        QVERIFY(!child<QToolButton>(&dialog, "bDel")->isEnabled());
        QVERIFY(!child<QToolButton>(&dialog, "bSelect")->isEnabled());
        select(dialog, QStringLiteral("T1"));
        QVERIFY(child<QToolButton>(&dialog, "bDel")->isEnabled());
        QVERIFY(child<QToolButton>(&dialog, "bSelect")->isEnabled());
        child<QToolButton>(&dialog, "bSelect")->click();
        QCOMPARE(sqlValue("SELECT trgId FROM wl").toInt(), t1);
        QCOMPARE(MwdWell::instance()->data.targetDirection, 30 * std::numbers::pi / 180);
        QCOMPARE(flagOf(dialog, QStringLiteral("T1")), activeFlag(dialog));
        QVERIFY(flagOf(dialog, QStringLiteral("T0")) != activeFlag(dialog));
        QVERIFY(!child<QToolButton>(&dialog, "bSelect")->isEnabled());
        QVERIFY(!qvariant_cast<QIcon>(dynamic_cast<TargetEditDlg::TargetsModel*>(child<QTableView>(&dialog, "tv")->model())->activeIcon).isNull());
    }

    // Adding a target inserts a row with radius 10 for the current well, selects it as row 1 and
    // enters edit mode. Apply then writes the new name and TVD to that row.
    void newTargetTakesDefaultsAndEntersEditMode()
    {
        TargetEditDlg dialog;
        child<QToolButton>(&dialog, "bAdd")->click();
        QCOMPARE(sqlValue("SELECT count(*) FROM trg").toInt(), 2);
        const int added = sqlValue("SELECT max(trgId) FROM trg").toInt();
        QCOMPARE(sqlValue(QStringLiteral("SELECT trgRadius FROM trg WHERE trgId=%1").arg(added)).toDouble(), 10.0);
        QCOMPARE(sqlValue(QStringLiteral("SELECT wlId FROM trg WHERE trgId=%1").arg(added)).toInt(), MwdWell::instance()->id());
        QVERIFY(dialog.isEditing());
        QCOMPARE(child<QTableView>(&dialog, "tv")->currentIndex().row(), 1);
        QCOMPARE(box(dialog, "eRadius")->value(), 10.0);
        child<QLineEdit>(&dialog, "eName")->setText(QStringLiteral("T9"));
        box(dialog, "eVd")->setValue(2450.5);
        boxButton(dialog, QDialogButtonBox::Apply)->click();
        QCOMPARE(sqlValue(QStringLiteral("SELECT trgName FROM trg WHERE trgId=%1").arg(added)).toString(), QStringLiteral("T9"));
        QCOMPARE(sqlValue(QStringLiteral("SELECT trgTVD FROM trg WHERE trgId=%1").arg(added)).toDouble(), 2450.5);
    }

    void deleteRefusesActiveTarget()
    {
        const int t1 = insertTarget(QStringLiteral("T1"));
        const int t2 = insertTarget(QStringLiteral("T2"));
        TargetEditDlg dialog;
        testsupport::ModalAnswerer answers;
        // Made active elsewhere (the well editor) while shown here with its buttons on.
        select(dialog, QStringLiteral("T2"));
        QVERIFY(child<QToolButton>(&dialog, "bDel")->isEnabled());
        // T2 becomes active only after the delete button was enabled for it. The refusal therefore
        // has to come from the delete itself.
        MwdTargets::instance()->setCurrent(t2);
        // Answers are queued before the click because each message box is modal: first Yes to the
        // question, then Ok to the error.
        answers.clickNext(QMessageBox::Yes);
        answers.clickNext(QMessageBox::Ok);
        child<QToolButton>(&dialog, "bDel")->click();
        QVERIFY(answers.waitAllAnswered());
        QCOMPARE(answers.seen(), (QStringList{"Delete Target|All data will be lost. Are you sure to continue?",
                                              "Database error|<b>You can not delete an active Target</b>"}));
        QCOMPARE(sqlValue("SELECT count(*) FROM trg").toInt(), 3);

        // Loading T1 into the cache lets the later nullptr check show that deleting it also evicts
        // the cached item.
        MwdTargets::instance()->item(t1); // cached
        select(dialog, QStringLiteral("T1"));
        answers.clickNext(QMessageBox::No);
        child<QToolButton>(&dialog, "bDel")->click();
        QVERIFY(answers.waitAllAnswered());
        QCOMPARE(sqlValue("SELECT count(*) FROM trg").toInt(), 3);
        answers.clickNext(QMessageBox::Yes);
        child<QToolButton>(&dialog, "bDel")->click();
        QVERIFY(answers.waitAllAnswered());
        QCOMPARE(sqlValue("SELECT count(*) FROM trg").toInt(), 2);
        QCOMPARE(MwdTargets::instance()->item(t1), nullptr);
        // After the deletion the selection falls back to row 0.
        QCOMPARE(child<QTableView>(&dialog, "tv")->currentIndex().row(), 0);
    }

    // The list read again while the question waits, a target before the one asked about
    // gone from it: the one asked about goes, wherever it stands now.
    void deleteTakesTheTargetAskedAbout()
    {
        const int t1 = insertTarget(QStringLiteral("T1"));
        const int t2 = insertTarget(QStringLiteral("T2"));
        TargetEditDlg dialog;
        testsupport::ModalAnswerer answers;
        // While the confirmation is open, T1 is deleted and the model is reselected, so T2 moves
        // up a row. Answering Yes must still delete T2, leaving only T0.
        answers.answerNext([&](QWidget* box) {
            QVERIFY(sqlExec(QStringLiteral("DELETE FROM trg WHERE trgId=%1").arg(t1)));
            dynamic_cast<TargetEditDlg::TargetsModel*>(child<QTableView>(&dialog, "tv")->model())->select();
            qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
        });
        select(dialog, QStringLiteral("T2"));
        child<QToolButton>(&dialog, "bDel")->click();
        QVERIFY(answers.waitAllAnswered());
        QCOMPARE(sqlValue(QStringLiteral("SELECT count(*) FROM trg WHERE trgId=%1").arg(t2)).toInt(), 0);
        QCOMPARE(sqlValue("SELECT trgName FROM trg").toString(), QStringLiteral("T0"));
    }

    // Refused while a target before the chosen one leaves the list: the list shows the
    // chosen one again after the message, not the row it stood in.
    void refusedMakeActiveKeepsTheTargetChosen()
    {
        const int t1 = insertTarget(QStringLiteral("T1"));
        insertTarget(QStringLiteral("T2"));
        // The trigger refuses any change of wl.trgId, so making a target active fails.
        QVERIFY(sqlExec("CREATE TRIGGER refuse_wl BEFORE UPDATE OF trgId ON wl BEGIN SELECT RAISE(ABORT, 'kept'); END"));
        TargetEditDlg dialog;
        testsupport::ModalAnswerer answers;
        // While the error box is open, T1 is deleted and the model reselected, moving T2 up. After
        // Ok, the selection, the name field and the enabled make-active button must still belong
        // to T2.
        answers.answerNext([&](QWidget* box) {
            QVERIFY(sqlExec(QStringLiteral("DELETE FROM trg WHERE trgId=%1").arg(t1)));
            dynamic_cast<TargetEditDlg::TargetsModel*>(child<QTableView>(&dialog, "tv")->model())->select();
            qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
        });
        select(dialog, QStringLiteral("T2"));
        child<QToolButton>(&dialog, "bSelect")->click();
        QVERIFY(answers.waitAllAnswered());
        QVERIFY2(answers.lastSeenText().startsWith(QLatin1String("Database error|<b>Could not make the target active</b>")),
                 qPrintable(answers.lastSeenText()));
        QCOMPARE(child<QTableView>(&dialog, "tv")->currentIndex().row(), rowOfName(dialog, QStringLiteral("T2")));
        QCOMPARE(child<QLineEdit>(&dialog, "eName")->text(), QStringLiteral("T2"));
        QVERIFY(child<QToolButton>(&dialog, "bSelect")->isEnabled());
    }

    void failedApplyKeepsEditModeWithStoredValues()
    {
        // The trigger refuses every update of trg, so Apply fails with the trigger's text in the
        // message.
        QVERIFY(sqlExec("CREATE TRIGGER refuse_trg BEFORE UPDATE ON trg BEGIN SELECT RAISE(ABORT, 'locked'); END"));
        TargetEditDlg dialog;
        testsupport::ModalAnswerer answers;
        answers.clickNext(QMessageBox::Ok);
        startEditing(dialog);
        child<QLineEdit>(&dialog, "eName")->setText(QStringLiteral("moved"));
        boxButton(dialog, QDialogButtonBox::Apply)->click();
        QVERIFY(answers.waitAllAnswered());
        QVERIFY2(answers.lastSeenText().startsWith(QLatin1String("Database error|<b>Could not update changes</b><br>")),
                 qPrintable(answers.lastSeenText()));
        QVERIFY(answers.lastSeenText().contains(QLatin1String("locked")));
        // After the failure the dialog stays in edit mode, but the fields show the stored values
        // again ('T0'), not the rejected draft.
        QVERIFY(dialog.isEditing());
        QCOMPARE(child<QLineEdit>(&dialog, "eName")->text(), QStringLiteral("T0"));
        QCOMPARE(sqlValue("SELECT trgName FROM trg").toString(), QStringLiteral("T0"));
    }

    // Cancel leaves edit mode and restores the stored name and direction, and nothing is written.
    void cancelShowsStoredValues()
    {
        TargetEditDlg dialog;
        startEditing(dialog);
        child<QLineEdit>(&dialog, "eName")->setText(QStringLiteral("draft"));
        box(dialog, "eDir")->setValue(77);
        boxButton(dialog, QDialogButtonBox::Cancel)->click();
        QVERIFY(!dialog.isEditing());
        QCOMPARE(child<QLineEdit>(&dialog, "eName")->text(), QStringLiteral("T0"));
        QCOMPARE(box(dialog, "eDir")->value(), 0.0);
        QCOMPARE(sqlValue("SELECT trgName FROM trg").toString(), QStringLiteral("T0"));
    }

private:
    // Owned per test: made in init() and destroyed in cleanup().
    std::unique_ptr<TempProject> project;
};

VELMORA_TEST_MAIN(TestTargetEditor)
#include "tst_target_editor.moc"
