/*
 * Tests the geomagnetic calculator dialog and the free functions that turn degrees into
 * degree-minute-second text and back. Each dialog test calls setPosition with an altitude in
 * metres and a date, then reads back latitude, declination, inclination and total field. It checks
 * those against geomagCalculate on the same resource file, called through expectedAt. The widgets
 * are found by object name, so the tests break if those names change. Later tests edit the model,
 * date, altitude and DMS widgets directly and check that the results update at once.
 */
#include "geomag/DegreesDms.h"
#include "geomag/GeomagCalculation.h"
#include "geomag/GeomagDlg.h"
#include "tests/support/TestMain.h"
#include "tests/support/WidgetLookup.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

using testsupport::child;

namespace {

GeomagElements expectedAt(const char* model, double latitude, double longitude, double altitudeM, const QDate& date)
{
    // GeoPosition takes longitude first, then latitude, then height in kilometres, while the
    // dialog takes metres, so an altitude of 120 becomes 0.12 here.
    return geomagCalculate(QString::fromLatin1(model), {longitude, latitude, altitudeM / 1000.0}, decimalYear(date));
}

} // namespace

// The geomagnetic calculator window and its degree texts.
class TestGeomagDlg : public QObject {
    Q_OBJECT
private slots:
    void degreesToDmsText_data()
    {
        // The degree field is four characters wide, right-aligned, so "  55", " -33", " 123" and
        // "-180" all line up; minutes and seconds use two digits.
        QTest::addColumn<double>("degrees");
        QTest::addColumn<QString>("text");
        // 55.7519° gives 45.114 minutes and then 6.84 seconds, which is cut to 06 rather than
        // rounded to 07.
        QTest::newRow("seconds truncated") << 55.7519 << QString::fromUtf8("  55° 45' 06''");
        QTest::newRow("negative degrees") << -33.5 << QString::fromUtf8(" -33° 30' 00''");
        QTest::newRow("three digits") << 123.25 << QString::fromUtf8(" 123° 15' 00''");
        // With no whole degrees, the minus sign moves to the first non-zero part: -0.5° is 30
        // minutes, written as -30.
        QTest::newRow("sign on minutes") << -0.5 << QString::fromUtf8("  00° -30' 00''");
        // -0.001° is 3.6 seconds, truncated to 3, with the sign carried by the seconds because
        // degrees and minutes are both zero.
        QTest::newRow("sign on seconds") << -0.001 << QString::fromUtf8("  00° 00' -3''");
        // 7.999999° is 59.99994 minutes and 59.9964 seconds; truncation keeps the seconds at 59
        // and never carries over to 08° 00' 00''.
        QTest::newRow("seconds at most 59") << 7.999999 << QString::fromUtf8("  07° 59' 59''");
        QTest::newRow("zero") << 0.0 << QString::fromUtf8("  00° 00' 00''");
        QTest::newRow("-180") << -180.0 << QString::fromUtf8("-180° 00' 00''");
    }
    void degreesToDmsText()
    {
        QFETCH(double, degrees);
        QFETCH(QString, text);
        QCOMPARE(degreesToDms(degrees), text);
    }

    void dmsToDegreesValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("degrees");
        // The degree and minute marks are separators only, so the same digits with and without
        // them give the same value.
        QTest::newRow("signs") << QString::fromUtf8("12° 30' 00''") << 12.5;
        QTest::newRow("negative") << QString::fromUtf8("-12° 30' 00''") << -12.5;
        QTest::newRow("sign on minutes") << QString::fromUtf8("  00° -30' 00''") << -0.5;
        // Plain blanks also separate the parts: 1 + 3/60 + 36/3600 = 1 + 0.05 + 0.01 = 1.06.
        QTest::newRow("blanks only") << QStringLiteral("1 3 36") << 1.06;
        // -1000.0 is the failure value: seconds must be whole, and text must have exactly three
        // integer parts that fit an int.
        QTest::newRow("fractional second") << QStringLiteral("12 30 0.5") << -1000.0;
        QTest::newRow("two parts") << QString::fromUtf8("12° 30'") << -1000.0;
        QTest::newRow("four parts") << QStringLiteral("1 2 3 4") << -1000.0;
        QTest::newRow("letters") << QStringLiteral("N 2 3") << -1000.0;
        QTest::newRow("beyond int") << QStringLiteral("99999999999 0 0") << -1000.0;
        // The marks with no digits between them give three empty parts, which also fail.
        QTest::newRow("empty mask") << QString::fromUtf8("° ' ''") << -1000.0;
    }
    void dmsToDegreesValue()
    {
        QFETCH(QString, text);
        QFETCH(double, degrees);
        QCOMPARE(dmsToDegrees(text), degrees);
    }

    // The text of an angle reads back to it within a second of arc.
    void dmsRoundTrip()
    {
        // Truncating seconds loses less than one second of arc, which is why the tolerance is
        // 1/3600 of a degree; -179.9999 and 89.0001 test values just short of a whole degree.
        for (double degrees : {55.7519, -33.5, 0.25, -0.75, 151.2, -179.9999, 89.0001}) {
            const double back = dmsToDegrees(degreesToDms(degrees));
            QVERIFY2(std::fabs(back - degrees) < 1.0 / 3600.0, qPrintable(degreesToDms(degrees)));
        }
    }

    void modelChoices()
    {
        GeomagDlg dialog;
        auto* models = child<QComboBox>(&dialog, "eModel");
        // The visible texts differ from the resource file names; the item data holds the path that
        // expectedAt needs.
        const QStringList texts = {"WMMM-2010", "WMMM-2015", "WMM2015v2", "WMM2020", "WMM2025"};
        const QStringList files = {":resources/WMM2010.COF", ":resources/WMM2015.COF", ":resources/WMM2015v2.COF",
                                   ":resources/WMM2020.COF", ":resources/WMM2025.COF"};
        QCOMPARE(models->count(), 5);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(models->itemText(i), texts[i]);
            QCOMPARE(models->itemData(i).toString(), files[i]);
        }
        // The last model is selected by default, and decimal entry is on, so only the spin boxes
        // can be edited.
        QCOMPARE(models->currentIndex(), 4);
        QVERIFY(child<QRadioButton>(&dialog, "cbDecimal")->isChecked());
        QVERIFY(child<QDoubleSpinBox>(&dialog, "eLatDec")->isEnabled());
        QVERIFY(!child<QLineEdit>(&dialog, "eLatHms")->isEnabled());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Geomagnetic Calculator"));
    }

    void setPositionComputes()
    {
        GeomagDlg dialog;
        const QDate date(2026, 3, 15);
        // 120 is metres.
        dialog.setPosition(-33.5, 151.2, 120, date);
        const GeomagElements expected = expectedAt(":resources/WMM2025.COF", -33.5, 151.2, 120, date);
        QCOMPARE(dialog.latitude(), -33.5);
        QCOMPARE(dialog.longitude(), 151.2);
        QCOMPARE(dialog.inclination(), expected.I);
        QCOMPARE(dialog.declination(), expected.D);
        QCOMPARE(dialog.totalField(), expected.F);
        // In the southern hemisphere the inclination is strongly negative, so this proves the sign
        // reaches the result.
        QVERIFY(expected.I < -60); // southern hemisphere: the field points up
        // simplified() drops the four-character padding of the degree field before comparing.
        QCOMPARE(child<QLineEdit>(&dialog, "eLatHms")->text().simplified(), QString::fromUtf8("-33° 30' 00''"));
        QCOMPARE(child<QDateTimeEdit>(&dialog, "eDate")->date(), date);

        const QString text = child<QTextEdit>(&dialog, "txtResult")->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("Model: WMM2025")), qPrintable(text));
        // The coordinates line shows hemisphere letters instead of signs: -33.5 becomes 33.50° S.
        QVERIFY2(text.contains(QString::fromUtf8("Coordinates: 33.50° S 151.20° E")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Declination (Dec): %1").arg(expected.D, 0, 'f', 3)));
        QVERIFY(text.contains(QStringLiteral("Inclination (Dip): %1").arg(expected.I, 0, 'f', 3)));
        QVERIFY(text.contains(degreesToDms(expected.I).simplified()));
        // The total field is in nanotesla, and one gauss is 100000 nT, so F is printed divided by
        // 100000 to five decimals.
        QVERIFY(text.contains(QStringLiteral("Total Field (Be): %1 Gauss").arg(expected.F / 100000, 0, 'f', 5)));
    }

    void switchingModelRecomputes()
    {
        GeomagDlg dialog;
        const QDate date(2012, 6, 1);
        dialog.setPosition(55.75, 37.62, 0, date);
        // Index 0 is the 2010 model; changing the combo box alone recomputes, with no explicit
        // call.
        child<QComboBox>(&dialog, "eModel")->setCurrentIndex(0);
        QCOMPARE(dialog.totalField(), expectedAt(":resources/WMM2010.COF", 55.75, 37.62, 0, date).F);
        QVERIFY(child<QTextEdit>(&dialog, "txtResult")->toPlainText().contains(QStringLiteral("Model: WMMM-2010")));
        // A later date counts at once.
        child<QDateTimeEdit>(&dialog, "eDate")->setDate(QDate(2014, 6, 1));
        QCOMPARE(dialog.totalField(), expectedAt(":resources/WMM2010.COF", 55.75, 37.62, 0, QDate(2014, 6, 1)).F);
        // The altitude spin box is in metres, so 2000 here matches 2000 passed to expectedAt,
        // which turns it into 2 km.
        child<QDoubleSpinBox>(&dialog, "eAlt")->setValue(2000);
        QCOMPARE(dialog.totalField(), expectedAt(":resources/WMM2010.COF", 55.75, 37.62, 2000, QDate(2014, 6, 1)).F);
    }

    // The date is the project's date field: a calendar, and a date typed over
    // the whole text is taken as typed.
    void typedDateIsTaken_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");
        QTest::newRow("first of the month") << QStringLiteral("01.03.2025") << QDate(2025, 3, 1);
        QTest::newRow("end of the year") << QStringLiteral("31.12.2024") << QDate(2024, 12, 31);
        QTest::newRow("earlier model") << QStringLiteral("15.07.2012") << QDate(2012, 7, 15);
    }

    void typedDateIsTaken()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        GeomagDlg dialog;
        // The dialog starts on a different date, so a match after typing can only come from the
        // keys.
        dialog.setPosition(55.75, 37.62, 0, QDate(2025, 6, 13));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* edit = child<QDateTimeEdit>(&dialog, "eDate");
        QVERIFY(edit->calendarPopup());
        // The click focuses the inner line edit, and select-all makes the typed day.month.year
        // text replace the whole field.
        QTest::mouseClick(edit->findChild<QLineEdit*>(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keySequence(edit, QKeySequence::SelectAll);
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->date(), date);
        const QString model = child<QComboBox>(&dialog, "eModel")->currentData().toString();
        // The current model is read back from the combo box rather than assumed, so the check
        // holds whichever model the dialog uses for the typed year.
        QCOMPARE(dialog.totalField(), expectedAt(qPrintable(model), 55.75, 37.62, 0, date).F);
    }

    void dmsEntry()
    {
        GeomagDlg dialog;
        dialog.setPosition(10, 20, 0, QDate(2025, 1, 1));
        auto* latitudeDms = child<QLineEdit>(&dialog, "eLatHms");
        auto* latitude = child<QDoubleSpinBox>(&dialog, "eLatDec");
        // In decimal mode a DMS text changes nothing.
        latitudeDms->setText(QString::fromUtf8("  40° 30' 00''"));
        QCOMPARE(latitude->value(), 10.0);
        QCOMPARE(dialog.latitude(), 10.0);

        child<QRadioButton>(&dialog, "cbHhMmSs")->setChecked(true);
        QVERIFY(latitudeDms->isEnabled());
        QVERIFY(!latitude->isEnabled());
        latitudeDms->selectAll();
        // -45 30 36 gives -(45 + 0.5 + 0.01) = -45.51.
        QTest::keyClicks(latitudeDms, QStringLiteral("-45 30 36"));
        QCOMPARE(latitude->value(), -45.51);
        QCOMPARE(dialog.latitude(), -45.51);
        QVERIFY(latitudeDms->styleSheet().isEmpty());

        // A single part fails to parse, so the field turns red and the last good latitude is kept.
        latitudeDms->setText(QStringLiteral("45"));
        QCOMPARE(latitudeDms->styleSheet(), QStringLiteral("QLineEdit { background: rgb(255, 97, 92) }"));
        QCOMPARE(latitude->value(), -45.51);
        QCOMPARE(dialog.latitude(), -45.51);
        latitudeDms->setText(QString::fromUtf8("  12° 00' 00''"));
        // A valid text clears the red style and takes effect.
        QVERIFY(latitudeDms->styleSheet().isEmpty());
        QCOMPARE(dialog.latitude(), 12.0);
    }

    // A latitude between 0 and -1 keeps its sign in the DMS field.
    void smallNegativeAngleInDmsField()
    {
        GeomagDlg dialog;
        // -0.5 is written as "  00° -30' 00''", so the sign survives only because it sits on the
        // minutes.
        dialog.setPosition(-0.5, -0.25, 0, QDate(2025, 1, 1));
        auto* latitudeDms = child<QLineEdit>(&dialog, "eLatHms");
        QCOMPARE(dmsToDegrees(latitudeDms->text()), -0.5);
        QCOMPARE(dmsToDegrees(child<QLineEdit>(&dialog, "eLonHms")->text()), -0.25);
    }

    void acceptFinishesWithOne()
    {
        auto* dialog = new GeomagDlg;
        // The dialog deletes itself after closing, so totalField is read inside the finished
        // handler, while it still exists.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        dialog->setPosition(55.75, 37.62, 0, QDate(2025, 6, 1));
        QSignalSpy finished(dialog, &QDialog::finished);
        double field = 0;
        connect(dialog, &QDialog::finished, this, [&] { field = dialog->totalField(); });
        child<QDialogButtonBox>(dialog, "bb")->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(finished.count(), 1);
        // The finished argument 1 is QDialog::Accepted, given by the OK button.
        QCOMPARE(finished.front().front().toInt(), 1);
        // Near Moscow the total field is well above 40000 nT, which shows the position was
        // computed before closing.
        QVERIFY(field > 40000);
    }
};

VELMORA_TEST_MAIN(TestGeomagDlg)
#include "tst_geomag_dlg.moc"
