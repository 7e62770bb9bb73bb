/*
 * Drives the well editor dialog against a temporary project database, checking what it shows when
 * opened and what it writes to the well row and the variable log on Apply or OK. Each test gets a
 * fresh TempProject in init, and cleanup closes any calculator window before dropping that
 * project, so no test sees another's file or window. Widgets are found by object name. Message
 * boxes, file dialogs and pickers block in their own event loops, so their answers are queued on a
 * ModalAnswerer before the click that opens them. The last two tests open a second project file
 * while editors are still open, or after they have been closed.
 */
#include "geomag/GeomagDlg.h"
#include "base/WindowOpening.h"
#include "project/gui/BitrunEditDlg.h"
#include "project/MwdBitruns.h"
#include "project/MwdDatabase.h"
#include "project/MwdTargets.h"
#include "project/MwdWell.h"
#include "project/gui/TargetEditDlg.h"
#include "project/gui/WellEditDlg.h"
#include "tests/support/FixedCalendarClock.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WidgetLookup.h"
#include "tests/support/WmmReference.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QDateEdit>
#include <QToolButton>
#include <QtTest>

#include <cmath>

using testsupport::child;
using testsupport::sqlExec;
using testsupport::sqlValue;
using testsupport::TempProject;

namespace {

// Returns one standard button of the dialog's button box, found by the name "bb". Tests click
// these buttons rather than calling slots, so the dialog's own enable and save logic runs.
QPushButton* boxButton(WellEditDlg& dialog, QDialogButtonBox::StandardButton which)
{
    return child<QDialogButtonBox>(&dialog, "bb")->button(which);
}

QDoubleSpinBox* box(WellEditDlg& dialog, const char* name)
{
    return child<QDoubleSpinBox>(&dialog, name);
}

// Counts the variable-log rows for one logged name, such as MDEC, NDIP or NMAG. This shows how
// many changes a save recorded for that value.
int varlogRows(const char* name)
{
    return sqlValue(QStringLiteral("SELECT count(*) FROM varlog WHERE name='%1'").arg(QLatin1String(name))).toInt();
}

// Finds the calculator by its top-level window type. It returns null when none is open, and
// closeCalculator relies on that.
GeomagDlg* openCalculator()
{
    return qobject_cast<GeomagDlg*>(findTopLevelWindow("GeomagDlg"));
}

void closeCalculator()
{
    if (GeomagDlg* calculator = openCalculator()) {
        calculator->close();
        // close() only schedules deletion. Sending the DeferredDelete events destroys the window
        // now, so the next test's openCalculator cannot find a leftover one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Clicks a button of a modal dialog once its own event loop runs.
testsupport::ModalAnswerer::Action clickLater(const QString& text)
{
    // Button text is compared with mnemonic ampersands removed, so "Browse..." also matches
    // "&Browse...". If no button matches, the whole run is aborted instead of leaving a modal
    // window waiting for input.
    return [text](QWidget* dialog) {
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            if (button->text().remove(u'&') == text) {
                QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
                return;
            }
        }
        qFatal("no button %s", qPrintable(text));
    };
}

} // namespace

// The well editor on a real project file, with the geomagnetic calculator.
class TestWellEditor : public QObject {
    Q_OBJECT
private slots:
    // A fresh project per test means every SQL check below reads only what this test and its
    // dialog wrote.
    void init() { project = std::make_unique<TempProject>(); }
    void cleanup()
    {
        // The calculator is closed first, while the project it was opened on still exists, and
        // only then is the project dropped.
        closeCalculator();
        project.reset();
    }

    // Each row's update is applied to wl before the dialog opens. A new well hides the advanced
    // group, but a changed dogleg reference or origin offset shows it, and so does a NULL dogleg
    // reference.
    void advancedGroupShownForNonDefaultOrigin_data()
    {
        QTest::addColumn<QString>("update");
        QTest::addColumn<bool>("shown");
        QTest::newRow("new well") << QString() << false;
        QTest::newRow("dogleg reference 30") << "wlDlRef=30" << true;
        QTest::newRow("origin north") << "wlOrgNS=5" << true;
        QTest::newRow("origin east") << "wlOrgEW=-0.5" << true;
        QTest::newRow("dogleg reference empty") << "wlDlRef=NULL" << true;
    }
    void advancedGroupShownForNonDefaultOrigin()
    {
        QFETCH(QString, update);
        QFETCH(bool, shown);
        if (!update.isEmpty())
            QVERIFY(sqlExec(QStringLiteral("UPDATE wl SET ") + update));
        WellEditDlg dialog;
        // The dialog itself is never shown, so visibility is checked with isVisibleTo. Toggling
        // the box must flip the group's visibility in either direction.
        QCOMPARE(child<QCheckBox>(&dialog, "cbAdvanced")->isChecked(), shown);
        QCOMPARE(child<QWidget>(&dialog, "wAdvanced")->isVisibleTo(&dialog), shown);
        child<QCheckBox>(&dialog, "cbAdvanced")->toggle();
        QCOMPARE(child<QWidget>(&dialog, "wAdvanced")->isVisibleTo(&dialog), !shown);
    }

    // Opening writes nothing when the well has its current run and target; Apply waits for an edit.
    void openingChangesNothing()
    {
        // Makes the current bit run exist before opening. Otherwise the dialog creates one on
        // open, as missingRunIsMadeAndItemsShown shows, and the file bytes would change.
        MwdBitruns::instance()->current();
        // Raw file bytes are compared, so any write on open fails this test, even a write of an
        // unchanged value.
        const QByteArray before = testsupport::fileBytes(project->filePath());
        const int varlog = sqlValue("SELECT count(*) FROM varlog").toInt();
        WellEditDlg dialog;
        QVERIFY(!boxButton(dialog, QDialogButtonBox::Apply)->isEnabled());
        QVERIFY(!dialog.isModified());
        QCOMPARE(testsupport::fileBytes(project->filePath()), before);
        QCOMPARE(sqlValue("SELECT count(*) FROM varlog").toInt(), varlog);
        // A single text edit enables Apply. Cancel afterwards must still leave the file
        // byte-identical.
        child<QLineEdit>(&dialog, "ePad")->setText(QStringLiteral("Pad 7"));
        QVERIFY(boxButton(dialog, QDialogButtonBox::Apply)->isEnabled());
        boxButton(dialog, QDialogButtonBox::Cancel)->click();
        QCOMPARE(testsupport::fileBytes(project->filePath()), before);
    }

    void missingRunIsMadeAndItemsShown()
    {
        // The target's direction 47.125 is later shown as 47.13, so the label rounds to two
        // decimals.
        QVERIFY(sqlExec("UPDATE trg SET trgName='Top Sand', trgTVD=1500.5, trgVS=320, trgDir=47.125"));
        MwdTargets::instance()->reload();
        // There is no bit run before opening. The dialog creates run number 1 and points wl.brId
        // at it.
        QCOMPARE(sqlValue("SELECT count(*) FROM br").toInt(), 0);
        WellEditDlg dialog;
        const int run = sqlValue("SELECT brId FROM wl").toInt();
        QCOMPARE(sqlValue("SELECT count(*) FROM br").toInt(), 1);
        QCOMPARE(sqlValue(QStringLiteral("SELECT brNo FROM br WHERE brId=%1").arg(run)).toInt(), 1);
        QCOMPARE(child<QLabel>(&dialog, "lCurRun")->text(), QString::fromUtf8("<b>#1</b> [DAO:0°]"));
        QCOMPARE(child<QLabel>(&dialog, "lCurTrg")->text(),
                 QString::fromUtf8("<b>Top Sand</b> [TVD=1500.5 VS=320 Dir=47.13°]"));
    }

    void declinationLoggedOnceAndAzimuthCorrectionFollowsNorthReference()
    {
        WellEditDlg dialog;
        auto* north = child<QComboBox>(&dialog, "eNorthRef");
        QCOMPARE(north->currentData().toInt(), 1); // a new well is on magnetic north
        // With north reference 0 and declination 7.5, Apply makes the azimuth correction equal to
        // the declination and logs exactly one MDEC row holding 7.5.
        north->setCurrentIndex(north->findData(0));
        box(dialog, "eDec")->setValue(7.5);
        boxButton(dialog, QDialogButtonBox::Apply)->click();
        QVERIFY(!dialog.isModified());
        QCOMPARE(sqlValue("SELECT wlNorthRef FROM wl").toInt(), 0);
        QCOMPARE(sqlValue("SELECT wlDecl FROM wl").toDouble(), 7.5);
        QCOMPARE(varlogRows("MDEC"), 1);
        QCOMPARE(sqlValue("SELECT newValue FROM varlog WHERE name='MDEC'").toDouble(), 7.5);
        QCOMPARE(MwdWell::instance()->data.azimuthCorrection, 7.5);

        // Reference 1 gives a correction of 0, and reference 2 gives the declination again, 7.5.
        north->setCurrentIndex(north->findData(1));
        boxButton(dialog, QDialogButtonBox::Apply)->click();
        QCOMPARE(MwdWell::instance()->data.azimuthCorrection, 0.0);
        north->setCurrentIndex(north->findData(2));
        boxButton(dialog, QDialogButtonBox::Ok)->click();
        QCOMPARE(MwdWell::instance()->data.azimuthCorrection, 7.5);
        // Later saves changed only the north reference. So MDEC still has its single row, and the
        // dip, never touched, has none.
        QCOMPARE(varlogRows("MDEC"), 1);
        QCOMPARE(varlogRows("NDIP"), 0);
    }

    // Angles of the southern hemisphere and near the magnetic poles are kept by an unrelated edit.
    void storedAnglesSurviveOtherEdits_data()
    {
        QTest::addColumn<double>("dip");
        QTest::addColumn<double>("declination");
        // A negative dip with four decimals, and a declination beyond ±90. The spin boxes must
        // accept both unchanged for the compares below to pass.
        QTest::newRow("southern dip") << -65.4321 << 12.5;
        QTest::newRow("near a magnetic pole") << 88.5 << -120.25;
    }
    void storedAnglesSurviveOtherEdits()
    {
        QFETCH(double, dip);
        QFETCH(double, declination);
        QVERIFY(sqlExec(QStringLiteral("UPDATE wl SET wlDipe=%1, wlDecl=%2").arg(dip).arg(declination)));
        // Clearing the log means any row seen afterwards comes from this save alone.
        QVERIFY(sqlExec("DELETE FROM varlog"));
        WellEditDlg dialog;
        QCOMPARE(box(dialog, "eDip")->value(), dip);
        QCOMPARE(box(dialog, "eDec")->value(), declination);
        child<QLineEdit>(&dialog, "eWell")->setText(QStringLiteral("Well 12"));
        boxButton(dialog, QDialogButtonBox::Ok)->click();
        QCOMPARE(sqlValue("SELECT wlName FROM wl").toString(), QStringLiteral("Well 12"));
        QCOMPARE(sqlValue("SELECT wlDipe FROM wl").toDouble(), dip);
        QCOMPARE(sqlValue("SELECT wlDecl FROM wl").toDouble(), declination);
        // Saving a name change must not log the unchanged dip or declination.
        QCOMPARE(varlogRows("NDIP"), 0);
        QCOMPARE(varlogRows("MDEC"), 0);
    }

    // A north reference the list does not know stays stored; the combo shows none.
    void unknownNorthReferenceKept()
    {
        // No combo entry carries the data value 7. The combo shows no selection, yet saving
        // another field must keep 7 rather than overwrite it.
        QVERIFY(sqlExec("UPDATE wl SET wlNorthRef=7"));
        WellEditDlg dialog;
        QCOMPARE(child<QComboBox>(&dialog, "eNorthRef")->currentIndex(), -1);
        child<QLineEdit>(&dialog, "eCustomer")->setText(QStringLiteral("Tundra Oil"));
        boxButton(dialog, QDialogButtonBox::Apply)->click();
        QCOMPARE(sqlValue("SELECT wlCustomer FROM wl").toString(), QStringLiteral("Tundra Oil"));
        QCOMPARE(sqlValue("SELECT wlNorthRef FROM wl").toInt(), 7);
    }

    void failedSaveReportsAndReverts()
    {
        QVERIFY(sqlExec("UPDATE wl SET wlField='North'"));
        // The trigger aborts any update of wlField with the message "field is fixed". This makes
        // the dialog's save fail with that database error.
        QVERIFY(sqlExec("CREATE TRIGGER refuse_wl BEFORE UPDATE OF wlField ON wl BEGIN SELECT RAISE(ABORT, 'field is fixed'); END"));
        WellEditDlg dialog;
        testsupport::ModalAnswerer answers;
        // Queued before Apply, because the error box is modal and blocks inside the click.
        answers.clickNext(QMessageBox::Ok);
        child<QLineEdit>(&dialog, "eField")->setText(QStringLiteral("South"));
        boxButton(dialog, QDialogButtonBox::Apply)->click();
        QVERIFY(answers.waitAllAnswered());
        // The answerer records each box as "title|text", so this checks both the title and the
        // start of the message.
        QVERIFY2(answers.lastSeenText().startsWith(QLatin1String("Database error|<b>Could not update changes</b><br>")),
                 qPrintable(answers.lastSeenText()));
        QVERIFY(answers.lastSeenText().contains(QLatin1String("field is fixed")));
        // After the failure the field shows the stored value again, while the dialog still counts
        // itself as modified.
        QCOMPARE(child<QLineEdit>(&dialog, "eField")->text(), QStringLiteral("North"));
        QCOMPARE(sqlValue("SELECT wlField FROM wl").toString(), QStringLiteral("North"));
        QVERIFY(dialog.isModified());
    }

    // The name lists of the resources complete their fields, ignoring case.
    void namesAreCompleted_data()
    {
        // Completion ignores case: "PRIOB" completes to "Priobskoye" and "tun" to "Tundra Oil".
        // The names come from the fixture project.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("completed");
        QTest::newRow("customer") << "eCustomer" << "tun" << "Tundra Oil";
        QTest::newRow("field") << "eField" << "PRIOB" << "Priobskoye";
        QTest::newRow("location") << "eLocation" << "nizh" << "Nizhnevartovsk";
    }
    void namesAreCompleted()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, completed);
        WellEditDlg dialog;
        QCompleter* completer = child<QLineEdit>(&dialog, field.toLatin1().constData())->completer();
        QVERIFY(completer);
        completer->setCompletionPrefix(typed);
        QCOMPARE(completer->currentCompletion(), completed);
        // Only the resource-backed fields get a completer; the pad field has none.
        QVERIFY(!child<QLineEdit>(&dialog, "ePad")->completer());
    }

    void mapLinkFollowsPosition()
    {
        // mapUrl puts latitude and longitude into q=loc as given. Negative coordinates keep their
        // minus sign.
        QCOMPARE(WellEditDlg::mapUrl(55.75, 37.62), QStringLiteral("https://maps.google.com/maps?t=h&z=10&q=loc:55.75,37.62"));
        QCOMPARE(WellEditDlg::mapUrl(-33.8568, 151.2153),
                 QStringLiteral("https://maps.google.com/maps?t=h&z=10&q=loc:-33.8568,151.2153"));
        WellEditDlg dialog;
        // Changing either spin box rebuilds the link label from the new position.
        box(dialog, "eLat")->setValue(61.25);
        box(dialog, "eLon")->setValue(-149.9);
        QVERIFY(child<QLabel>(&dialog, "mapLink")->text().contains(QLatin1String("q=loc:61.25,-149.9")));
    }

    void logoIsChosenAndRemoved()
    {
        // The file has a .png name but text content, so only loading its content can reject it.
        const QString bad = project->path(QStringLiteral("not-an-image.png"));
        QFile text(bad);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
        text.close();
        const QString good = project->path(QStringLiteral("logo.png"));
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(good));

        WellEditDlg dialog;
        testsupport::ModalAnswerer answers;
        // Answers are used in the order the windows appear. First the picker's Browse is clicked
        // and the bad file is chosen. Then the error box gets OK, a second file dialog gets the
        // good file, and finally the picker gets OK.
        answers.answerNext(clickLater(QStringLiteral("Browse...")));
        answers.chooseNextFile(bad);
        answers.clickNext(QMessageBox::Ok);
        answers.chooseNextFile(good);
        answers.answerNext(clickLater(QStringLiteral("OK")));
        child<QToolButton>(&dialog, "bLogo")->click();
        QVERIFY(answers.waitAllAnswered());
        // The error names the file with native separators, so the expected text is built the same
        // way.
        QVERIFY(answers.seen().contains(QStringLiteral("Image browser|Can't open file: %1").arg(QDir::toNativeSeparators(bad))));
        QVERIFY(dialog.isModified());
        boxButton(dialog, QDialogButtonBox::Apply)->click();
        // The stored bytes decode back to the 40×20 picture, and the in-memory well data got the
        // same logo on Apply.
        const QPixmap stored = WellData::logoFromBytes(sqlValue("SELECT wlLogo FROM wl").toByteArray());
        QCOMPARE(stored.size(), QSize(40, 20));
        QCOMPARE(MwdWell::instance()->data.logoPixmap.size(), QSize(40, 20));

        // Restore Defaults in the picker clears the logo. After OK the column is NULL or empty,
        // and coalesce turns NULL into 0.
        answers.answerNext(clickLater(QStringLiteral("Restore Defaults")));
        child<QToolButton>(&dialog, "bLogo")->click();
        QVERIFY(answers.waitAllAnswered());
        boxButton(dialog, QDialogButtonBox::Ok)->click();
        QCOMPARE(sqlValue("SELECT coalesce(length(wlLogo), 0) FROM wl").toInt(), 0);
    }

    // A well at 55.75 N 37.62 E takes the calculator's dip and field on a fixed day; the
    // declination stays as it was, and the file's triggers log the two changes.
    void calculatorValuesGoIntoTheWell()
    {
        // A known declination is set so the test can show the calculator leaves it alone.
        QVERIFY(sqlExec("UPDATE wl SET wlDecl=3.25"));
        QVERIFY(sqlExec("DELETE FROM varlog"));
        WellEditDlg dialog;
        const QDate day(2025, 6, 15);
        // A fixed clock gives the calculator a known date, which makes its field values
        // reproducible.
        dialog.setCalendarClock(testsupport::fixedCalendar(QDateTime(day, QTime(9, 0))));
        box(dialog, "eLat")->setValue(55.75);
        box(dialog, "eLon")->setValue(37.62);
        box(dialog, "eAltitude")->setValue(150);
        child<QToolButton>(&dialog, "bGeomag")->click();
        GeomagDlg* calculator = openCalculator();
        QVERIFY(calculator);
        QVERIFY(calculator->isVisible());
        // The property is true, marking the window as opened from the dialog as an applet.
        QCOMPARE(calculator->property("myApplet").toBool(), true);
        QCOMPARE(calculator->findChild<QDateTimeEdit*>(QStringLiteral("eDate"))->date(), day);

        // Independent of the product: the potential's gradient from the released coefficients.
        const double year = 2025.0 + (day.dayOfYear() - 1) / 365.0;
        // The reference takes altitude 0.150 for the 150 typed into eAltitude, a factor of 1000.
        const testsupport::ReferenceField reference = testsupport::referenceField(
            testsupport::sourceDir() + QStringLiteral("/resources/wmm/WMM2025.COF"), 55.75, 37.62, 0.150, year);
        QVERIFY(std::fabs(calculator->inclination() - reference.inclination) < 1e-6);

        testsupport::ModalAnswerer answers;
        // Yes is queued before the calculator's OK, because the update question is a modal box.
        answers.clickNext(QMessageBox::Yes);
        calculator->findChild<QDialogButtonBox*>(QStringLiteral("bb"))->button(QDialogButtonBox::Ok)->click();
        QVERIFY(answers.waitAllAnswered());
        const QString question = answers.lastSeenText();
        QVERIFY2(question.startsWith(QLatin1String("Geomagnetic|Update well data values?<br>")), qPrintable(question));
        // The question lists dip and total field to four decimals, with the field divided by 1e5:
        // a total of 52000 shows as 0.5200. Latitude is not listed, because it was not changed.
        QVERIFY(question.contains(QStringLiteral("<br>Dip Angle (Dip) = <b>%1</b>").arg(reference.inclination, 0, 'f', 4)));
        QVERIFY(question.contains(QStringLiteral("<br>Earth's Magnetic Field (Be) = <b>%1</b>").arg(reference.f / 1e5, 0, 'f', 4)));
        QVERIFY(!question.contains(QLatin1String("Latitude")));
        // OK on the well dialog is what writes the accepted values to the file.
        boxButton(dialog, QDialogButtonBox::Ok)->click();

        const double storedDip = sqlValue("SELECT wlDipe FROM wl").toDouble();
        const double storedField = sqlValue("SELECT wlBe FROM wl").toDouble();
        // The values passed through four-decimal text, so the stored dip and field may differ from
        // the reference by up to half a last digit, 0.00005, plus a small epsilon.
        QVERIFY2(std::fabs(storedDip - reference.inclination) <= 0.00005 + 1e-9,
                 qPrintable(QStringLiteral("%1 %2").arg(storedDip).arg(reference.inclination)));
        QVERIFY2(std::fabs(storedField - reference.f / 1e5) <= 0.00005 + 1e-9,
                 qPrintable(QStringLiteral("%1 %2").arg(storedField).arg(reference.f / 1e5)));
        QCOMPARE(sqlValue("SELECT wlDecl FROM wl").toDouble(), 3.25);
        QCOMPARE(sqlValue("SELECT wlLat FROM wl").toDouble(), 55.75);
        // One log row each for dip and field, and none for the unchanged declination.
        QCOMPARE(varlogRows("NDIP"), 1);
        QCOMPARE(varlogRows("NMAG"), 1);
        QCOMPARE(varlogRows("MDEC"), 0);
        QCOMPARE(sqlValue("SELECT newValue FROM varlog WHERE name='NDIP'").toDouble(), storedDip);
        QCOMPARE(MwdWell::instance()->data.dip, storedDip);
        QCOMPARE(MwdWell::instance()->data.be, storedField);
    }

    // Values equal to the well's: no question, even when the declinations differ.
    void noQuestionWhenNothingDiffers()
    {
        WellEditDlg dialog;
        dialog.setCalendarClock(testsupport::fixedCalendar(QDateTime(QDate(2026, 1, 1), QTime(0, 0))));
        // A southern latitude, so the calculator's inclination is negative, as checked below.
        box(dialog, "eLat")->setValue(-31.95);
        box(dialog, "eLon")->setValue(115.86);
        child<QToolButton>(&dialog, "bGeomag")->click();
        GeomagDlg* calculator = openCalculator();
        // Copying the calculator's dip and field into the well leaves nothing to update. The
        // declination is offset by 5 and still raises no question.
        box(dialog, "eDip")->setValue(calculator->inclination());
        box(dialog, "eBe")->setValue(calculator->totalField() / 1e5);
        box(dialog, "eDec")->setValue(calculator->declination() + 5);
        QVERIFY(calculator->inclination() < 0);
        testsupport::ModalAnswerer answers;
        calculator->findChild<QDialogButtonBox*>(QStringLiteral("bb"))->button(QDialogButtonBox::Ok)->click();
        // Gives a queued box 50 ms to appear before checking that none was seen.
        QTest::qWait(50);
        QVERIFY(answers.seen().isEmpty());
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Editors left open while another project file is opened write into neither file.
    void editorsAcrossProjectSwitchWriteNothing()
    {
        // Records the active run before the switch, so the first file's committed brId can be
        // checked afterwards.
        const int active = MwdBitruns::instance()->current()->id();
        // A second run and target give each table a row 1 to select.
        QVERIFY(sqlExec(QStringLiteral("INSERT INTO br (wlId, brNo) VALUES (%1, 2)").arg(MwdWell::instance()->id())));
        QVERIFY(sqlExec(QStringLiteral("INSERT INTO trg (wlId, trgName) VALUES (%1, 'T2')").arg(MwdWell::instance()->id())));
        auto* well = new WellEditDlg;
        auto* runs = new BitrunEditDlg;
        auto* targets = new TargetEditDlg;
        // QPointer entries turn null once an editor is deleted, which the final loop checks.
        const QList<QPointer<QDialog>> editors = {well, runs, targets};
        for (QDialog* editor : editors)
            editor->setAttribute(Qt::WA_DeleteOnClose);
        child<QLineEdit>(well, "eWell")->setText(QStringLiteral("stale name"));
        child<QTableView>(runs, "tvBitruns")->selectRow(1);
        child<QTableView>(targets, "tv")->selectRow(1);
        QVERIFY(child<QToolButton>(runs, "bSelect")->isEnabled());
        QVERIFY(child<QToolButton>(targets, "bSelect")->isEnabled());
        const QString first = project->filePath();

        // Opening the second file switches the database while all three editors are still open on
        // the first.
        TempProject second(QStringLiteral("second.db"));
        QVERIFY(second.isOpen());
        const QByteArray firstBytes = testsupport::fileBytes(first);
        const QByteArray secondBytes = testsupport::fileBytes(second.filePath());
        // Each stale editor acts after the switch. None of them may write to either file.
        boxButton(*well, QDialogButtonBox::Apply)->click();
        child<QToolButton>(runs, "bSelect")->click();
        child<QToolButton>(targets, "bSelect")->click();
        // The second file's well keeps brId -1, and its target id matches the one MwdTargets holds
        // now.
        QCOMPARE(sqlValue("SELECT brId FROM wl").toInt(), -1);
        QCOMPARE(sqlValue("SELECT trgId FROM wl").toInt(), MwdTargets::instance()->currentId());
        QCOMPARE(testsupport::fileBytes(second.filePath()), secondBytes);
        QCOMPARE(testsupport::fileBytes(first), firstBytes);
        // Reads the first file directly, so its committed brId is still the run that was active
        // before the switch.
        QCOMPARE(testsupport::committedValue(first, "SELECT brId FROM wl").toInt(), active);
        // Each stale editor closed itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<QDialog>& editor : editors)
            QVERIFY(!editor);
    }

    // Closing the windows before the switch, as the main window does, lets their models go first.
    void closedAppletsLeaveNoConnectionInUse()
    {
        auto* well = new WellEditDlg;
        markAsApplet(well);
        well->show();
        child<QToolButton>(well, "bRunEdit")->click();
        child<QToolButton>(well, "bTrgEdit")->click();
        QVERIFY(findTopLevelWindow("BitrunEditDlg"));
        QVERIFY(findTopLevelWindow("TargetEditDlg"));
        QStringList warnings;
        // A captureless lambda is needed to convert to QtMessageHandler, so it reaches the list
        // through this static pointer.
        static QStringList* sink = nullptr;
        sink = &warnings;
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg)
                sink->append(text);
        });
        // The applets close before the second project opens, so their models release the
        // connection. The warning filter below catches any "still in use" message.
        closeAllApplets();
        TempProject second(QStringLiteral("second.db"));
        // The previous handler is restored before any QVERIFY can return early from the test.
        qInstallMessageHandler(previous);
        QVERIFY(second.isOpen());
        QVERIFY2(warnings.filter(QStringLiteral("still in use")).isEmpty(), qPrintable(warnings.join(u'\n')));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!findTopLevelWindow("WellEditDlg"));
        QVERIFY(!findTopLevelWindow("BitrunEditDlg"));
        QVERIFY(!findTopLevelWindow("TargetEditDlg"));
    }

private:
    static MwdDatabase* db() { return MwdDatabase::instance(); }
    std::unique_ptr<TempProject> project;
};

VELMORA_TEST_MAIN(TestWellEditor)
#include "tst_well_editor.moc"
