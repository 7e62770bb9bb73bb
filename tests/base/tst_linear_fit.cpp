/*
 * Checks fitCalibrationLine on known lines and on inputs it must refuse. The data functions feed
 * point lists to the two slots, with the expected slope and offset where a line exists. A refused
 * case only needs the returned optional to be empty, so no reason text is compared.
 */
#include "base/LinearFit.h"
#include "tests/support/TestMain.h"

#include <QtTest>

#include <cmath>
#include <limits>

using Points = QList<QPointF>;
// Lets a QList<QPointF> travel through QTest's data columns.
Q_DECLARE_METATYPE(Points)

class LinearFitTest : public QObject {
    Q_OBJECT
private slots:
    void fitsTheLine_data();
    void fitsTheLine();
    void refusesUnusableData_data();
    void refusesUnusableData();
};

void LinearFitTest::fitsTheLine_data()
{
    QTest::addColumn<Points>("points");
    QTest::addColumn<double>("slope");
    QTest::addColumn<double>("offset");
    // Two points fix the line: slope 40000 / (20 − 4) = 2500, offset 0 − 2500·4 = −10000.
    QTest::newRow("transducer 4-20 mA over 40 MPa in kPa")
        << Points{{4.0, 0.0}, {20.0, 40000.0}} << 2500.0 << -10000.0;
    QTest::newRow("ADC codes to volts") << Points{{1000.0, 1.0}, {2000.0, 3.0}} << 0.002 << -1.0;
    // Least squares, not through any two of the points.
    QTest::newRow("three scattered points") << Points{{0.0, 1.0}, {1.0, 3.0}, {2.0, 4.0}} << 1.5 << 7.0 / 6.0;
    // These are the transducer row's end points plus a middle point on the same line, in shuffled
    // order, so the fit must still give 2500 and −10000.
    QTest::newRow("order does not matter") << Points{{20.0, 40000.0}, {12.0, 20000.0}, {4.0, 0.0}} << 2500.0
                                           << -10000.0;
}

// For the three scattered points, Sx = 3, Sy = 8, Sxx = 5 and Sxy = 11, so slope = (3·11 −
// 3·8)/(3·5 − 3²) = 1.5 and offset = (8 − 1.5·3)/3 = 7/6.
void LinearFitTest::fitsTheLine()
{
    QFETCH(Points, points);
    QFETCH(double, slope);
    QFETCH(double, offset);
    const std::optional<LinearLaw> law = fitCalibrationLine(points);
    QVERIFY(law);
    QVERIFY2(std::fabs(law->slope - slope) <= 1e-12 * std::fabs(slope), qPrintable(QString::number(law->slope, 'g', 17)));
    // The offset may sit near zero, so its tolerance is 1e-9 of its size but never less than 1e-9
    // absolute: for −10000 it is 1e-5.
    QVERIFY2(std::fabs(law->offset - offset) <= 1e-9 * std::max(1.0, std::fabs(offset)),
             qPrintable(QString::number(law->offset, 'g', 17)));
}

void LinearFitTest::refusesUnusableData_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::addColumn<Points>("points");
    QTest::newRow("no point") << Points{};
    QTest::newRow("one point") << Points{{4.0, 0.0}};
    QTest::newRow("two equal inputs") << Points{{5.0, 1.0}, {5.0, 2.0}};
    // n·Sxx − Sx² leaves 1.4e-14 instead of 0 here: without the relative
    // test the slope would come out finite and absurd.
    QTest::newRow("three equal inputs with a rounding residue") << Points{{3.3, 10.0}, {3.3, 20.0}, {3.3, 30.0}};
    QTest::newRow("all inputs zero") << Points{{0.0, 1.0}, {0.0, 2.0}};
    // Falling and flat lines are refused too, so only a rising line counts as usable.
    QTest::newRow("falling line") << Points{{4.0, 40000.0}, {20.0, 0.0}};
    QTest::newRow("flat line") << Points{{4.0, 100.0}, {20.0, 100.0}};
    QTest::newRow("not a number") << Points{{4.0, nan}, {20.0, 40000.0}};
    // The slope here would be 1e300 / 1e-300, far beyond a double's range.
    QTest::newRow("overflowing") << Points{{1e-300, 0.0}, {2e-300, 1e300}};
}

void LinearFitTest::refusesUnusableData()
{
    QFETCH(Points, points);
    QVERIFY(!fitCalibrationLine(points));
}

VELMORA_TEST_GUILESS_MAIN(LinearFitTest)
#include "tst_linear_fit.moc"
