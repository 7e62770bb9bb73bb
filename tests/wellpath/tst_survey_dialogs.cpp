/*
 * Widget tests for the survey editor wpSurveyEditDlg, the interpolation dialog wpInterpDlg, the
 * one-row wpInterpolatedDataModel and wpSurveyDetailsWidget. Stations come from directional() and
 * tracks from trackOf(), all inside a temporary project that the test object holds open, and the
 * process starts under a numeric locale whose decimal point is a comma. Editor tests type into
 * line edits, emit editingFinished and read the station back. Dialog tests press OK through the
 * button box, let ModalAnswerer answer any message box, and check its text, whether the dialog
 * accepted and what the track gained. Details tests choose a light or dark theme with ThemeChoice
 * and compare label texts and style sheets.
 */
#include "project/MwdBitruns.h"
#include "project/MwdSurveys.h"
#include "project/MwdWell.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/ThemeChoice.h"
#include "tests/wellpath/WellpathFixture.h"
#include "wellpath/gui/wpInterpDlg.h"
#include "wellpath/gui/wpInterpolatedDataModel.h"
#include "wellpath/gui/wpSurveyDetailsWidget.h"
#include "wellpath/gui/wpSurveyEditDlg.h"
#include "wellpath/Trajectory.h"
#include "wellpath/wpSurveyTrack.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

using namespace SurveyParam;
using testsupport::directional;
using testsupport::ModalAnswerer;
using testsupport::TempProject;
using testsupport::ThemeChoice;
using testsupport::trackOf;

namespace {

// Types the text into the editor of the id and leaves it, as the operator would.
void type(wpSurveyEditDlg& dialog, int id, const QString& text)
{
    // setText does not emit editingFinished, so the signal is emitted here, as it would be when
    // the operator leaves the field.
    QLineEdit* editor = dialog.editor(id);
    editor->setText(text);
    emit editor->editingFinished();
}

// The names are sorted so that the comparison does not depend on the order of the dialog's
// children; line edits without a name are left out.
QStringList enabledEditors(const wpSurveyEditDlg& dialog)
{
    QStringList names;
    for (QLineEdit* editor : dialog.findChildren<QLineEdit*>()) {
        // Qt's own editors (of the date) have "qt_" names.
        if (editor->isEnabled() && !editor->objectName().isEmpty() && !editor->objectName().startsWith(QLatin1String("qt_")))
            names.append(editor->objectName());
    }
    names.sort();
    return names;
}

// Collects the MDs of stations flagged Interpolated, in track order, which shows exactly which
// stations an interpolation added.
QList<double> interpolatedMds(const wpSurveyTrack* track)
{
    QList<double> mds;
    for (const SurveyStation& station : track->stations()) {
        if (station.flags & SurveyFlag::Interpolated)
            mds.append(station.value(MD));
    }
    return mds;
}

// The style sheet the details widget gives a red label under the light theme.
const QString LightRed = QStringLiteral("QLabel { color: #c62828; }");

} // namespace

// The survey editor, the interpolation dialog and row, and the details panel.
class SurveyDialogsTest : public QObject {
    Q_OBJECT
public:
    // The system locale is read from the environment when the application starts:
    // numbers are typed under a locale whose decimal point is a comma.
    static void initMain()
    {
        // LC_ALL overrides every LC_* variable, so it is removed before LC_NUMERIC selects the
        // comma locale.
        qunsetenv("LC_ALL");
        qputenv("LC_NUMERIC", "de_DE.UTF-8");
    }

private slots:
    // Every slot works inside the temporary project, and the well and bit-run details read from
    // it.
    void initTestCase() { QVERIFY(m_project.isOpen()); }

    void editorsOfDecodedAndInterpolatedStations_data()
    {
        QTest::addColumn<uint>("flags");
        QTest::addColumn<bool>("switchesUsable");
        QTest::newRow("decoded") << uint(SurveyFlag::Valid | SurveyFlag::Decoded) << true;
        QTest::newRow("interpolated") << uint(SurveyFlag::Valid | SurveyFlag::Interpolated) << false;
    }

    // Both rows carry FromSensors. With it, only MD, TVD and the two position editors stay
    // enabled, the full-survey switch is disabled, and the tie-in and compensation switches can be
    // used only on a decoded station.
    void editorsOfDecodedAndInterpolatedStations()
    {
        QFETCH(uint, flags);
        QFETCH(bool, switchesUsable);
        WellData well;
        wpSurveyEditDlg dialog(nullptr, &well);
        dialog.setStation(directional(100, 5, 6, flags | SurveyFlag::FromSensors));
        QCOMPARE(enabledEditors(dialog), (QStringList {"+E/-W", "+N/-S", "MD", "TVD"}));
        QVERIFY(!dialog.fullSurveyCheck()->isEnabled());
        QCOMPARE(dialog.tieInCheck()->isEnabled(), switchesUsable);
        QCOMPARE(dialog.compensationCheck()->isEnabled(), switchesUsable);

        // A station with default flags enables Inc and the full-survey switch again, so setStation
        // recomputes the editor state each time it is called.
        dialog.setStation(directional(100, 5, 6));
        QVERIFY(dialog.editor(Inc)->isEnabled());
        QVERIFY(dialog.fullSurveyCheck()->isEnabled());
    }

    void typedValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("decimal comma of the system") << QStringLiteral("12,5") << 12.5;
        QTest::newRow("decimal point") << QStringLiteral("12.5") << 12.5;
        QTest::newRow("cleared") << QString() << MwdNullValue;
        QTest::newRow("no number") << QStringLiteral("abc") << MwdNullValue;
        QTest::newRow("inf") << QStringLiteral("inf") << MwdNullValue;
        QTest::newRow("nan") << QStringLiteral("nan") << MwdNullValue;
    }

    // The test runs with a numeric locale whose decimal point is a comma (initMain above).
    void typedValues()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        // Checks the premise first: without the comma locale, the "12,5" row would not test the
        // system decimal point.
        QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral(","));
        WellData well;
        wpSurveyEditDlg dialog(nullptr, &well);
        dialog.setStation(directional(100, 5, 6));
        type(dialog, Inc, text);
        QCOMPARE(dialog.station().value(Inc), value);
    }

    // What the operator can type is what the station keeps: a field whose value
    // the station's mathematics replace is shown read-only.
    void noTypedValueIsDropped_data()
    {
        QTest::addColumn<uint>("flags");
        QTest::newRow("typed station") << uint(SurveyFlag::Valid);
        QTest::newRow("tie-in") << uint(SurveyFlag::Valid | SurveyFlag::TieIn);
        QTest::newRow("full survey") << uint(SurveyFlag::Valid | SurveyFlag::FromSensors);
        QTest::newRow("compensated full survey")
            << uint(SurveyFlag::Valid | SurveyFlag::FromSensors | SurveyFlag::ShortCollar);
    }

    void noTypedValueIsDropped()
    {
        QFETCH(uint, flags);
        WellData well;
        well.be = 50000;
        well.dip = 60;
        wpSurveyEditDlg dialog(nullptr, &well);
        dialog.setStation(directional(100, 5, 6, flags));
        dialog.show();
        // AZabs is read-only in every row, so it is skipped by the loop below and tested through
        // AZraw instead.
        QVERIFY(dialog.editor(AZabs)->isReadOnly());
        QStringList typed;
        // Every editor from Inc to East that is present, visible, enabled and writable must keep
        // the typed 12.5 exactly; the rest are skipped.
        for (int id = Inc; id <= East; ++id) {
            QLineEdit* editor = dialog.editor(id);
            if (!editor || !editor->isVisible() || !editor->isEnabled() || editor->isReadOnly())
                continue;
            type(dialog, id, QStringLiteral("12,5"));
            QVERIFY2(dialog.station().value(id) == 12.5, qPrintable(editor->objectName()));
            typed << editor->objectName();
        }
        // Fails if no editor could be typed into, so the loop cannot pass without checking
        // anything.
        QVERIFY(!typed.isEmpty());
        // Without FromSensors, a typed AZraw is carried into AZabs, and both editors show the same
        // text.
        if (!(flags & SurveyFlag::FromSensors)) {
            type(dialog, AZraw, QStringLiteral("123"));
            QCOMPARE(dialog.station().value(AZabs), 123.0);
            QCOMPARE(dialog.editor(AZabs)->text(), dialog.editor(AZraw)->text());
        }
    }

    void fullSurveyComputesFromTheSensors()
    {
        WellData well;
        well.be = 50000;
        well.dip = 60;
        wpSurveyEditDlg dialog(nullptr, &well);
        dialog.setStation(directional(100, 5, 6));
        dialog.show();
        QVERIFY(!dialog.sensorGroup()->isVisible());
        // Ticking the switch shows the sensor group and disables Inc, but leaves the stored value
        // alone.
        dialog.fullSurveyCheck()->setChecked(true);
        QVERIFY(dialog.sensorGroup()->isVisible());
        // The switch alone recomputes nothing.
        QCOMPARE(dialog.station().value(Inc), 5.0);
        QVERIFY(!dialog.editor(Inc)->isEnabled());
        // The gravity components have magnitude 1 (0.25 + 0.75 under the root) and the magnetic
        // components magnitude 50000, the Gt and Bt expected below. The results are compared at
        // the decimals the editors show.
        const QList<QPair<int, QString>> sensors {{Gx, "0"}, {Gy, "-0.5"}, {Gz, "0.8660254038"},
                                                  {Bx, "0"}, {By, "0"}, {Bz, "50000"}};
        for (const auto& [id, text] : sensors)
            type(dialog, id, text);
        const QList<QPair<int, QString>> computed {{Inc, "30.000"}, {AZabs, "0.000"}, {AZraw, "0.000"},
                                                   {Gt, "1.00000"}, {Bt, "50000.00000"}, {Dip, "60.000"}};
        for (const auto& [id, text] : computed) {
            QCOMPARE(dialog.editor(id)->text(), text);
            QVERIFY(!dialog.editor(id)->isEnabled());
        }
        // With Bt and Dip matching the well's be of 50000 and dip of 60, no bit of QualityMask is
        // set.
        QCOMPARE(dialog.station().flags & SurveyFlag::QualityMask, 0u);
    }

    void tieInShowsItsPosition()
    {
        WellData well;
        wpSurveyEditDlg dialog(nullptr, &well);
        SurveyStation station = directional(100, 5, 6);
        // The TVD is set before setStation so the test can check that hiding and showing its
        // editor never loses the value.
        station.values[TVD] = 99.5;
        dialog.setStation(station);
        dialog.show();
        QVERIFY(!dialog.editor(TVD)->isVisible());
        dialog.tieInCheck()->setChecked(true);
        QVERIFY(dialog.editor(TVD)->isVisible());
        QVERIFY(dialog.editor(East)->isVisible());
        dialog.tieInCheck()->setChecked(false);
        QVERIFY(!dialog.editor(North)->isVisible());
        QCOMPARE(dialog.station().value(TVD), 99.5);
    }

    // New survey at MD 200 with Tie-in ticked and TVD, north and east left empty: the
    // station after it was computed, but every interpolation between them was absent.
    // The tie-in is placed where the path reaches it, by the table's TVD, the walk
    // over rising depths and the LAS export's, as on the track without the tie-in.
    void tieInWithoutItsPositionIsOnThePath()
    {
        // The track has a gap at MD 200 where plain has a station. Once the tie-in fills the gap,
        // the two tracks must agree at every depth.
        wpSurveyTrack* track = trackOf({directional(0, 0, 0), directional(100, 10, 0), directional(300, 30, 0)});
        wpSurveyTrack* plain = trackOf({directional(0, 0, 0), directional(100, 10, 0), directional(200, 20, 0),
                                        directional(300, 30, 0)},
                                       QStringLiteral("Plain track"));
        WellData well;
        wpSurveyEditDlg dialog(nullptr, &well);
        dialog.setStation(directional(200, 20, 0));
        dialog.show();
        dialog.tieInCheck()->setChecked(true);
        for (int id : {TVD, North, East})
            QVERIFY(dialog.editor(id)->isVisible() && dialog.editor(id)->text().isEmpty());
        // A non-negative result means the station was taken, and it lands third of four.
        QVERIFY(track->appendStation(dialog.station()) >= 0);
        QCOMPARE(track->count(), 4);
        QVERIFY(track->stations()[2].flags & SurveyFlag::TieIn);
        // The tie-in keeps a null TVD, yet the next station's TVD and every interpolated depth
        // equal those of plain.
        QCOMPARE(track->stations()[2].value(TVD), MwdNullValue);
        QCOMPARE(track->stations()[3].value(TVD), plain->stations()[3].value(TVD));
        MdInterpolator walk = track->interpolator();
        // Depths before, at, just past and after the tie-in, up to just short of 300, are checked
        // both by interpolateAtMd and by an MdInterpolator walk, within 1e-9.
        for (double md : {150.0, 200.0, 200.000001, 225.0, 250.0, 275.0, 299.999}) {
            const double expected = plain->interpolateAtMd(md);
            QVERIFY(expected != MwdNullValue);
            QVERIFY2(std::fabs(track->interpolateAtMd(md) - expected) < 1e-9, qPrintable(QString::number(md)));
            QVERIFY2(std::fabs(walk.at(md) - expected) < 1e-9, qPrintable(QString::number(md)));
        }
    }

    // A tie-in with TVD given and north and east empty (or the other way) was accepted:
    // the table showed the typed TVD while every route placed the station where the
    // path reaches it. OK now refuses a part of the position, says what is given and
    // what is empty, and the dialog stays; the whole position, or none, is taken.
    void tieInWithAPartOfItsPositionIsRefused_data()
    {
        // The expected text starts with the window title the test sets, then "|" and the message;
        // the given and the empty names are listed in the order TVD, +N/-S, +E/-W.
        QTest::addColumn<QList<int>>("given");
        QTest::addColumn<QString>("told"); // empty when accepted
        const QString part = QStringLiteral("New survey|A tie-in takes its position whole: given %1, empty %2. Type all "
                                            "of TVD, +N/-S and +E/-W, or clear them all for the path to place the station.");
        QTest::newRow("TVD alone") << QList<int>{TVD} << part.arg("TVD", "+N/-S, +E/-W");
        QTest::newRow("north and east") << QList<int>{North, East} << part.arg("+N/-S, +E/-W", "TVD");
        QTest::newRow("east alone") << QList<int>{East} << part.arg("+E/-W", "TVD, +N/-S");
        QTest::newRow("TVD and north") << QList<int>{TVD, North} << part.arg("TVD, +N/-S", "+E/-W");
        QTest::newRow("all of it") << QList<int>{TVD, North, East} << QString();
        QTest::newRow("none of it") << QList<int>{} << QString();
    }
    void tieInWithAPartOfItsPositionIsRefused()
    {
        QFETCH(QList<int>, given);
        QFETCH(QString, told);
        WellData well;
        wpSurveyEditDlg dialog(nullptr, &well);
        dialog.setWindowTitle(QStringLiteral("New survey"));
        dialog.setStation(directional(200, 20, 0));
        dialog.show();
        dialog.tieInCheck()->setChecked(true);
        for (int id : given)
            type(dialog, id, QStringLiteral("190"));
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        // rejectUnexpected fails on any message box that was not queued. Only the rows that expect
        // a refusal queue a click on OK.
        ModalAnswerer answerer;
        answerer.rejectUnexpected();
        if (!told.isEmpty())
            answerer.clickNext(QMessageBox::Ok);
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QVERIFY(answerer.waitAllAnswered());
        QCOMPARE(answerer.seen(), told.isEmpty() ? QStringList() : QStringList{told});
        QCOMPARE(accepted.count(), told.isEmpty() ? 1 : 0);
        // A refusal leaves the dialog shown for correction, and an accepted OK closes it.
        QCOMPARE(dialog.isVisible(), !told.isEmpty());
        // A tie-in is no tie-in's position by halves: the station taken holds all of it or none.
        if (told.isEmpty()) {
            // An accepted tie-in stores all three values as 190 or all three as null.
            for (int id : {TVD, North, East})
                QCOMPARE(dialog.station().value(id), given.isEmpty() ? MwdNullValue : 190.0);
        }
        // Without the tie-in a typed TVD is no position anyone takes: nothing to refuse.
        if (!told.isEmpty()) {
            // The partly typed values are still in the editors. Once the tie-in is off, OK is
            // accepted with them.
            dialog.tieInCheck()->setChecked(false);
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            QCOMPARE(accepted.count(), 1);
        }
    }

    void closingMidEditChangesNothing()
    {
        WellData well;
        wpSurveyEditDlg dialog(nullptr, &well);
        dialog.setStation(directional(100, 5, 6));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QLineEdit* md = dialog.editor(MD);
        // The MD editor gets focus through the event loop after show(), so QTRY waits for it.
        QTRY_VERIFY(md->hasFocus());
        md->selectAll();
        // These keystrokes replace the text but never leave the field, so editingFinished is not
        // emitted before close().
        QTest::keyClicks(md, QStringLiteral("777"));
        dialog.close();
        QCOMPARE(dialog.station().value(MD), 100.0);
    }

    void interpolationPreview()
    {
        wpSurveyTrack* track = trackOf({directional(0, 0, 0), directional(100, 10, 90), directional(200, 20, 90)});
        wpInterpDlg dialog(nullptr, track);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Interpolation"));
        // Single mode starts at 1000, beyond the last station at 200, so the preview shows "---".
        QCOMPARE(dialog.valueEdit()->text(), QStringLiteral("1000"));
        QCOMPARE(dialog.previewLabel()->text(), QStringLiteral("---"));
        dialog.valueEdit()->setText(QStringLiteral("100"));
        QCOMPARE(dialog.previewLabel()->text(), QStringLiteral("TVD: 99.49"));
        // 200 is the MD of the last station and still previews, while 200.01 lies past it and
        // gives "---".
        dialog.valueEdit()->setText(QStringLiteral("200"));
        QVERIFY(dialog.previewLabel()->text().startsWith(QStringLiteral("TVD: ")));
        dialog.valueEdit()->setText(QStringLiteral("200.01"));
        QCOMPARE(dialog.previewLabel()->text(), QStringLiteral("---"));
        dialog.show();
        // The dialog is shown first because a hidden dialog's children always report not visible.
        // Switching to All replaces the value with the interval 10 and hides the preview.
        dialog.modeCombo()->setCurrentIndex(wpInterpDlg::All);
        QCOMPARE(dialog.valueEdit()->text(), QStringLiteral("10"));
        QVERIFY(!dialog.previewLabel()->isVisible());
    }

    void interpolationAdds_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QList<double>>("added");
        QTest::newRow("single") << int(wpInterpDlg::Single) << QStringLiteral("150") << QList<double> {150.0};
        // The multiples of 40 on the track from 0 to 200 that are not already stations.
        QTest::newRow("interval") << int(wpInterpDlg::All) << QStringLiteral("40")
                                  << QList<double> {40.0, 80.0, 120.0, 160.0};
    }

    void interpolationAdds()
    {
        QFETCH(int, mode);
        QFETCH(QString, value);
        QFETCH(QList<double>, added);
        wpSurveyTrack* track = trackOf({directional(0, 0, 0), directional(100, 10, 90), directional(200, 20, 90)});
        wpInterpDlg dialog(nullptr, track);
        dialog.modeCombo()->setCurrentIndex(mode);
        dialog.valueEdit()->setText(value);
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        // Invoking the button box's accepted signal runs the dialog's OK handling without a click.
        QMetaObject::invokeMethod(dialog.findChild<QDialogButtonBox*>(), "accepted");
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(interpolatedMds(track), added);
    }

    // An interval that asks for more stations than one interpolation may add
    // is refused, and the message names the count; the dialog stays open for
    // a longer interval, which then goes through.
    void interpolationRefusedWithItsCount()
    {
        wpSurveyTrack* track = trackOf({directional(0, 0, 0), directional(100, 10, 90), directional(200, 20, 90)});
        wpInterpDlg dialog(nullptr, track);
        dialog.modeCombo()->setCurrentIndex(wpInterpDlg::All);
        // An interval of 0.000001 m over 200 m asks for far more than the 100000 stations the
        // message names as the limit.
        dialog.valueEdit()->setText(QStringLiteral("0.000001"));
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        ModalAnswerer answerer;
        answerer.clickNext(QMessageBox::Ok);
        QMetaObject::invokeMethod(dialog.findChild<QDialogButtonBox*>(), "accepted");
        QVERIFY(answerer.waitAllAnswered());
        QCOMPARE(accepted.count(), 0);
        QCOMPARE(interpolatedMds(track), QList<double>{});
        // The count is formatted with the default locale, which is the comma locale here, so its
        // group separators match the dialog's text.
        const QLocale locale;
        const QString count = locale.toString(qint64(track->interpolationCount(1e-6)));
        QCOMPARE(answerer.lastSeenText(),
                 QStringLiteral("Interpolation|An interval of 0.000001 m asks for about %1 stations, more than the "
                                "%2 one interpolation may add. Choose a longer interval.")
                     .arg(count, locale.toString(qint64(100000))));

        // The refused dialog stays usable, and a longer interval then adds its stations.
        dialog.valueEdit()->setText(QStringLiteral("40"));
        QMetaObject::invokeMethod(dialog.findChild<QDialogButtonBox*>(), "accepted");
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(interpolatedMds(track), (QList<double>{40, 80, 120, 160}));
    }

    // An interval that is no length once closed the dialog with nothing added and no
    // word; one of 1e-320 m asked for "about inf stations"; a depth that is no number,
    // and an interval whose every depth falls on a station, closed it with nothing
    // added and nothing said. Each is refused with a clear word, and the dialog stays
    // for a usable value.
    void valuesThatAddNothingAreRefused_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QList<double>>("stations"); // MDs
        QTest::addColumn<QString>("told");
        const QList<double> three{0, 100, 200};
        const QString noLength = QStringLiteral("An interval of \"%1\" adds no station: type a number of metres above 0.");
        // Non-positive, NaN, infinite, non-numeric and empty intervals share one message that
        // quotes the text exactly as typed.
        for (const char* text : {"-10", "0", "nan", "inf", "-inf", "abc", ""})
            QTest::addRow("interval %s", *text ? text : "empty")
                << int(wpInterpDlg::All) << QString::fromLatin1(text) << three << noLength.arg(QLatin1String(text));
        // Longer than the track: it once closed with nothing added and no word.
        for (const char* text : {"5000", "1e300"})
            QTest::addRow("interval %s", text) << int(wpInterpDlg::All) << QString::fromLatin1(text) << three
                                               << QStringLiteral("An interval of %1 m adds no station between the "
                                                                 "stations of this track. Choose a shorter interval.")
                                                      .arg(QLatin1String(text));
        const QLocale locale;
        // The expected count is assembled from the locale's exponent and plus-sign characters, so
        // it matches the text however the default locale writes them.
        QTest::newRow("interval 1e-320")
            << int(wpInterpDlg::All) << "1e-320" << three
            << QStringLiteral("An interval of 1e-320 m asks for about 2") + locale.exponential() + locale.positiveSign()
                   + QStringLiteral("322 stations, more than the %1 one interpolation may add. "
                                    "Choose a longer interval.")
                         .arg(locale.toString(qint64(100000)));
        const QList<double> four{0, 100, 200, 300};
        // "100" and "200" on stations every 100 m up to 300, and "50" on stations every 50 m up to
        // 200: every multiple is already a station.
        for (const char* text : {"100", "200", "50"}) {
            const QList<double> stations = QByteArray(text) == "50" ? QList<double>{0, 50, 100, 150, 200} : four;
            QTest::addRow("interval %s on the stations", text)
                << int(wpInterpDlg::All) << QString::fromLatin1(text) << stations
                << QStringLiteral("Every depth every %1 m falls on a station of this track: no station was added. "
                                  "Choose another interval.")
                       .arg(QLatin1String(text));
        }
        // In Single mode, non-numeric, infinite and empty depths each get their own message.
        for (const char* text : {"abc", "inf", ""})
            QTest::addRow("depth %s", *text ? text : "empty")
                << int(wpInterpDlg::Single) << QString::fromLatin1(text) << three
                << QStringLiteral("\"%1\" is no depth: type a number of metres.").arg(QLatin1String(text));
    }
    void valuesThatAddNothingAreRefused()
    {
        QFETCH(int, mode);
        QFETCH(QString, value);
        QFETCH(QList<double>, stations);
        QFETCH(QString, told);
        QList<SurveyStation> list;
        // Each station's inclination is a tenth of its MD, and its azimuth is 90.
        for (double md : stations)
            list << directional(md, md / 10, 90);
        wpSurveyTrack* track = trackOf(list);
        wpInterpDlg dialog(nullptr, track);
        dialog.modeCombo()->setCurrentIndex(mode);
        dialog.valueEdit()->setText(value);
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        ModalAnswerer answerer;
        answerer.clickNext(QMessageBox::Ok);
        QMetaObject::invokeMethod(dialog.findChild<QDialogButtonBox*>(), "accepted");
        QVERIFY(answerer.waitAllAnswered());
        QCOMPARE(answerer.lastSeenText(), QStringLiteral("Interpolation|") + told);
        QCOMPARE(accepted.count(), 0);
        QCOMPARE(interpolatedMds(track), QList<double>{});
        // A refusal adds nothing, so the station count is unchanged.
        QCOMPARE(track->count(), stations.size());
    }

    void interpolatedRow()
    {
        wpSurveyTrack* track = trackOf({directional(0, 0, 0), directional(100, 10, 90), directional(200, 20, 90)});
        wpInterpolatedDataModel model;
        // Before any track is set, the model already has one row, a track id of -1 and no valid
        // result.
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.trackId(), -1);
        QVERIFY(!model.isValid());
        model.setTrackId(track->trackId());
        const int mdColumn = model.columnOfId(MD);
        QCOMPARE(mdColumn, 1);
        QVERIFY(model.flags(model.index(0, mdColumn)) & Qt::ItemIsEditable);
        QVERIFY(!(model.flags(model.index(0, model.columnOfId(TVD))) & Qt::ItemIsEditable));

        // "150,5m" is accepted with its comma and unit and is shown with a point, two decimals and
        // "m"; the italic font marks the row.
        QVERIFY(model.setData(model.index(0, mdColumn), QStringLiteral("150,5m")));
        QCOMPARE(model.md(), 150.5);
        QVERIFY(model.isValid());
        QCOMPARE(model.data(model.index(0, mdColumn)).toString(), QStringLiteral("150.50m"));
        QVERIFY(model.data(model.index(0, mdColumn), Qt::FontRole).value<QFont>().italic());

        // 1234.5 lies beyond the track: the MD is kept, the row becomes invalid and TVD shows
        // "---".
        QVERIFY(model.setData(model.index(0, mdColumn), QStringLiteral("1234,5m")));
        QCOMPARE(model.md(), 1234.5);
        QVERIFY(!model.isValid());
        QCOMPARE(model.data(model.index(0, mdColumn)).toString(), QStringLiteral("1234.50m"));
        QCOMPARE(model.data(model.index(0, model.columnOfId(TVD))).toString(), QStringLiteral("---"));
        // The failed row keeps the flags of the last success.
        QVERIFY(model.data(model.index(0, mdColumn), Qt::FontRole).value<QFont>().italic());

        // Text that is no number is accepted by setData but leaves the MD at 1234.5. The TVD
        // column refuses setData outright.
        QVERIFY(model.setData(model.index(0, mdColumn), QStringLiteral("abc")));
        QCOMPARE(model.md(), 1234.5);
        QVERIFY(!model.setData(model.index(0, model.columnOfId(TVD)), QStringLiteral("5")));
    }

    void detailsAzimuthChange_data()
    {
        QTest::addColumn<double>("azraw");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("red");
        QTest::newRow("-8.0") << 18.0 << QStringLiteral("-8.0") << true;
        QTest::newRow("7.0") << 3.0 << QStringLiteral("7.0") << false;
        QTest::newRow("no AZraw") << MwdNullValue << QStringLiteral("---") << false;
    }

    void detailsAzimuthChange()
    {
        QFETCH(double, azraw);
        QFETCH(QString, text);
        QFETCH(bool, red);
        ThemeChoice light(false);
        wpSurveyDetailsWidget details;
        // AZabs is fixed at 10, and the expected texts match AZabs minus AZraw: 10 - 18 = -8.0 in
        // red, 10 - 3 = 7.0 unstyled. A null AZraw gives "---".
        SurveyStation station = directional(100, 5, azraw);
        station.values[AZabs] = 10.0;
        details.setStation(station);
        QCOMPARE(details.azimuthChangeLabel()->text(), text);
        QCOMPARE(details.azimuthChangeLabel()->styleSheet(), red ? LightRed : QString());
    }

    void detailsQualityVerdict()
    {
        ThemeChoice light(false);
        wpSurveyDetailsWidget details;
        // Every QualityMask bit is set. Gt, Bt, Dip and AZabs turn red, Inc stays unstyled, and
        // the info line names Gt, Bt and Dip.
        SurveyStation station = directional(100, 5, 6, SurveyFlag::Valid | SurveyFlag::QualityMask);
        // A bit-run id with no match still lets the widget fill in its values.
        station.brId = 987654; // no such bit run
        details.setStation(station);
        for (int id : {Gt, Bt, Dip, AZabs})
            QCOMPARE(details.valueLabel(id)->styleSheet(), LightRed);
        QCOMPARE(details.valueLabel(Inc)->styleSheet(), QString());
        QCOMPARE(details.infoLabel()->text(),
                 QStringLiteral("<font color=\"#c62828\">Warning: [<b>Gt, Bt, Dip</b>] is out of range</font>"));
        QCOMPARE(details.valueLabel(Inc)->text(), QStringLiteral("5.00"));

        // clear() removes every style and value, and it empties the info line.
        details.clear();
        for (int id : {Gt, Bt, Dip, AZabs})
            QCOMPARE(details.valueLabel(id)->styleSheet(), QString());
        QCOMPARE(details.valueLabel(Inc)->text(), QStringLiteral("---"));
        QVERIFY(details.infoLabel()->text().isEmpty());
    }

    void detailsOfTheWellAndRun()
    {
        ThemeChoice dark(true);
        wpSurveyDetailsWidget details;
        // ShortCollar and SensorUvk are set. Under the dark theme AZwrk is expected in green, and
        // the tool label reads UVK.
        SurveyStation station = directional(100, 5, 6, SurveyFlag::Valid | SurveyFlag::ShortCollar | SurveyFlag::SensorUvk);
        // The current bit run of the project is used, so the info line names the project's pad,
        // well and run number.
        station.brId = MwdBitruns::instance()->current()->id();
        const WellData& well = MwdWell::instance()->data;
        details.setStation(station);
        QVERIFY(details.infoLabel()->text().startsWith(
            QStringLiteral("<b>Pad:</b> %1 <b>Well:</b> %2 <b>Run:</b> %3. Be=")
                .arg(well.pad, well.name)
                .arg(MwdBitruns::instance()->current()->brNo)));
        QCOMPARE(details.valueLabel(AZwrk)->styleSheet(), QStringLiteral("QLabel { color: #66bb6a; }"));
        QCOMPARE(details.toolLabel()->text(), QStringLiteral("<b>Tool: </b>UVK"));

        // A null build rate shows "---", and a turn of 0.9 is shown as 9.00, ten times the value
        // given.
        details.setBuild(MwdNullValue);
        QCOMPARE(details.buildLabel()->text(), QStringLiteral("---"));
        details.setTurn(0.9);
        QCOMPARE(details.turnLabel()->text(), QStringLiteral("9.00"));
    }

private:
    // Opened when the test object is built and held for its whole life; initTestCase checks that
    // it is open.
    TempProject m_project;
};

VELMORA_TEST_MAIN(SurveyDialogsTest)

#include "tst_survey_dialogs.moc"
