#include "tests/support/TestMain.h"
#include "tests/wellpath/SurveyPathFile.h"
#include "wellpath/SurveyFlag.h"
#include "wellpath/Trajectory.h"

#include <QtTest>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

using namespace SurveyParam;

namespace {

constexpr std::uint32_t Valid = SurveyFlag::Valid;
constexpr double Absent = MwdNullValue;

struct Station {
    std::array<double, StationValueCount> values;
    std::uint32_t flags = Valid;
    std::int32_t id = -1;
    std::int32_t brId = -1;
    QDateTime time;

    Station() { values.fill(MwdNullValue); }
};

// A track of stations as the survey track holds them, with the views the trajectory works on.
struct Track {
    QList<Station> stations;
    WellReference well;

    Station& add(double md, double inc = Absent, double az = Absent, std::uint32_t flags = Valid)
    {
        Station station;
        station.values[MD] = md;
        station.values[Inc] = inc;
        station.values[AZraw] = az;
        station.flags = flags;
        stations.append(station);
        return stations.last();
    }

    Station& addInterpolated(double md) { return add(md, Absent, Absent, Valid | SurveyFlag::Interpolated); }

    // The stations of the independently computed path as given, not yet computed.
    static Track of(const SurveyPath& path)
    {
        Track track;
        track.well = {path.totalField, path.dip, path.azimuthCorrection, qDegreesToRadians(path.sectionDirection)};
        for (const SurveyPathRow& row : path.rows) {
            Station& station = track.add(row.values[MD]);
            station.values = row.values;
            station.flags = row.flags;
        }
        return track;
    }

    std::vector<StationRef> refs()
    {
        std::vector<StationRef> result;
        for (Station& s : stations)
            result.push_back({s.values, s.flags, s.brId});
        return result;
    }

    void compute() { computeTrajectory(refs(), well, true); }

    double interpolate(double md, Station* out = nullptr)
    {
        if (!out)
            return interpolateAtMd(refs(), md, well);
        const StationRef ref {out->values, out->flags, out->brId};
        return interpolateAtMd(refs(), md, well, &ref);
    }

    double value(int row, int id) const { return stations[row].values[id]; }
    bool has(int row, std::uint32_t flag) const { return (stations[row].flags & flag) != 0; }

    void clearModified()
    {
        for (Station& s : stations)
            s.flags &= ~std::uint32_t(SurveyFlag::Modified);
    }
};

bool near(double actual, double expected, double tolerance)
{
    return std::fabs(actual - expected) <= tolerance;
}

#define VERIFY_NEAR(actual, expected, tolerance)                                                                  \
    QVERIFY2(near((actual), (expected), (tolerance)),                                                             \
             qPrintable(QStringLiteral("%1 is %2, expected %3").arg(#actual).arg((actual), 0, 'g', 12).arg((expected), 0, 'g', 12)))

constexpr std::array TrajectoryIds {TVD, North, East, DLS, VSect};

using Place = std::array<double, 3>; // TVD, north, east

// The unit vector of a direction in degrees: north, east, down.
std::array<double, 3> unitOf(double inclination, double azimuth)
{
    const double i = qDegreesToRadians(inclination);
    const double a = qDegreesToRadians(azimuth);
    return {std::sin(i) * std::cos(a), std::sin(i) * std::sin(a), std::cos(i)};
}

// Where each route puts the depths, against the expected places: the TVD alone (as
// exports ask it), the whole interpolated station, one walk over the rising depths
// (TVD alone and whole), and a station the survey interpolation adds there. A text
// for each place off by more than the tolerance.
QStringList placesOff(const Track& track, const QList<double>& mds, const std::function<Place(double)>& expected,
                      double tolerance)
{
    QStringList off;
    const auto check = [&](const QString& route, double md, int component, double actual) {
        const double want = expected(md)[component];
        if (!(std::fabs(actual - want) <= tolerance))
            off << QStringLiteral("%1 at %2: %3 is %4, expected %5")
                       .arg(route)
                       .arg(md, 0, 'g', 12)
                       .arg(QStringList{"TVD", "north", "east"}[component])
                       .arg(actual, 0, 'g', 15)
                       .arg(want, 0, 'g', 15);
    };
    Track asked = track;
    std::vector<StationRef> refs = asked.refs();
    MdInterpolator tvdWalk(refs, asked.well);
    MdInterpolator stationWalk(refs, asked.well);
    Track added = track;
    for (double md : mds) {
        check(QStringLiteral("TVD alone"), md, 0, asked.interpolate(md));
        check(QStringLiteral("walk, TVD alone"), md, 0, tvdWalk.at(md));
        Station out;
        const StationRef outRef {out.values, out.flags, out.brId};
        stationWalk.at(md, &outRef);
        Station whole;
        asked.interpolate(md, &whole);
        for (int c = 0; c < 3; ++c) {
            check(QStringLiteral("station"), md, c, whole.values[std::array{TVD, North, East}[c]]);
            check(QStringLiteral("walk, station"), md, c, out.values[std::array{TVD, North, East}[c]]);
        }
        qsizetype at = 0;
        while (at < added.stations.size() && added.stations[at].values[MD] <= md)
            ++at;
        Station interpolated;
        interpolated.values[MD] = md;
        interpolated.flags = Valid | SurveyFlag::Interpolated;
        added.stations.insert(at, interpolated);
    }
    added.compute();
    for (const Station& station : added.stations) {
        if (!(station.flags & SurveyFlag::Interpolated))
            continue;
        for (int c = 0; c < 3; ++c)
            check(QStringLiteral("survey interpolation"), station.values[MD], c,
                  station.values[std::array{TVD, North, East}[c]]);
    }
    return off;
}

} // namespace

class TrajectoryTest : public QObject {
    Q_OBJECT

private slots:
    void ratioFactor_data();
    void ratioFactor();
    void doglegAngle_data();
    void doglegAngle();
    void buildAndTurn();
    void textbookExample();
    void straightSection();
    void firstStationStartsAtOrigin();
    void tieInResetsPosition();
    void tieInWithoutItsPositionFollowsEditsAboveIt();
    void tieInFromAComputedStationFollowsTheArcAboveIt();
    void tieInWithoutItsPositionIsPlacedOnEveryRoute_data();
    void tieInWithoutItsPositionIsPlacedOnEveryRoute();
    void halfTurnFollowsTheHalfCircle_data();
    void halfTurnFollowsTheHalfCircle();
    void stationsAtOneDepth();
    void workingAzimuth_data();
    void workingAzimuth();
    void interpolatedStations();
    void interpolatedBetweenStationsAtOneDepth();
    void interpolatedWithoutDepthStaysOut();
    void verticalStretchHasNoNegativeAzimuth();
    void stationsOutsideTrajectoryLoseTheirPath();
    void onlyChangedStationsAreMarked();
    void interpolateAtMd_data();
    void interpolateAtMd();
    void interpolateAtMdFillsStation();
    void risingDepthsInOneWalk();
    void tvdAtAStationsOwnDepthIsItsOwn();
    void tieInAtItsOwnDepth();
    void interpolationDepths_data();
    void interpolationDepths();
    void interpolationDepthCount_data();
    void interpolationDepthCount();
    void stationOrder_data();
    void stationOrder();
    void sortsTrackStations();
    void endToEndPath();
};

void TrajectoryTest::ratioFactor_data()
{
    QTest::addColumn<double>("dogleg");
    QTest::newRow("tiny") << 1e-9;
    QTest::newRow("0.01") << 0.01;
    QTest::newRow("just below 0.02") << 0.0199999999;
    QTest::newRow("0.02") << 0.02;
    QTest::newRow("10 degrees") << qDegreesToRadians(10.0);
    QTest::newRow("90 degrees") << M_PI / 2;
}

void TrajectoryTest::ratioFactor()
{
    QFETCH(double, dogleg);
    // The series below 0.02 meets the closed form to far below any survey's precision.
    VERIFY_NEAR(::ratioFactor(dogleg), std::tan(dogleg / 2) / (dogleg / 2), 1e-13);
    QCOMPARE(::ratioFactor(0.0), 1.0);
    QCOMPARE(ratioFactorHalfStep(30.0, dogleg), 15.0 * ::ratioFactor(dogleg));
}

void TrajectoryTest::doglegAngle_data()
{
    QTest::addColumn<double>("inc1");
    QTest::addColumn<double>("az1");
    QTest::addColumn<double>("inc2");
    QTest::addColumn<double>("az2");
    QTest::addColumn<double>("dogleg");
    QTest::newRow("vertical to build") << 0.0 << 0.0 << 10.0 << 90.0 << 10.0;
    QTest::newRow("same direction") << 30.0 << 45.0 << 30.0 << 45.0 << 0.0;
    QTest::newRow("across north") << 90.0 << 350.0 << 90.0 << 10.0 << 20.0;
    QTest::newRow("half turn") << 90.0 << 0.0 << 90.0 << 180.0 << 180.0;
    QTest::newRow("inclination only") << 20.0 << 100.0 << 35.0 << 100.0 << 15.0;
}

void TrajectoryTest::doglegAngle()
{
    QFETCH(double, inc1);
    QFETCH(double, az1);
    QFETCH(double, inc2);
    QFETCH(double, az2);
    QFETCH(double, dogleg);
    const double result = ::doglegAngle(qDegreesToRadians(inc1), qDegreesToRadians(az1), qDegreesToRadians(inc2),
                                        qDegreesToRadians(az2));
    VERIFY_NEAR(qRadiansToDegrees(result), dogleg, 1e-9);
}

void TrajectoryTest::buildAndTurn()
{
    Track track;
    track.add(0.0, 0.0, 0.0);
    track.add(100.0, 10.0, 90.0);
    track.compute();

    VERIFY_NEAR(track.value(1, DLS), 1.00, 1e-12);
    VERIFY_NEAR(track.value(1, TVD), 99.4931, 5e-5);
    VERIFY_NEAR(track.value(1, East), 8.7045, 5e-5);
    VERIFY_NEAR(track.value(1, North), 0.0, 1e-12);
    VERIFY_NEAR(track.value(1, VSect), 0.0, 1e-12); // section due north
}

void TrajectoryTest::textbookExample()
{
    // A worked example of minimum curvature from the directional-drilling literature, in feet: from 3,500 ft at 15 degrees,
    // azimuth 20, to 3,600 ft at 25 degrees, azimuth 45. It prints a dogleg severity of
    // 12.95 degrees per 100 ft and steps of 94.01 ft down, 27.22 ft north and 19.45 ft east.
    Track track;
    track.add(3500.0, 15.0, 20.0);
    track.add(3600.0, 25.0, 45.0);
    track.compute();

    VERIFY_NEAR(track.value(1, DLS) * 10.0, 12.95, 0.005); // per 10 units of MD, here per 100 ft
    VERIFY_NEAR(track.value(1, TVD), 94.01, 0.005);
    VERIFY_NEAR(track.value(1, North), 27.22, 0.005);
    VERIFY_NEAR(track.value(1, East), 19.45, 0.005);
}

void TrajectoryTest::straightSection()
{
    Track track;
    track.add(900.0, 20.0, 45.0);
    track.add(1000.0, 30.0, 45.0);
    track.add(1100.0, 30.0, 45.0);
    track.compute();

    // No dogleg: the ratio factor is exactly 1 and the step a straight line.
    QCOMPARE(track.value(2, DLS), 0.0);
    const double inc = qDegreesToRadians(30.0), az = qDegreesToRadians(45.0);
    VERIFY_NEAR(track.value(2, TVD) - track.value(1, TVD), 100.0 * std::cos(inc), 1e-12);
    VERIFY_NEAR(track.value(2, North) - track.value(1, North), 100.0 * std::sin(inc) * std::cos(az), 1e-12);
    VERIFY_NEAR(track.value(2, East) - track.value(1, East), 100.0 * std::sin(inc) * std::sin(az), 1e-12);
}

void TrajectoryTest::firstStationStartsAtOrigin()
{
    Track track;
    Station& first = track.add(1500.0, 45.0, 60.0);
    first.values[DLS] = 3.0;
    track.compute();

    for (int id : {TVD, North, East, DLS, VSect})
        QCOMPARE(track.value(0, id), 0.0);
    QVERIFY(track.has(0, SurveyFlag::InTrajectory));
    QVERIFY(track.has(0, SurveyFlag::Modified));
}

void TrajectoryTest::tieInResetsPosition()
{
    Track track;
    track.add(100.0, 5.0, 10.0);
    Station& tieIn = track.add(200.0, 6.0, 12.0, Valid | SurveyFlag::TieIn);
    tieIn.values[TVD] = 150.0;
    tieIn.values[North] = 10.0;
    tieIn.values[East] = 20.0;
    track.add(300.0, 7.0, 14.0);
    track.compute();

    // The same step from the origin.
    Track step;
    step.add(200.0, 6.0, 12.0);
    step.add(300.0, 7.0, 14.0);
    step.compute();

    QCOMPARE(track.value(1, TVD), 150.0);
    QCOMPARE(track.value(1, North), 10.0);
    QCOMPARE(track.value(1, East), 20.0);
    // Its DLS is that of the arc that ends in it.
    Track arc;
    arc.add(100.0, 5.0, 10.0);
    arc.add(200.0, 6.0, 12.0);
    arc.compute();
    VERIFY_NEAR(track.value(1, DLS), arc.value(1, DLS), 1e-12);
    VERIFY_NEAR(track.value(2, TVD), 150.0 + step.value(1, TVD), 1e-12);
    VERIFY_NEAR(track.value(2, North), 10.0 + step.value(1, North), 1e-12);
    VERIFY_NEAR(track.value(2, East), 20.0 + step.value(1, East), 1e-12);
    VERIFY_NEAR(track.value(2, DLS), step.value(1, DLS), 1e-12);
}

// A tie-in whose position was never given keeps what was given of it and is
// placed like any other station every time: an edit above it moves the
// stations after it as on a track without the tie-in.
void TrajectoryTest::tieInWithoutItsPositionFollowsEditsAboveIt()
{
    const auto build = [](double firstInclination, std::uint32_t middleFlags) {
        Track track;
        track.add(100.0, firstInclination, 10.0);
        track.add(200.0, 6.0, 12.0, middleFlags).values[TVD] = 150.0; // north and east never entered
        track.add(300.0, 7.0, 14.0);
        return track;
    };
    Track edited = build(5.0, Valid | SurveyFlag::TieIn);
    edited.compute();
    edited.stations[0].values[Inc] = 30.0;
    edited.compute();
    Track plain = build(30.0, Valid);
    plain.compute();

    for (int id : TrajectoryIds)
        VERIFY_NEAR(edited.value(2, id), plain.value(2, id), 1e-12);
    VERIFY_NEAR(edited.value(1, DLS), plain.value(1, DLS), 1e-12);
    QCOMPARE(edited.value(1, TVD), 150.0);
    for (int id : {North, East, VSect})
        QCOMPARE(edited.value(1, id), Absent);
}

// A computed station made a tie-in keeps its position; an edit above it then
// changes the arc that ends in it, and its DLS, which interpolation between
// them reads, follows that arc (and is stored again).
void TrajectoryTest::tieInFromAComputedStationFollowsTheArcAboveIt()
{
    const auto build = [](double firstInclination) {
        Track track;
        track.add(100.0, firstInclination, 10.0);
        track.add(200.0, 6.0, 40.0);
        track.add(300.0, 7.0, 44.0);
        track.compute();
        return track;
    };
    Track edited = build(5.0);
    edited.stations[1].flags |= SurveyFlag::TieIn; // its computed position is now given
    edited.compute();
    edited.clearModified();
    edited.stations[0].values[Inc] = 30.0;
    edited.compute();
    Track plain = build(30.0);

    VERIFY_NEAR(edited.value(1, DLS), plain.value(1, DLS), 1e-12);
    QVERIFY(edited.has(1, SurveyFlag::Modified));
    Station fromEdited;
    Station fromPlain;
    VERIFY_NEAR(edited.interpolate(150.0, &fromEdited), plain.interpolate(150.0, &fromPlain), 1e-12);
    for (int id : {Inc, AZwrk, DLS})
        VERIFY_NEAR(fromEdited.values[id], fromPlain.values[id], 1e-12);
}

// A tie-in whose position was never given (New survey with Tie-in ticked and TVD,
// north and east left empty) is placed like any station, and the stations after it
// were computed from there; but every interpolation route refused the arcs from it,
// so TVD was absent from 200 to 300 m while the station at 300 had one. Each route
// now starts those arcs where the computation placed the tie-in: as on the track
// without the tie-in, also for two of them in a row and for the first station.
void TrajectoryTest::tieInWithoutItsPositionIsPlacedOnEveryRoute_data()
{
    QTest::addColumn<QList<int>>("tieIns"); // the stations ticked as tie-ins
    QTest::newRow("the one at 200 m") << QList<int>{2};
    QTest::newRow("two in a row") << QList<int>{1, 2};
    QTest::newRow("the first station") << QList<int>{0};
}

void TrajectoryTest::tieInWithoutItsPositionIsPlacedOnEveryRoute()
{
    QFETCH(QList<int>, tieIns);
    const auto build = [](const QList<int>& ticked) {
        Track track;
        track.well.sectionDirection = qDegreesToRadians(20.0);
        for (int i = 0; i < 4; ++i)
            track.add(100.0 * i, 10.0 * i, 15.0, ticked.contains(i) ? Valid | SurveyFlag::TieIn : Valid);
        track.compute();
        return track;
    };
    const Track tied = build(tieIns);
    Track plain = build({});
    for (int i : tieIns) {
        for (int id : {TVD, North, East})
            QCOMPARE(tied.value(i, id), Absent); // as entered
    }
    for (int id : TrajectoryIds)
        VERIFY_NEAR(tied.value(3, id), plain.value(3, id), 1e-12);
    const auto onPlain = [&plain](double md) {
        Station out;
        plain.interpolate(md, &out);
        return Place{out.values[TVD], out.values[North], out.values[East]};
    };
    // The tie-ins' own depths too: the first station's TVD at exactly its MD was absent on every route.
    const QStringList off = placesOff(tied, {0.0, 25.0, 100.0, 150.0, 200.0, 200.000001, 225.0, 250.0, 275.0, 299.999},
                                      onPlain, 1e-9);
    QVERIFY2(off.isEmpty(), qPrintable(off.join(QLatin1Char('\n'))));
}

// A dogleg of a half turn: the ratio factor grows without bound there, and the
// interpolation divided by its sine, a rounding: TVDs of 123.95 and 123.45 at 125 m by
// two routes where the half circle gives 122.51, and an azimuth reversed at 90°
// put the next station 63.66 m deeper. Opposite directions span no plane: the arc
// turns in the horizontal one, to the right of the first azimuth, and every route
// follows that half circle; one step off a half turn the arc keeps its own plane.
// 100 m straight, the turn from 100 to 200 m, 100 m straight on.
void TrajectoryTest::halfTurnFollowsTheHalfCircle_data()
{
    QTest::addColumn<QList<double>>("directions"); // inclination and azimuth before and after the turn
    QTest::addColumn<double>("dogleg");            // degrees
    QTest::addColumn<double>("turnAzimuth");       // of the horizontal direction the arc turns toward
    // Metres. The dogleg of nearly opposite directions, taken from their angles, is
    // known to about 1e-10 radians.
    QTest::addColumn<double>("tolerance");
    QTest::newRow("down, then up") << QList<double>{0, 0, 180, 0} << 180.0 << 90.0 << 1e-9;
    QTest::newRow("down, then up, azimuth 30") << QList<double>{0, 30, 180, 30} << 180.0 << 120.0 << 1e-9;
    QTest::newRow("azimuth reversed at 90°") << QList<double>{90, 0, 90, 180} << 180.0 << 90.0 << 1e-9;
    QTest::newRow("azimuth reversed at 90°, from 225") << QList<double>{90, 225, 90, 45} << 180.0 << 315.0 << 1e-9;
    QTest::newRow("a ten-thousandth short of a half turn")
        << QList<double>{0, 0, 179.9999, 0} << 179.9999 << 0.0 << 1e-7;
    QTest::newRow("a tenth short of a half turn") << QList<double>{0, 0, 179.9, 0} << 179.9 << 0.0 << 1e-9;
}

void TrajectoryTest::halfTurnFollowsTheHalfCircle()
{
    QFETCH(QList<double>, directions);
    QFETCH(double, dogleg);
    QFETCH(double, turnAzimuth);
    QFETCH(double, tolerance);
    Track track;
    track.add(0.0, directions[0], directions[1]);
    track.add(100.0, directions[0], directions[1]);
    track.add(200.0, directions[2], directions[3]);
    track.add(300.0, directions[2], directions[3]);
    track.compute();

    // The closed form: a circle of radius 100 m / dogleg through the start and along its direction.
    const std::array<double, 3> a = unitOf(directions[0], directions[1]);
    const std::array<double, 3> b = unitOf(directions[2], directions[3]);
    const std::array<double, 3> w = unitOf(90.0, turnAzimuth);
    const double angle = qDegreesToRadians(dogleg);
    const double radius = 100.0 / angle;
    const auto circle = [&](double md) {
        const double s = std::clamp(md - 100.0, 0.0, 100.0);
        const double theta = s / 100.0 * angle;
        std::array<double, 3> p {};
        for (int k = 0; k < 3; ++k)
            p[k] = 100.0 * a[k] + radius * (std::sin(theta) * a[k] + (1.0 - std::cos(theta)) * w[k])
                   + std::max(0.0, md - 200.0) * b[k];
        return Place{p[2], p[0], p[1]};
    };
    for (int row = 1; row < 4; ++row) {
        const Place expected = circle(track.value(row, MD));
        VERIFY_NEAR(track.value(row, TVD), expected[0], tolerance);
        VERIFY_NEAR(track.value(row, North), expected[1], tolerance);
        VERIFY_NEAR(track.value(row, East), expected[2], tolerance);
    }
    VERIFY_NEAR(track.value(2, DLS), dogleg / 10.0, 1e-9);
    const QStringList off =
        placesOff(track, {100.0, 100.001, 125.0, 150.0, 175.0, 199.999, 200.0, 250.0}, circle, tolerance);
    QVERIFY2(off.isEmpty(), qPrintable(off.join(QLatin1Char('\n'))));
}

void TrajectoryTest::stationsAtOneDepth()
{
    Track track;
    track.add(470.0, 8.0, 18.0);
    track.add(500.0, 10.0, 20.0);
    track.add(500.0, 12.0, 25.0);
    track.add(530.0, 14.0, 28.0);
    track.compute();

    QCOMPARE(track.value(2, DLS), 0.0);
    for (int id : {TVD, North, East})
        QCOMPARE(track.value(2, id), track.value(1, id));
    // The next station turns from the second one's direction.
    Track fromSecond;
    fromSecond.add(500.0, 12.0, 25.0);
    fromSecond.add(530.0, 14.0, 28.0);
    fromSecond.compute();
    VERIFY_NEAR(track.value(3, DLS), fromSecond.value(1, DLS), 1e-12);
    for (int row = 0; row < 4; ++row) {
        for (int id : TrajectoryIds)
            QVERIFY(std::isfinite(track.value(row, id)));
    }
}

void TrajectoryTest::workingAzimuth_data()
{
    QTest::addColumn<double>("raw");
    QTest::addColumn<double>("correction");
    QTest::addColumn<double>("working");
    QTest::newRow("east declination") << 100.0 << 7.5 << 107.5;
    QTest::newRow("across north") << 355.0 << 10.0 << 5.0;
    QTest::newRow("west declination across north") << 5.0 << -10.0 << 355.0;
}

void TrajectoryTest::workingAzimuth()
{
    QFETCH(double, raw);
    QFETCH(double, correction);
    QFETCH(double, working);
    Track track;
    track.well.azimuthCorrection = correction;
    track.add(100.0, 30.0, raw);
    track.addInterpolated(115.0);
    track.add(130.0, 30.0, raw);
    track.compute();

    VERIFY_NEAR(track.value(0, AZabs), raw, 1e-12);
    VERIFY_NEAR(track.value(0, AZwrk), working, 1e-9);
    // An interpolated station goes the other way: from the working azimuth back to the raw one.
    VERIFY_NEAR(track.value(1, AZwrk), working, 1e-9);
    VERIFY_NEAR(track.value(1, AZraw), raw, 1e-9);
    QCOMPARE(track.value(1, AZabs), track.value(1, AZraw));
}

void TrajectoryTest::interpolatedStations()
{
    Track track;
    track.addInterpolated(90.0);
    track.add(100.0, 10.0, 20.0).brId = 7;
    track.addInterpolated(110.0).values[TVD] = 55.0; // stale values are replaced
    track.add(130.0, 16.0, 35.0).brId = 8;
    track.addInterpolated(140.0);
    track.compute();

    // Between real stations: on the arc between them.
    QVERIFY(track.has(2, SurveyFlag::InTrajectory));
    QCOMPARE(track.stations[2].brId, 7);
    QVERIFY(track.value(2, Inc) > 10.0 && track.value(2, Inc) < 16.0);
    QVERIFY(track.value(2, AZwrk) > 20.0 && track.value(2, AZwrk) < 35.0);
    QVERIFY(track.value(2, TVD) > track.value(1, TVD) && track.value(2, TVD) < track.value(3, TVD));
    VERIFY_NEAR(track.value(2, DLS), track.value(3, DLS), 1e-9); // one arc, one curvature
    Station at110;
    VERIFY_NEAR(track.interpolate(110.0, &at110), track.value(2, TVD), 1e-9);
    for (int id : {Inc, AZwrk, North, East, VSect})
        VERIFY_NEAR(at110.values[id], track.value(2, id), 1e-9);

    // The next real station still connects to the previous real one.
    Track plain;
    plain.add(100.0, 10.0, 20.0);
    plain.add(130.0, 16.0, 35.0);
    plain.compute();
    for (int id : TrajectoryIds)
        VERIFY_NEAR(track.value(3, id), plain.value(1, id), 1e-12);

    // Before the first and after the last real station: nothing to interpolate between.
    for (int row : {0, 4}) {
        QVERIFY(!track.has(row, SurveyFlag::InTrajectory));
        for (int id : {Inc, AZwrk, AZabs, AZraw, TVD, North, East, DLS, VSect})
            QCOMPARE(track.value(row, id), Absent);
    }
}

void TrajectoryTest::interpolatedBetweenStationsAtOneDepth()
{
    Track track;
    track.add(100.0, 10.0, 20.0);
    track.addInterpolated(100.0);
    track.add(100.0, 30.0, 60.0);
    track.add(130.0, 32.0, 62.0);
    track.compute();

    for (int id = 0; id < StationValueCount; ++id)
        QVERIFY2(std::isfinite(track.value(1, id)), qPrintable(QString::number(id)));
    // It takes the direction and place of the first of the two.
    VERIFY_NEAR(track.value(1, Inc), 10.0, 1e-9);
    VERIFY_NEAR(track.value(1, AZwrk), 20.0, 1e-9);
    QCOMPARE(track.value(1, DLS), 0.0);
    for (int id : {TVD, North, East})
        VERIFY_NEAR(track.value(1, id), track.value(0, id), 1e-12);
}

void TrajectoryTest::interpolatedWithoutDepthStaysOut()
{
    // Placed between two real stations by its time, as sorting does with a station without MD.
    Track track;
    track.add(100.0, 10.0, 20.0);
    track.addInterpolated(Absent);
    track.add(130.0, 16.0, 35.0);
    track.compute();

    QVERIFY(!track.has(1, SurveyFlag::InTrajectory));
    for (int id : {Inc, AZwrk, AZabs, AZraw, TVD, North, East, DLS, VSect})
        QCOMPARE(track.value(1, id), Absent);
}

// The arc between two vertical stations points nowhere: atan2 of two zeros,
// which for azimuths west of north is -0, printed as "-0.00".
void TrajectoryTest::verticalStretchHasNoNegativeAzimuth()
{
    Track track;
    track.add(100.0, 0.0, 300.0);
    track.addInterpolated(110.0);
    track.add(130.0, 0.0, 300.0);
    track.compute();
    Station at120;
    track.interpolate(120.0, &at120);
    for (const Station* station : {&track.stations[1], &at120}) {
        for (int id : {AZwrk, AZabs, AZraw}) {
            QVERIFY2(!std::signbit(station->values[id]), qPrintable(QString::number(id)));
            QCOMPARE(fmt::format("{:.2f}", station->values[id]), std::string("0.00"));
        }
    }
}

void TrajectoryTest::stationsOutsideTrajectoryLoseTheirPath()
{
    Track track;
    track.add(100.0, 10.0, 20.0);
    track.add(130.0, 12.0, 22.0, 0); // not valid
    track.add(160.0, Absent, 22.0);  // valid but without inclination
    track.add(190.0, 14.0, 24.0);
    for (Station& s : track.stations) {
        for (int id : TrajectoryIds)
            s.values[id] = 1.0;
    }
    track.clearModified();
    track.compute();

    for (int row : {1, 2}) {
        QVERIFY(!track.has(row, SurveyFlag::InTrajectory));
        QVERIFY(track.has(row, SurveyFlag::Modified));
        for (int id : TrajectoryIds)
            QCOMPARE(track.value(row, id), Absent);
    }
    QVERIFY(track.has(3, SurveyFlag::InTrajectory));
}

void TrajectoryTest::onlyChangedStationsAreMarked()
{
    Track track;
    for (int k = 0; k < 6; ++k)
        track.add(1000.0 + 30.0 * k, 20.0 + 2.0 * k, 100.0 + k);
    track.compute();
    for (int row = 0; row < 6; ++row)
        QVERIFY(track.has(row, SurveyFlag::Modified));

    track.clearModified();
    track.compute();
    for (int row = 0; row < 6; ++row)
        QVERIFY(!track.has(row, SurveyFlag::Modified));

    track.stations[3].values[Inc] += 1.0;
    track.compute();
    for (int row = 0; row < 6; ++row)
        QCOMPARE(track.has(row, SurveyFlag::Modified), row >= 3);
}

void TrajectoryTest::interpolateAtMd_data()
{
    QTest::addColumn<double>("md");
    QTest::addColumn<int>("stationRow"); // the station there, or -1 between stations, -2 outside the path
    QTest::newRow("before the first") << 50.0 << -2;
    QTest::newRow("at the first") << 100.0 << 0;
    QTest::newRow("a rounding below the second") << 130.0 - 1e-11 << 1;
    QTest::newRow("between") << 115.0 << -1;
    QTest::newRow("at the second") << 130.0 << 1;
    QTest::newRow("past an interpolated one") << 175.0 << -1;
    QTest::newRow("at the last") << 190.0 << 3;
    QTest::newRow("beyond the last") << 190.5 << -2;
}

void TrajectoryTest::interpolateAtMd()
{
    QFETCH(double, md);
    QFETCH(int, stationRow);
    Track track;
    track.add(100.0, 10.0, 20.0);
    track.add(130.0, 16.0, 35.0);
    track.addInterpolated(160.0);
    track.add(190.0, 25.0, 50.0);
    track.add(200.0, 26.0, 51.0, 0); // not valid: not part of the path
    track.compute();

    const double tvd = track.interpolate(md);
    if (stationRow == -2) {
        QCOMPARE(tvd, Absent);
    } else if (stationRow >= 0) {
        VERIFY_NEAR(tvd, track.value(stationRow, TVD), 1e-9);
    } else {
        // The same answer as a station that the track interpolates there itself.
        Track reference = track;
        reference.addInterpolated(md);
        sortStationsByMd(reference.stations);
        reference.compute();
        const auto at = std::find_if(reference.stations.cbegin(), reference.stations.cend(),
                                     [md](const Station& s) { return s.values[MD] == md; });
        VERIFY_NEAR(tvd, at->values[TVD], 1e-9);
    }
}

// One walk down the track answers each depth as a lookup of its own does,
// across stations, straight and curved arcs, and after a step back up.
void TrajectoryTest::risingDepthsInOneWalk()
{
    Track track;
    track.add(0.0, 0.0, 0.0);
    track.add(400.0, 0.0, 0.0);
    track.add(700.0, 18.0, 40.0);
    track.add(900.0, 18.0, 40.0);
    track.add(1300.0, 55.0, 95.0);
    track.add(1600.0, 89.0, 300.0);
    track.compute();
    MdInterpolator walk(track.refs(), track.well);
    for (double md = -10.0; md < 1650.0; md += 3.7) {
        Station station;
        const double single = track.interpolate(md, &station);
        VERIFY_NEAR(walk.at(md), single, 1e-9);
        if (single != Absent)
            VERIFY_NEAR(single, station.values[TVD], 1e-12);
    }
    VERIFY_NEAR(walk.at(850.0), track.interpolate(850.0), 1e-9);
    VERIFY_NEAR(walk.at(1450.0), track.interpolate(1450.0), 1e-9);
}

// At the MD of each station of the independently computed path, the first and the
// tie-ins among them, the TVD asked is the station's: at the first it was absent, and at
// a tie-in the end of the arc from the station above, never the position given.
void TrajectoryTest::tvdAtAStationsOwnDepthIsItsOwn()
{
    const SurveyPath path = readSurveyPath();
    QCOMPARE(path.rows.size(), 200);
    Track track = Track::of(path);
    track.compute();
    MdInterpolator walk(track.refs(), track.well);
    int tieIns = 0;
    for (const SurveyPathRow& row : path.rows) {
        const double md = row.values[MD];
        const double expected = row.expected[TVD];
        if (!isPresent(expected) || !(row.flags & Valid))
            continue;
        tieIns += (row.flags & SurveyFlag::TieIn) ? 1 : 0;
        VERIFY_NEAR(track.interpolate(md), expected, 1e-6);
        VERIFY_NEAR(walk.at(md), expected, 1e-6);
    }
    QVERIFY2(tieIns >= 2, qPrintable(QString::number(tieIns)));
    QVERIFY(path.rows.front().flags & SurveyFlag::TieIn);
}

// A tie-in given 500 m at MD 200 below a station at 100: at 200 exactly it is 500 (it
// was 195.98, the arc's end from above), and the path goes on from it on both sides of
// a rounding; the whole interpolated station there is the tie-in's own.
void TrajectoryTest::tieInAtItsOwnDepth()
{
    Track track;
    track.well.sectionDirection = qDegreesToRadians(30.0);
    track.add(0.0, 0.0, 0.0);
    track.add(100.0, 10.0, 30.0);
    Station& tieIn = track.add(200.0, 12.0, 30.0, Valid | SurveyFlag::TieIn);
    tieIn.values[TVD] = 500.0;
    tieIn.values[North] = 20.0;
    tieIn.values[East] = 10.0;
    track.add(300.0, 14.0, 30.0);
    track.compute();

    QCOMPARE(track.interpolate(0.0), 0.0);
    QCOMPARE(track.interpolate(200.0), 500.0);
    VERIFY_NEAR(track.interpolate(200.0 - 1e-11), 500.0, 1e-9);
    VERIFY_NEAR(track.interpolate(200.1), 500.0 + 0.1 * std::cos(qDegreesToRadians(12.0)), 1e-3);
    QVERIFY(track.interpolate(199.9) < 200.0); // on the arc from the station above
    Station out;
    QCOMPARE(track.interpolate(200.0, &out), 500.0);
    QCOMPARE(out.flags, std::uint32_t(Valid | SurveyFlag::Interpolated));
    for (int id : {MD, TVD, North, East, DLS, VSect})
        VERIFY_NEAR(out.values[id], track.value(2, id), 1e-12);
    VERIFY_NEAR(out.values[Inc], 12.0, 1e-12);
    VERIFY_NEAR(out.values[AZwrk], 30.0, 1e-12);

    // A station stored at the tie-in's depth before it: the path goes on from the tie-in.
    Track twice = track;
    const Station above = twice.stations[1];
    twice.stations.insert(2, above);
    twice.stations[2].values[MD] = 200.0;
    twice.stations[2].flags = Valid;
    twice.compute();
    QCOMPARE(twice.interpolate(200.0), 500.0);
}

void TrajectoryTest::interpolateAtMdFillsStation()
{
    Track track;
    track.well.azimuthCorrection = -4.0;
    track.well.sectionDirection = qDegreesToRadians(45.0);
    track.add(100.0, 10.0, 2.0);
    track.add(130.0, 16.0, 358.0);
    track.compute();

    Station out;
    out.values[Gt] = 1.0;
    out.brId = 3;
    QCOMPARE(track.interpolate(130.0, &out), track.value(1, TVD));

    QCOMPARE(out.flags, std::uint32_t(Valid | SurveyFlag::Interpolated));
    QCOMPARE(out.values[MD], 130.0);
    for (int id : {Inc, AZwrk, North, East, VSect})
        VERIFY_NEAR(out.values[id], track.value(1, id), 1e-9);
    VERIFY_NEAR(out.values[AZabs], 358.0, 1e-9);
    QCOMPARE(out.values[AZraw], out.values[AZabs]);
    VERIFY_NEAR(out.values[DLS], track.value(1, DLS), 1e-9);
    QCOMPARE(out.values[Gt], 1.0); // left as the caller set it
    QCOMPARE(out.brId, 3);

    Station outside;
    QCOMPARE(track.interpolate(90.0, &outside), Absent);
    QCOMPARE(outside.values[MD], 90.0);
    QCOMPARE(Track().interpolate(100.0), Absent);

    // A track never computed has no position to start from.
    Track raw;
    raw.add(100.0, 10.0, 2.0).values[AZwrk] = 2.0;
    raw.add(130.0, 16.0, 358.0).values[AZwrk] = 358.0;
    QCOMPARE(raw.interpolate(115.0), Absent);
}

void TrajectoryTest::interpolationDepths_data()
{
    QTest::addColumn<QList<double>>("mds");
    QTest::addColumn<double>("step");
    QTest::addColumn<QList<double>>("depths");
    QTest::newRow("beside an existing station") << QList<double> {100, 130, 145} << 10.0
                                                << QList<double> {110, 120, 130, 140};
    QTest::newRow("on the grid already") << QList<double> {100, 110} << 10.0 << QList<double> {};
    QTest::newRow("from 103") << QList<double> {103, 135} << 10.0 << QList<double> {110, 120, 130};
    QTest::newRow("from 106") << QList<double> {106, 135} << 10.0 << QList<double> {120, 130};
    QTest::newRow("absent depths skipped") << QList<double> {Absent, 100, Absent, 125} << 10.0
                                           << QList<double> {110, 120};
    QTest::newRow("zero step") << QList<double> {100, 200} << 0.0 << QList<double> {};
    QTest::newRow("negative step") << QList<double> {100, 200} << -10.0 << QList<double> {};
    // At 3000 m a step of 1e-13 no longer moves the depth: the grid would never end.
    QTest::newRow("step finer than the depths") << QList<double> {3000, 4000} << 1e-13 << QList<double> {};
    QTest::newRow("not a number") << QList<double> {100, 200} << std::nan("") << QList<double> {};
    // More depths than one request makes: none, not millions (a micrometre would ask for 24 GB).
    QTest::newRow("a micrometre over 3 km") << QList<double> {0, 3000} << 1e-6 << QList<double> {};
    QTest::newRow("a millimetre over 3 km") << QList<double> {0, 3000} << 1e-3 << QList<double> {};
    QTest::newRow("a last MD of 3e9 m") << QList<double> {0, 100, 3e9} << 10.0 << QList<double> {};
    QTest::newRow("an infinite last MD") << QList<double> {0, 100, qInf()} << 10.0 << QList<double> {};
}

void TrajectoryTest::interpolationDepthCount_data()
{
    QTest::addColumn<QList<double>>("mds");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("count");
    QTest::newRow("beside an existing station") << QList<double> {100, 130, 145} << 10.0 << 4.0;
    QTest::newRow("from 103") << QList<double> {103, 135} << 10.0 << 3.0;
    QTest::newRow("on the grid already") << QList<double> {100, 110} << 10.0 << 0.0;
    QTest::newRow("deepest not last") << QList<double> {100, 150, 120} << 10.0 << 4.0;
    QTest::newRow("a micrometre over 3 km") << QList<double> {0, 3000} << 1e-6 << 3e9;
    QTest::newRow("a last MD of 3e9 m") << QList<double> {0, 100, 3e9} << 10.0 << 299999999.0;
    QTest::newRow("extremes of both signs") << QList<double> {-1.7e308, 1.7e308} << 1e-300 << qInf();
    // The first grid depth itself overflowed a double here, and the count came out 0.
    QTest::newRow("1e-320 from 100") << QList<double> {100, 200} << 1e-320 << qInf();
    QTest::newRow("a count beyond the doubles") << QList<double> {0, 200} << 1e-320 << qInf();
    QTest::newRow("zero step") << QList<double> {100, 200} << 0.0 << 0.0;
    QTest::newRow("no station") << QList<double> {Absent} << 10.0 << 0.0;
}

void TrajectoryTest::interpolationDepthCount()
{
    QFETCH(QList<double>, mds);
    QFETCH(double, step);
    QFETCH(double, count);
    QCOMPARE(double(::interpolationDepthCount(mds, step)), count);
}

void TrajectoryTest::interpolationDepths()
{
    QFETCH(QList<double>, mds);
    QFETCH(double, step);
    QFETCH(QList<double>, depths);
    const std::vector<double> result = ::interpolationDepths(mds, step);
    QCOMPARE(QList<double>(result.begin(), result.end()), depths);
}

void TrajectoryTest::stationOrder_data()
{
    QTest::addColumn<QList<double>>("mds");
    QTest::addColumn<QList<qint32>>("ids");
    QTest::addColumn<QList<qint64>>("times");
    QTest::addColumn<QList<int>>("order");
    const QList<qint32> stored {1, 2, 3, 4};
    QTest::newRow("by depth") << QList<double> {300, 100, 200} << stored << QList<qint64> {1, 2, 3}
                              << QList<int> {1, 2, 0};
    // As the file gives them, whatever order they stood in.
    QTest::newRow("equal depths by id") << QList<double> {200, 100, 200} << QList<qint32> {7, 2, 5}
                                        << QList<qint64> {1, 2, 3} << QList<int> {1, 2, 0};
    // Not stored yet: after the stored ones, in the order they stand, as the save numbers them.
    QTest::newRow("equal depths not stored yet") << QList<double> {200, 200, 200, 200} << QList<qint32> {-1, 9, -1, 4}
                                                 << QList<qint64> {1, 2, 3, 4} << QList<int> {3, 1, 0, 2};
    // Without depth: behind the last station measured earlier; none earlier: in front.
    QTest::newRow("placed by time") << QList<double> {200, Absent, 100, Absent} << stored
                                    << QList<qint64> {5, 3, 1, 0} << QList<int> {3, 2, 1, 0};
    QTest::newRow("latest goes last") << QList<double> {Absent, 100, 200} << stored << QList<qint64> {9, 1, 2}
                                      << QList<int> {1, 2, 0};
    QTest::newRow("zero and negative depths stay") << QList<double> {0, -5, Absent, 10} << stored
                                                   << QList<qint64> {1, 1, 5, 2} << QList<int> {1, 0, 3, 2};
    // Taken by id, each goes in turn behind the last station measured earlier: the later id ends first.
    QTest::newRow("without depth at one time") << QList<double> {Absent, 100, Absent} << QList<qint32> {8, 1, 3}
                                               << QList<qint64> {5, 1, 5} << QList<int> {1, 0, 2};
}

void TrajectoryTest::stationOrder()
{
    QFETCH(QList<double>, mds);
    QFETCH(QList<qint32>, ids);
    QFETCH(QList<qint64>, times);
    QFETCH(QList<int>, order);
    const std::vector<int> result = stationOrderByMd(mds, ids.first(mds.size()), times);
    QCOMPARE(QList<int>(result.begin(), result.end()), order);
}

void TrajectoryTest::sortsTrackStations()
{
    const QDateTime start(QDate(2026, 3, 1), QTime(8, 0));
    Track track;
    track.add(200.0).time = start.addSecs(60);
    track.add(Absent).time = start.addSecs(90);
    track.add(100.0).time = start;
    track.add(Absent); // no time: earlier than any, stays in front
    track.stations[1].brId = 42;

    sortStationsByMd(track.stations);

    QCOMPARE(track.value(0, MD), Absent);
    QVERIFY(!track.stations[0].time.isValid());
    QCOMPARE(track.value(1, MD), 100.0);
    QCOMPARE(track.value(2, MD), 200.0);
    QCOMPARE(track.stations[3].brId, 42);
}

void TrajectoryTest::endToEndPath()
{
    const SurveyPath path = readSurveyPath();
    QCOMPARE(path.rows.size(), 200);
    Track track = Track::of(path);

    track.compute();

    for (int k = 0; k < path.rows.size(); ++k) {
        QVERIFY2((track.stations[k].flags & SurveyFlag::QualityMask) == 0, qPrintable(QString::number(k)));
        const QString mismatch = pathMismatch(path.rows[k], track.stations[k].values);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }
}

VELMORA_TEST_GUILESS_MAIN(TrajectoryTest)
#include "tst_trajectory.moc"
