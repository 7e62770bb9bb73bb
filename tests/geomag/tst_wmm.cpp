/*
 * Tests the World Magnetic Model computation and its coefficient-file reader. Results for every
 * listed release are checked against its official CSV test values and against an independent
 * synthesis. Further tests cover the poles, unreadable files, backward extrapolation and decimal
 * years. modelFromText parses bytes through readCofText, and sameModel compares the results field
 * by field. releaseText reads a bundled COF file only after a computation has registered the
 * resources. CapturedMessages collects critical log messages while its handler is installed, so a
 * test can check what the reader reports.
 */
#include "geomag/GeomagCalculation.h"
#include "geomag/MagneticModel.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WmmReference.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QtTest>

#include <cmath>

namespace {

// Each release here needs both a bundled resource of the same name and a matching test-values CSV
// under geomag/data/wmm.
const char* const kReleases[] = {"WMM2010", "WMM2015", "WMM2015v2", "WMM2020", "WMM2025"};

QString resourceOf(const QString& release)
{
    // For example, WMM2020 maps to ":resources/WMM2020.COF".
    return QStringLiteral(":resources/%1.COF").arg(release);
}

// The model is returned even when reading fails, so callers can check that a bad header leaves it
// default-built.
MagneticModel modelFromText(const QByteArray& text, bool* read = nullptr)
{
    QBuffer buffer;
    buffer.setData(text);
    // Text mode turns line endings into newlines, as a file read would.
    buffer.open(QIODevice::ReadOnly | QIODevice::Text);
    MagneticModel model;
    const bool ok = readCofText(buffer, model);
    if (read)
        *read = ok;
    return model;
}

QByteArray releaseText(const QString& release)
{
    // The resources are registered by the first computation.
    geomagCalculate(resourceOf(release), {}, 2020.0);
    QFile file(resourceOf(release));
    // An unreadable resource gives an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool sameModel(const MagneticModel& a, const MagneticModel& b)
{
    // Coefficients are compared exactly, so two reads of the same lines must give bit-equal
    // arrays.
    return a.epoch == b.epoch && a.name == b.name && a.g == b.g && a.h == b.h && a.gDot == b.gDot && a.hDot == b.hDot;
}

struct CapturedMessages {
    // A message handler is a plain function pointer, so the list it fills must be static; tests
    // clear it before installing the handler.
    static inline QStringList critical;
    static void handler(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        // Only critical messages are kept; all others are dropped while the handler is installed.
        if (type == QtCriticalMsg)
            critical << text;
    }
};

} // namespace

// The World Magnetic Model computation and its coefficient file reader.
class TestWmm : public QObject {
    Q_OBJECT
private slots:
    void officialTestValues_data()
    {
        QTest::addColumn<QString>("release");
        QTest::addColumn<QStringList>("row");
        for (const char* release : kReleases) {
            // Every CSV must open; a missing one fails the data function for all releases.
            QFile csv(testsupport::testDataPath(QStringLiteral("geomag/data/wmm/%1_TEST_VALUES.csv").arg(QLatin1String(release))));
            QVERIFY2(csv.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(csv.fileName()));
            csv.readLine(); // header
            int line = 1;
            while (!csv.atEnd()) {
                ++line;
                const QStringList row = QString::fromLatin1(csv.readLine()).trimmed().split(u',');
                // Only rows with eleven fields become test rows, which skips blank lines and a
                // trailing newline.
                if (row.size() == 11)
                    QTest::addRow("%s line %d", release, line) << QString::fromLatin1(release) << row;
            }
        }
    }
    // Every official test point of every release: components within 0.1 nT, angles within 0.01°.
    void officialTestValues()
    {
        QFETCH(QString, release);
        QFETCH(QStringList, row);
        const auto value = [&](int column) { return row[column].toDouble(); };
        // The CSV holds year, height in km, latitude and longitude in columns 0 to 3; GeoPosition
        // wants longitude first, hence the reversed indexes.
        const GeoPosition position{value(3), value(2), value(1)};
        const GeomagElements e = geomagCalculate(resourceOf(release), position, value(0));
        // 0.1 nT for X, Y, Z, H and F; 0.01 degrees for inclination and declination.
        const double nT = 0.1, degrees = 0.01;
        QVERIFY2(std::fabs(e.X - value(4)) <= nT, qPrintable(QString::number(e.X)));
        QVERIFY2(std::fabs(e.Y - value(5)) <= nT, qPrintable(QString::number(e.Y)));
        QVERIFY2(std::fabs(e.Z - value(6)) <= nT, qPrintable(QString::number(e.Z)));
        QVERIFY2(std::fabs(e.H - value(7)) <= nT, qPrintable(QString::number(e.H)));
        QVERIFY2(std::fabs(e.F - value(8)) <= nT, qPrintable(QString::number(e.F)));
        QVERIFY2(std::fabs(e.I - value(9)) <= degrees, qPrintable(QString::number(e.I)));
        QVERIFY2(std::fabs(e.D - value(10)) <= degrees, qPrintable(QString::number(e.D)));
    }

    // The pole's own sum for the east component joins the general one just off the pole.
    void polesAreFiniteAndContinuous_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::newRow("north") << 90.0 << 0.0;
        QTest::newRow("north, 120 E") << 90.0 << 120.0;
        QTest::newRow("south, 240 E") << -90.0 << 240.0;
    }
    void polesAreFiniteAndContinuous()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        const QString model = resourceOf(QStringLiteral("WMM2025"));
        const GeomagElements pole = geomagCalculate(model, {longitude, latitude, 0}, 2026.0);
        for (double v : {pole.X, pole.Y, pole.Z, pole.H, pole.F, pole.D, pole.I})
            QVERIFY(std::isfinite(v));
        // The field at the poles is strong, over 50000 nT, so all-zero or tiny results fail.
        QVERIFY(pole.F > 50000);
        // The nearby point moves 1e-7 degrees toward the equator: 90 becomes 90 - 1e-7, and -90
        // becomes -90 + 1e-7.
        const double nearLatitude = latitude - std::copysign(1e-7, latitude);
        const GeomagElements near = geomagCalculate(model, {longitude, nearLatitude, 0}, 2026.0);
        // Y and X must agree within 0.5 nT, so the pole formula joins the general one with no
        // jump.
        QVERIFY2(std::fabs(pole.Y - near.Y) < 0.5, qPrintable(QStringLiteral("%1 %2").arg(pole.Y).arg(near.Y)));
        QVERIFY2(std::fabs(pole.X - near.X) < 0.5, qPrintable(QStringLiteral("%1 %2").arg(pole.X).arg(near.X)));
    }

    void unreadableFileGivesZeros_data()
    {
        QTest::addColumn<QString>("path");
        // A missing file, a resource name not bundled, and a directory all count as unreadable.
        QTest::newRow("missing") << QStringLiteral("/nonexistent/WMM.COF");
        QTest::newRow("missing resource") << QStringLiteral(":resources/WMM1990.COF");
        QTest::newRow("folder") << QStringLiteral("/");
    }
    void unreadableFileGivesZeros()
    {
        QFETCH(QString, path);
        const GeomagElements e = geomagCalculate(path, {37.62, 55.75, 0.1}, 2025.5);
        // Every element, including the angles, is exactly zero, not NaN.
        for (double v : {e.X, e.Y, e.Z, e.H, e.F, e.D, e.I})
            QCOMPARE(v, 0.0);
    }

    void shortHeaderLeavesModelUntouched_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        // The header must hold at least an epoch and a name; a blank or one-field first line fails
        // the read even when coefficient lines follow.
        QTest::newRow("blank header") << QByteArray("\n  1  0  -29351.8  0.0  12.0  0.0\n");
        QTest::newRow("one field") << QByteArray("2025.0\n  1  0  -29351.8  0.0  12.0  0.0\n");
    }
    void shortHeaderLeavesModelUntouched()
    {
        QFETCH(QByteArray, text);
        bool read = true;
        const MagneticModel model = modelFromText(text, &read);
        QVERIFY(!read);
        QVERIFY(sameModel(model, MagneticModel()));
        // A default model yields zero field and zero angles.
        const GeomagElements e = geomagCalculate(model, {0, 0, 0}, 2025.0);
        QCOMPARE(e.F, 0.0);
        QCOMPARE(e.D, 0.0);
        QCOMPARE(e.I, 0.0);
    }

    void coefficientLines()
    {
        // The header name is cut to 18 characters, and the blank line after it is skipped.
        const QByteArray text = "  2025.0   A-model-name-longer-than-eighteen  11/13/2024\n"
                                "\n"
                                "  1  0  -29351.8       0.0       12.0        0.0\n"
                                "  1  1   -1410.8    4545.4        9.7      -21.5   7.0\n" // extra field
                                "  2  3       5.0       5.0        5.0        5.0\n"        // m > n
                                "  1  1\n"                                                   // short
                                "  2  0   x         1e1        0.5        0.25\n"         // not a number
                                "  2  1     1.0       2.0        3.0        4.0\n"
                                "  2  1     6.0       7.0        8.0        9.0\n"          // overwrites
                                " 13  1     1.0       1.0        1.0        1.0\n"          // index 92
                                "9999999999999999999999999999999999999999999999999\n"
                                "  3  0     1.0       1.0        1.0        1.0\n";         // after the end
        CapturedMessages::critical.clear();
        // The previous handler is restored before any check, so a failing QVERIFY never leaves the
        // capture installed.
        const QtMessageHandler previous = qInstallMessageHandler(CapturedMessages::handler);
        bool read = false;
        const MagneticModel model = modelFromText(text, &read);
        qInstallMessageHandler(previous);
        QVERIFY(read);
        QCOMPARE(model.epoch, 2025.0);
        QCOMPARE(model.name, QStringLiteral("A-model-name-longe"));
        // Coefficient (n, m) is stored at index n(n+1)/2 + m: (1,0) at 1, (1,1) at 2, (2,0) at 3
        // and (2,1) at 4.
        QCOMPARE(model.g[1], -29351.8);
        QCOMPARE(model.gDot[1], 12.0);
        // The line with a seventh field is still read from its first six.
        QCOMPARE(model.g[2], -1410.8);
        QCOMPARE(model.h[2], 4545.4);
        QCOMPARE(model.hDot[2], -21.5);
        // The non-numeric g reads as 0, while 1e1 in the same line still gives h = 10.
        QCOMPARE(model.g[3], 0.0);
        QCOMPARE(model.h[3], 10.0);
        QCOMPARE(model.gDot[3], 0.5);
        // The second (2,1) line replaces the first completely.
        QCOMPARE(model.g[4], 6.0);
        QCOMPARE(model.hDot[4], 9.0);
        // Index 6 would be (2,3), which is dropped because m > n, and also (3,0), which comes
        // after the nines line ends the reading; both stay zero.
        QCOMPARE(model.g[6], 0.0);
        for (size_t i = 7; i < MagneticModel::Size; ++i)
            QCOMPARE(model.g[i], 0.0);
        // (13,1) gives index 13·14/2 + 1 = 92, past the table, and is the only line reported; the
        // short, m > n and bad-number lines pass silently.
        QCOMPARE(CapturedMessages::critical.size(), 1);
        QVERIFY(CapturedMessages::critical.front().startsWith(QLatin1String("Ovf: ")));
        QVERIFY(CapturedMessages::critical.front().contains(QLatin1String("13  1")));
    }

    // Without its closing nines a release file reads to the same model.
    void closingLinesAreOptional()
    {
        const QByteArray text = releaseText(QStringLiteral("WMM2020"));
        QVERIFY(text.contains("999999"));
        const MagneticModel whole = modelFromText(text);
        // Everything from the first run of nines onward is cut off.
        QByteArray open = text.left(text.indexOf("999999"));
        QVERIFY(sameModel(modelFromText(open), whole));
        QCOMPARE(whole.name, QStringLiteral("WMM-2020"));
        QCOMPARE(whole.epoch, 2020.0);
        QCOMPARE(whole.g[90], modelFromText(open).g[90]);
        // Index 90 is (12,12), the last coefficient, so a non-zero value shows the whole file was
        // read before the cut.
        QVERIFY(whole.g[90] != 0.0 || whole.h[90] != 0.0);
    }

    // A date before the epoch is extrapolated back with the same rates, not refused.
    void extrapolatesBackward()
    {
        const QString release = QStringLiteral("WMM2025");
        const MagneticModel model = modelFromText(releaseText(release));
        MagneticModel moved = model;
        moved.epoch = 2005.0;
        for (size_t i = 0; i < MagneticModel::Size; ++i) {
            // 2025 - 2005 = 20 years, so each coefficient is taken back by 20 times its yearly
            // rate.
            moved.g[i] = model.g[i] - 20.0 * model.gDot[i];
            moved.h[i] = model.h[i] - 20.0 * model.hDot[i];
        }
        const GeoPosition position{-100.0, 40.0, 1.5};
        const GeomagElements back = geomagCalculate(resourceOf(release), position, 2005.0);
        const GeomagElements expected = geomagCalculate(moved, position, 2005.0);
        QVERIFY(std::fabs(back.F - expected.F) < 1e-6);
        QVERIFY(std::fabs(back.D - expected.D) < 1e-9);
        // The 2005 and 2025 fields differ by more than 100 nT, so the match cannot come from
        // ignoring the date.
        QVERIFY(std::fabs(back.F - geomagCalculate(resourceOf(release), position, 2025.0).F) > 100);
    }

    // The field away from the test points agrees with an independent synthesis.
    void agreesWithIndependentSynthesis_data()
    {
        QTest::addColumn<QString>("release");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("year");
        QTest::newRow("Moscow") << "WMM2025" << 55.75 << 37.62 << 0.15 << 2025.45;
        QTest::newRow("North Sea") << "WMM2020" << 57.9 << 1.3 << 0.0 << 2021.2;
        QTest::newRow("Tierra del Fuego") << "WMM2015v2" << -53.8 << -68.1 << 2.5 << 2018.9;
        QTest::newRow("Siberia, high") << "WMM2010" << 71.2 << 128.9 << 9.9 << 2013.0;
    }
    void agreesWithIndependentSynthesis()
    {
        QFETCH(QString, release);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(double, height);
        QFETCH(double, year);
        const testsupport::ReferenceField reference = testsupport::referenceField(
            testsupport::sourceDir() + QStringLiteral("/resources/wmm/%1.COF").arg(release), latitude, longitude, height, year);
        const GeomagElements e = geomagCalculate(resourceOf(release), {longitude, latitude, height}, year);
        // Components must agree within 0.01 nT and angles within 1e-5 degrees, far tighter than
        // the official 0.1 nT.
        QVERIFY2(std::fabs(e.X - reference.x) < 0.01, qPrintable(QStringLiteral("%1 %2").arg(e.X).arg(reference.x)));
        QVERIFY2(std::fabs(e.Y - reference.y) < 0.01, qPrintable(QStringLiteral("%1 %2").arg(e.Y).arg(reference.y)));
        QVERIFY2(std::fabs(e.Z - reference.z) < 0.01, qPrintable(QStringLiteral("%1 %2").arg(e.Z).arg(reference.z)));
        QVERIFY(std::fabs(e.I - reference.inclination) < 1e-5);
        QVERIFY(std::fabs(e.D - reference.declination) < 1e-5);
    }

    void decimalYearOfDate_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<double>("year");
        QTest::newRow("1 January") << QDate(2025, 1, 1) << 2025.0;
        // 2 July 2025 is day 183, so 182 of 365 days have passed.
        QTest::newRow("2 July") << QDate(2025, 7, 2) << 2025.0 + 182.0 / 365.0;
        // In a leap year the divisor is 366: 31 December is day 366, giving 365/366, and 1 March
        // is day 61, giving 60/366.
        QTest::newRow("leap 31 December") << QDate(2024, 12, 31) << 2024.0 + 365.0 / 366.0;
        QTest::newRow("leap 1 March") << QDate(2024, 3, 1) << 2024.0 + 60.0 / 366.0;
    }
    void decimalYearOfDate()
    {
        QFETCH(QDate, date);
        QFETCH(double, year);
        QCOMPARE(decimalYear(date), year);
    }
};

VELMORA_TEST_MAIN(TestWmm)
#include "tst_wmm.moc"
