/*
 * Qt Test cases for the per-station survey computations. Each test builds a Station, a fixed array
 * of values indexed by SurveyParam ids plus a flags word. The sensor readings come either from
 * hand-set components or from writeProbeReadings for a known orientation and earth field. The test
 * then runs computeStationFromSensors, checkStationQuality or recomputeStation on the array in
 * place and checks both the stored values and the flags returned. Each `_data` function feeds
 * table rows to its slot of the same name. Results are trigonometric, so most checks use
 * tolerances rather than exact equality.
 */
#include "tests/support/SurveySensorModel.h"
#include "tests/support/TestMain.h"
#include "wellpath/SurveyFlag.h"
#include "wellpath/SurveyMath.h"

#include <QtTest>

#include <array>
#include <cmath>

using namespace SurveyParam;
using testsupport::EarthField;
using testsupport::ProbeOrientation;

namespace {

// The total field and dip are both written into the synthetic readings and passed as the expected
// field, so a correct computation leaves every quality bit clear.
constexpr EarthField NorthernField {50000.0, 70.0};

struct Station {
    // Indexed by the SurveyParam ids (Gx, Inc, AZraw, and so on), so a test can clear any single
    // component by id.
    std::array<double, StationValueCount> values;
    std::uint32_t flags = 0;

    // The default flags describe a UVK station read from sensors. Filling with MwdNullValue makes
    // every value a test does not set count as absent to the code under test.
    explicit Station(std::uint32_t initialFlags = SurveyFlag::FromSensors | SurveyFlag::SensorUvk)
        : flags(initialFlags)
    {
        values.fill(MwdNullValue);
    }
};

// Only the sensor-type bits of the flags reach writeProbeReadings. The synthetic readings
// therefore use the same axis convention that computeStationFromSensors later picks from those
// same flags.
Station probeStation(ProbeOrientation orientation, EarthField field, std::uint32_t flags)
{
    Station station(flags);
    testsupport::writeProbeReadings(station.values, orientation, field, flags & SurveyFlag::SensorTypeMask);
    return station;
}

// Difference of two angles in degrees, across north.
double angleDifference(double a, double b)
{
    // std::remainder maps the difference into [-180, 180] and fabs folds it to [0, 180]. For
    // example, 359.5 against 0.5 gives remainder(359, 360) = -1, so the result is 1.
    return std::fabs(std::remainder(a - b, 360.0));
}

} // namespace

// Each `_data` slot supplies the rows that QTest runs through the slot of the same name without
// the suffix.
class SurveyMathTest : public QObject {
    Q_OBJECT

private slots:
    void normalizesDegrees_data();
    void normalizesDegrees();
    void recoversProbeOrientation_data();
    void recoversProbeOrientation();
    void axisConventionBySensorType_data();
    void axisConventionBySensorType();
    void verticalStation_data();
    void verticalStation();
    void inclinationFromSingleAxes_data();
    void inclinationFromSingleAxes();
    void absentComponentsStayAbsent_data();
    void absentComponentsStayAbsent();
    void magneticToolFaceRunsPast360();
    void qualityLimits_data();
    void qualityLimits();
    void southernHemisphereStationPasses();
    void shortCollarRemovesAxialInterference();
    void shortCollarNonConvergenceIsFlagged();
    void recomputeStation_data();
    void recomputeStation();
};

void SurveyMathTest::normalizesDegrees_data()
{
    QTest::addColumn<double>("radians");
    QTest::addColumn<double>("degrees");
    QTest::newRow("zero") << 0.0 << 0.0;
    // -π/2 lies below zero and wraps up by a full turn: -90 + 360 = 270.
    QTest::newRow("negative quarter") << -M_PI / 2 << 270.0;
    QTest::newRow("full turn") << 2 * M_PI << 0.0;
    // 3.5π is 630 degrees, which is one turn plus 270.
    QTest::newRow("beyond a turn") << 3.5 * M_PI << 270.0;
    // A naive add-360 on -1e-20 would round to exactly 360 and break the half-open range checked
    // below.
    QTest::newRow("tiny negative stays below 360") << -1e-20 << 0.0;
    QTest::newRow("negative zero") << -0.0 << 0.0;
}

void SurveyMathTest::normalizesDegrees()
{
    QFETCH(double, radians);
    QFETCH(double, degrees);
    const double result = normalizedDegrees(radians);
    QVERIFY(result >= 0.0 && result < 360.0);
    // A negative zero would pass the range check but print with a sign, so the sign bit is tested
    // on its own.
    QVERIFY(!std::signbit(result));
    QCOMPARE(result, degrees);
}

void SurveyMathTest::recoversProbeOrientation_data()
{
    QTest::addColumn<uint>("sensorType");
    QTest::addColumn<double>("inclination");
    QTest::addColumn<double>("azimuth");
    QTest::addColumn<double>("toolFace");
    // Every orientation row is repeated for each sensor type, including the unknown one. The row
    // name takes the type's value in hex.
    for (uint type : {uint(SurveyFlag::SensorYst48R), uint(SurveyFlag::SensorUvk), uint(SurveyFlag::SensorUnknown)}) {
        const QByteArray name = QByteArray::number(type, 16);
        QTest::newRow(name + " build") << type << 12.5 << 47.0 << 30.0;
        QTest::newRow(name + " near north") << type << 35.0 << 359.5 << 200.0;
        QTest::newRow(name + " horizontal") << type << 90.0 << 270.0 << 315.0;
        QTest::newRow(name + " upward") << type << 97.0 << 123.0 << 90.0;
        QTest::newRow(name + " low side") << type << 60.0 << 181.0 << 180.0;
    }
}

void SurveyMathTest::recoversProbeOrientation()
{
    QFETCH(uint, sensorType);
    QFETCH(double, inclination);
    QFETCH(double, azimuth);
    QFETCH(double, toolFace);
    Station s = probeStation({inclination, azimuth, toolFace}, NorthernField, SurveyFlag::FromSensors | sensorType);

    // The returned flags must equal those stored in s.flags, and no quality bit may be set, since
    // readings and expected field agree.
    const std::uint32_t flags = computeStationFromSensors(s.values, s.flags, NorthernField.total, NorthernField.dip);

    QCOMPARE(flags, s.flags);
    QCOMPARE(s.flags & SurveyFlag::QualityMask, 0u);
    QVERIFY(std::fabs(s.values[Inc] - inclination) < 1e-9);
    QVERIFY(angleDifference(s.values[AZraw], azimuth) < 1e-9);
    // Without the short-collar flag, the absolute azimuth is the raw one copied unchanged.
    QCOMPARE(s.values[AZabs], s.values[AZraw]);
    QVERIFY(angleDifference(s.values[GHS], toolFace) < 1e-9);
    QVERIFY(std::fabs(s.values[Gt] - 1.0) < 1e-12);
    QVERIFY(std::fabs(s.values[Bt] - NorthernField.total) < 1e-8);
    QVERIFY(std::fabs(s.values[Dip] - NorthernField.dip) < 1e-9);
    // The horizontal field is total × cos(dip): 50000 × cos 70° ≈ 17101.
    QVERIFY(std::fabs(s.values[Bh] - NorthernField.total * std::cos(qDegreesToRadians(NorthernField.dip))) < 1e-8);
    // MHS is not wrapped to one turn, so it may reach up to two (see magneticToolFaceRunsPast360).
    QVERIFY(s.values[MHS] >= 0.0 && s.values[MHS] < 720.0);
    QCOMPARE(s.values[TFA], MwdNullValue); // carried, never computed
}

void SurveyMathTest::axisConventionBySensorType_data()
{
    // The same raw readings: Gx = 0.5, Gy = 0, Gz = cos 30, Bx = 0, By = 20000, Bz = 40000.
    QTest::addColumn<uint>("sensorType");
    QTest::addColumn<double>("ghs");
    QTest::addColumn<double>("azimuth");
    // YST-48R takes the axes as they are: g1 = 0.5, g2 = 0 puts the high side at 180.
    QTest::newRow("YST-48R") << uint(SurveyFlag::SensorYst48R) << 180.0 << 45.0;
    // Every other type turns them: g1 = -Gy, g2 = Gx, b1 = By, b2 = -Bx.
    QTest::newRow("UVK") << uint(SurveyFlag::SensorUvk) << 90.0 << 315.0;
    QTest::newRow("unknown") << uint(SurveyFlag::SensorUnknown) << 90.0 << 315.0;
    // The mask value itself, with every type bit set, still falls under the turned convention.
    QTest::newRow("0x300") << uint(SurveyFlag::SensorTypeMask) << 90.0 << 315.0;
}

void SurveyMathTest::axisConventionBySensorType()
{
    QFETCH(uint, sensorType);
    QFETCH(double, ghs);
    QFETCH(double, azimuth);
    Station s(SurveyFlag::FromSensors | sensorType);
    s.values[Gx] = 0.5;
    s.values[Gy] = 0.0;
    s.values[Gz] = std::cos(qDegreesToRadians(30.0));
    s.values[Bx] = 0.0;
    s.values[By] = 20000.0;
    s.values[Bz] = 40000.0;

    // An expected field and dip of zero mean "not entered", so no quality check depends on them
    // here.
    computeStationFromSensors(s.values, s.flags, 0.0, 0.0);

    // Inclination is atan2(0.5, cos 30°) = 30°, the same for both conventions, because only the
    // cross-axial magnitude enters.
    QVERIFY(std::fabs(s.values[Inc] - 30.0) < 1e-9);
    QVERIFY(std::fabs(s.values[GHS] - ghs) < 1e-9);
    QVERIFY(std::fabs(s.values[AZraw] - azimuth) < 1e-9);
}

void SurveyMathTest::verticalStation_data()
{
    QTest::addColumn<uint>("sensorType");
    QTest::newRow("YST-48R") << uint(SurveyFlag::SensorYst48R);
    QTest::newRow("UVK") << uint(SurveyFlag::SensorUvk);
}

void SurveyMathTest::verticalStation()
{
    QFETCH(uint, sensorType);
    Station s(SurveyFlag::FromSensors | sensorType);
    s.values[Gx] = s.values[Gy] = 0.0;
    s.values[Gz] = 1.0;

    computeStationFromSensors(s.values, s.flags, 0.0, 0.0);

    // Computed as if one cross axis read 1e-5 g, so that the high side stays defined.
    QCOMPARE(s.values[GHS], 180.0);
    // The substitute 1e-5 g gives an inclination of 1e-5 rad ≈ 0.000573 degrees.
    QVERIFY(std::fabs(s.values[Inc] - 0.000573) < 5e-7);
    QVERIFY(std::fabs(s.values[IncXY] - 0.000573) < 5e-7);
    QCOMPARE(s.values[IncZ], 0.0);
    // Goxy reports the substituted cross-axial magnitude, not the zero that was read.
    QCOMPARE(s.values[Goxy], 1e-5);
    QCOMPARE(s.values[Gx], 0.0); // the substitute never reaches the stored readings
    QCOMPARE(s.values[Gy], 0.0);
}

void SurveyMathTest::inclinationFromSingleAxes_data()
{
    QTest::addColumn<double>("gx");
    QTest::addColumn<double>("gy");
    QTest::addColumn<double>("gz");
    QTest::addColumn<double>("inc");
    QTest::addColumn<double>("incZ");
    QTest::addColumn<double>("incXY");
    const double absent = MwdNullValue;
    // An axial reading just beyond ±1 g is clamped, giving 0 or 180 degrees rather than an absent
    // value.
    QTest::newRow("axial above 1") << absent << absent << 1.0001 << 0.0 << 0.0 << absent;
    QTest::newRow("axial below -1") << absent << absent << -1.0001 << 180.0 << 180.0 << absent;
    // With only Gz present, the inclination is acos(0.5) = 60.
    QTest::newRow("axial only") << absent << absent << 0.5 << 60.0 << 60.0 << absent;
    QTest::newRow("cross-axial only") << 0.5 << 0.0 << absent << 30.0 << absent << 30.0;
    // A cross-axial magnitude above 1 g is not clamped: asin has no result, so everything stays
    // absent.
    QTest::newRow("cross-axial above 1") << 1.2 << 0.0 << absent << absent << absent << absent;
    // Both parts present give atan2(0.5, -0.866) = 150, an upward hole that neither single axis
    // could place.
    QTest::newRow("upward hole") << 0.5 << 0.0 << -std::sqrt(0.75) << 150.0 << 150.0 << 150.0;
}

void SurveyMathTest::inclinationFromSingleAxes()
{
    QFETCH(double, gx);
    QFETCH(double, gy);
    QFETCH(double, gz);
    QFETCH(double, inc);
    QFETCH(double, incZ);
    QFETCH(double, incXY);
    // YST-48R takes the axes unturned, so Gx and Gy enter as set.
    Station s(SurveyFlag::FromSensors | SurveyFlag::SensorYst48R);
    s.values[Gx] = gx;
    s.values[Gy] = gy;
    s.values[Gz] = gz;

    computeStationFromSensors(s.values, s.flags, 0.0, 0.0);

    // When the expected value is absent, the difference is zero only if the result is the exact
    // same null value.
    QVERIFY2(std::fabs(s.values[Inc] - inc) < 1e-9, qPrintable(QString::number(s.values[Inc])));
    QVERIFY2(std::fabs(s.values[IncZ] - incZ) < 1e-9, qPrintable(QString::number(s.values[IncZ])));
    QVERIFY2(std::fabs(s.values[IncXY] - incXY) < 1e-9, qPrintable(QString::number(s.values[IncXY])));
}

void SurveyMathTest::absentComponentsStayAbsent_data()
{
    QTest::addColumn<int>("absentId");
    QTest::addColumn<QList<int>>("absentResults");
    QTest::addColumn<QList<int>>("presentResults");
    // The maker's sensor negates Gy and Bx: an absent one must not turn into +999.25.
    QTest::newRow("Gy") << int(Gy) << QList<int> {Goxy, GHS, Gt, IncXY, AZraw, Dip, Bv, Bh, MHS}
                        << QList<int> {Inc, IncZ, Boxy, Bt};
    QTest::newRow("Bx") << int(Bx) << QList<int> {Boxy, Bt, Bv, Bh, Dip, AZraw, MHS}
                        << QList<int> {Inc, GHS, Gt};
    QTest::newRow("Bz") << int(Bz) << QList<int> {Bt, Bv, Bh, Dip, AZraw, AZabs, MHS}
                        << QList<int> {Inc, GHS, Boxy};
    QTest::newRow("Gz") << int(Gz) << QList<int> {Gt, IncZ}
                        << QList<int> {Inc, IncXY, GHS, Goxy, Boxy, Bt, Dip, AZraw};
}

void SurveyMathTest::absentComponentsStayAbsent()
{
    // absentResults must stay at MwdNullValue. presentResults must be real finite numbers, which
    // proves that one missing component removes only the results that depend on it.
    QFETCH(int, absentId);
    QFETCH(QList<int>, absentResults);
    QFETCH(QList<int>, presentResults);
    Station s = probeStation({40.0, 120.0, 60.0}, NorthernField, SurveyFlag::FromSensors | SurveyFlag::SensorUvk);
    // The component is removed after the readings are written, so the rest of the station stays
    // consistent with the orientation.
    s.values[absentId] = MwdNullValue;

    computeStationFromSensors(s.values, s.flags, NorthernField.total, NorthernField.dip);

    // The input itself must come back untouched. For UVK, Gy and Bx are negated on the way in, and
    // negating the null value would turn it into a plausible reading.
    QCOMPARE(s.values[absentId], MwdNullValue);
    for (int id : absentResults)
        QVERIFY2(s.values[id] == MwdNullValue, qPrintable(QString::number(id)));
    for (int id : presentResults)
        QVERIFY2(s.values[id] != MwdNullValue && std::isfinite(s.values[id]), qPrintable(QString::number(id)));
}

void SurveyMathTest::magneticToolFaceRunsPast360()
{
    // At 60 degrees of inclination this gravity tool face puts the tool-face term at 100 degrees.
    const double toolFace = qRadiansToDegrees(std::atan2(std::sin(qDegreesToRadians(100.0)),
                                                         2.0 * std::cos(qDegreesToRadians(100.0))));
    Station s = probeStation({60.0, 300.0, toolFace}, NorthernField, SurveyFlag::FromSensors | SurveyFlag::SensorUvk);

    computeStationFromSensors(s.values, s.flags, NorthernField.total, NorthernField.dip);

    // The azimuth of 300 plus the tool-face term of 100 gives 400, kept rather than wrapped to 40.
    QVERIFY(std::fabs(s.values[MHS] - 400.0) < 1e-9);
}

void SurveyMathTest::qualityLimits_data()
{
    QTest::addColumn<double>("gt");
    QTest::addColumn<double>("bt");
    QTest::addColumn<double>("dip");
    QTest::addColumn<double>("expectedField");
    QTest::addColumn<double>("expectedDip");
    QTest::addColumn<uint>("quality");
    const double absent = MwdNullValue;
    const uint gtBad = SurveyFlag::GtotalOutOfRange, btBad = SurveyFlag::BtotalOutOfRange,
               dipBad = SurveyFlag::DipOutOfRange;
    // The rows bracket each limit: Gt within 1.0039 passes and 1.0041 fails; Bt 2.8 % off passes
    // and 3.2 % off fails; dip 2.94 off of 60 passes and 3.1 off fails.
    QTest::newRow("all within") << 1.0 << 50000.0 << 60.0 << 50000.0 << 60.0 << 0u;
    QTest::newRow("Gt 1.0039") << 1.0039 << absent << absent << 50000.0 << 60.0 << 0u;
    QTest::newRow("Gt 1.0041") << 1.0041 << absent << absent << 50000.0 << 60.0 << gtBad;
    QTest::newRow("Gt 0.9959") << 0.9959 << absent << absent << 50000.0 << 60.0 << gtBad;
    QTest::newRow("Bt 2.8 % high") << absent << 51400.0 << absent << 50000.0 << 60.0 << 0u;
    QTest::newRow("Bt 3.2 % low") << absent << 48400.0 << absent << 50000.0 << 60.0 << btBad;
    // An expected field of zero or absent switches the Bt check off.
    QTest::newRow("Bt, field not entered") << absent << 48400.0 << absent << 0.0 << 60.0 << 0u;
    QTest::newRow("Bt, field absent") << absent << 48400.0 << absent << absent << 60.0 << 0u;
    QTest::newRow("dip 4.9 % off") << absent << absent << 62.94 << 50000.0 << 60.0 << 0u;
    QTest::newRow("dip 5.2 % off") << absent << absent << 63.1 << 50000.0 << 60.0 << dipBad;
    // A stored dip of 300 is -60, so against an expected +60 it is far out.
    QTest::newRow("dip of the other hemisphere") << absent << absent << 300.0 << 50000.0 << 60.0 << dipBad;
    // Southern hemisphere: stored dips are in [0, 360), the expected one negative.
    QTest::newRow("south, on the dot") << absent << absent << 300.0 << 50000.0 << -60.0 << 0u;
    // The stored dip of 297 is -63, which is 3 from -60 and is accepted as the limit.
    QTest::newRow("south, 3 off is the limit") << absent << absent << 297.0 << 50000.0 << -60.0 << 0u;
    QTest::newRow("south, 3.5 off") << absent << absent << 296.5 << 50000.0 << -60.0 << dipBad;
    QTest::newRow("south, northern dip") << absent << absent << 60.0 << 50000.0 << -60.0 << dipBad;
    QTest::newRow("dip, not entered") << absent << absent << 45.0 << 0.0 << 0.0 << 0u;
    QTest::newRow("all out") << 1.01 << 40000.0 << 40.0 << 50000.0 << 60.0 << (gtBad | btBad | dipBad);
}

void SurveyMathTest::qualityLimits()
{
    QFETCH(double, gt);
    QFETCH(double, bt);
    QFETCH(double, dip);
    QFETCH(double, expectedField);
    QFETCH(double, expectedDip);
    QFETCH(uint, quality);
    // Stale quality bits go; other bits stay.
    Station s(SurveyFlag::Valid | SurveyFlag::Decoded | SurveyFlag::QualityMask);
    s.values[Gt] = gt;
    s.values[Bt] = bt;
    s.values[Dip] = dip;

    const std::uint32_t flags = checkStationQuality(s.values, s.flags, expectedField, expectedDip);

    QCOMPARE(flags, s.flags);
    // Quality bits are replaced, not OR-ed with the stale ones.
    QCOMPARE(s.flags, SurveyFlag::Valid | SurveyFlag::Decoded | quality);
}

void SurveyMathTest::southernHemisphereStationPasses()
{
    const EarthField south {58000.0, -62.5};
    Station s = probeStation({25.0, 200.0, 10.0}, south, SurveyFlag::FromSensors | SurveyFlag::SensorUvk);

    computeStationFromSensors(s.values, s.flags, south.total, south.dip);

    // The dip of -62.5 is stored in [0, 360) as 360 - 62.5 = 297.5.
    QVERIFY(std::fabs(s.values[Dip] - 297.5) < 1e-9);
    QCOMPARE(s.flags & SurveyFlag::QualityMask, 0u);
}

void SurveyMathTest::shortCollarRemovesAxialInterference()
{
    const ProbeOrientation truth {55.0, 75.0, 140.0};
    for (std::uint32_t shortCollar : {0u, uint(SurveyFlag::ShortCollar)}) {
        Station s = probeStation(truth, NorthernField, SurveyFlag::FromSensors | SurveyFlag::SensorYst48R | shortCollar);
        // The axial offset biases only the axial magnetic component, which is the part the
        // short-collar iteration estimates away.
        s.values[Bz] += 800.0; // the drill string's magnetisation along the tool

        computeStationFromSensors(s.values, s.flags, NorthernField.total, NorthernField.dip);

        // Both loop passes show that the raw azimuth is biased by more than half a degree.
        QVERIFY(angleDifference(s.values[AZraw], truth.azimuth) > 0.5);
        if (shortCollar) {
            // With the flag set, the correction must land within 1e-3 degrees of the true azimuth
            // and report convergence.
            QVERIFY2(angleDifference(s.values[AZabs], truth.azimuth) < 1e-3, qPrintable(QString::number(s.values[AZabs])));
            QCOMPARE(s.flags & SurveyFlag::ShortCollarNotConverged, 0u);
        } else {
            // Without the flag, no correction is made and AZabs copies the biased raw value.
            QCOMPARE(s.values[AZabs], s.values[AZraw]);
        }
    }
}

void SurveyMathTest::shortCollarNonConvergenceIsFlagged()
{
    // A cross-axial field that leaves the iteration neutral near east: it creeps and never settles.
    Station s(SurveyFlag::FromSensors | SurveyFlag::SensorYst48R | SurveyFlag::ShortCollar);
    // Gx = -sin 60 and Gz = 0.5 put the inclination at 60 degrees.
    s.values[Gx] = -std::sin(qDegreesToRadians(60.0));
    s.values[Gy] = 0.0;
    s.values[Gz] = 0.5;
    s.values[Bx] = -37500.0;
    s.values[By] = -18800.0;
    s.values[Bz] = 30000.0;

    // The station carries the ShortCollar flag, so the iteration runs; the readings keep it from
    // settling.
    computeStationFromSensors(s.values, s.flags, 50000.0, 60.0);

    QVERIFY(s.flags & SurveyFlag::ShortCollarNotConverged);
    // AZabs holds the last iterate, near east, far from the raw azimuth.
    QVERIFY(std::fabs(s.values[AZabs] - 89.71) < 0.01);
    QVERIFY(std::fabs(s.values[AZraw] - 68.96) < 0.01);

    // Once the station is no longer computed from sensors, the flag goes with the next test.
    s.flags &= ~std::uint32_t(SurveyFlag::FromSensors);
    ::recomputeStation(s.values, s.flags, 50000.0, 60.0);
    QCOMPARE(s.flags & SurveyFlag::ShortCollarNotConverged, 0u);
    // The given-directions path copies the raw azimuth into AZabs, discarding the last iterate.
    QCOMPARE(s.values[AZabs], s.values[AZraw]);
}

void SurveyMathTest::recomputeStation_data()
{
    QTest::addColumn<uint>("flags");
    QTest::addColumn<double>("azabs");
    QTest::addColumn<double>("inc");
    QTest::addColumn<bool>("dropBz");
    QTest::addColumn<uint>("resultFlags");
    QTest::addColumn<double>("resultAzabs");
    QTest::addColumn<double>("resultInc");
    QTest::addColumn<double>("resultDip");
    const uint valid = SurveyFlag::Valid, sensors = SurveyFlag::FromSensors | SurveyFlag::SensorUvk;
    const uint modified = SurveyFlag::Modified, tieIn = SurveyFlag::TieIn;
    const double absent = MwdNullValue;
    // Given directions: the raw azimuth wins; a change marks the station for writing.
    QTest::newRow("given, AZabs differs") << valid << 10.0 << 5.0 << false << (valid | modified) << 120.0 << 5.0 << 70.0;
    // Nothing changes, so no Modified bit is expected.
    QTest::newRow("given, AZabs equal") << valid << 120.0 << 5.0 << false << valid << 120.0 << 5.0 << 70.0;
    // From sensors: stale computed values are replaced by the sensors' ones.
    QTest::newRow("sensors") << (valid | sensors) << 10.0 << 5.0 << false << (valid | sensors) << 120.0 << 40.0 << 70.0;
    // Without Bz, no magnetic result can be formed: azimuth and dip go absent while gravity still
    // gives Inc 40.
    QTest::newRow("sensors without Bz") << (valid | sensors) << 10.0 << 5.0 << true << (valid | sensors)
                                        << absent << 40.0 << absent;
    // A tie-in from sensors keeps everything it was given.
    QTest::newRow("sensor tie-in") << (valid | sensors | tieIn) << 10.0 << 5.0 << false << (valid | sensors | tieIn)
                                   << 10.0 << 5.0 << 70.0;
}

void SurveyMathTest::recomputeStation()
{
    QFETCH(uint, flags);
    QFETCH(double, azabs);
    QFETCH(double, inc);
    QFETCH(bool, dropBz);
    QFETCH(uint, resultFlags);
    QFETCH(double, resultAzabs);
    QFETCH(double, resultInc);
    QFETCH(double, resultDip);
    // The readings match orientation {40, 120, 60}. The computed fields are then overwritten with
    // stale values to see which path replaces them.
    Station s = probeStation({40.0, 120.0, 60.0}, NorthernField, flags);
    s.values[AZraw] = 120.0;
    s.values[AZabs] = azabs;
    s.values[Inc] = inc;
    s.values[Dip] = 70.0;
    if (dropBz)
        s.values[Bz] = MwdNullValue;

    ::recomputeStation(s.values, s.flags, NorthernField.total, NorthernField.dip);

    QCOMPARE(s.flags, resultFlags);
    QVERIFY2(std::fabs(s.values[AZabs] - resultAzabs) < 1e-9, qPrintable(QString::number(s.values[AZabs])));
    QVERIFY2(std::fabs(s.values[Inc] - resultInc) < 1e-9, qPrintable(QString::number(s.values[Inc])));
    QVERIFY2(std::fabs(s.values[Dip] - resultDip) < 1e-9, qPrintable(QString::number(s.values[Dip])));
}

VELMORA_TEST_GUILESS_MAIN(SurveyMathTest)
#include "tst_surveymath.moc"
