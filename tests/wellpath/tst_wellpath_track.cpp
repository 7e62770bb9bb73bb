/*
 * Qt tests for survey stations and for the survey track that holds, computes, stores and reads
 * them back. Most slots open a TempProject and get a track from the survey registry or from
 * trackOf. They change the track, then check its in-memory stations in one of two ways: against
 * direct SQL reads of the mwd table, or against the same track read again after the database file
 * is reopened. The helpers in the anonymous namespace build probe stations, read a stored comment,
 * compare two stations field by field, and read the process's peak memory. Each data-driven slot
 * reads its cases by column name from the matching _data table.
 */
#include "project/MwdDatabase.h"
#include "project/MwdDatabaseTrack.h"
#include "project/MwdWell.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/SurveySensorModel.h"
#include "tests/support/TestMain.h"
#include "tests/wellpath/SurveyPathFile.h"
#include "tests/wellpath/WellpathFixture.h"
#include "wellpath/SurveyStation.h"
#include "wellpath/wpSurveyTrack.h"

#include <QDataStream>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

#include <sys/resource.h>

using namespace SurveyParam;
using testsupport::committedValue;
using testsupport::sqlExec;
using testsupport::sqlValue;
using testsupport::TempProject;
using testsupport::directional;
using testsupport::setWell;
using testsupport::trackOf;

namespace {

// The marker for an absent value, which the tests expect wherever a value is missing or refused.
constexpr double Absent = MwdNullValue;
constexpr std::uint32_t Valid = SurveyFlag::Valid;
// Flags for a station computed from sensor readings: valid, from sensors, with its sensor type
// bits set.
constexpr std::uint32_t FromProbe = SurveyFlag::Valid | SurveyFlag::FromSensors | SurveyFlag::SensorUvk;
// Earth field used for probe readings: total field first, then dip; qualityVerdictSurvivesDeletion
// passes the same two numbers to setWell as .total and .dip.
constexpr testsupport::EarthField NorthernField {50000.0, 70.0};

// Builds a station at the given MD whose raw sensor values are written for the orientation under
// NorthernField; only the sensor-type bits of flags choose how the readings are laid out.
SurveyStation probeStation(double md, testsupport::ProbeOrientation orientation, std::uint32_t flags = FromProbe)
{
    SurveyStation station;
    station.flags = flags;
    station.values[MD] = md;
    testsupport::writeProbeReadings(station.values, orientation, NorthernField, flags & SurveyFlag::SensorTypeMask);
    return station;
}

// Five stations 100 m apart whose inclination builds by 10 degrees a station, from 0 at 100 m to
// 40 at 500 m, holding azimuth 90 after the first.
QList<SurveyStation> buildingTrack()
{
    return {directional(100, 0, 0), directional(200, 10, 90), directional(300, 20, 90), directional(400, 30, 90),
            directional(500, 40, 90)};
}

// Reads the comment column straight from the file, so a caller can tell whether the track rewrote
// that row.
QString storedComment(int stationId)
{
    return sqlValue(QStringLiteral("SELECT mwdCmt FROM mwd WHERE mwdId=%1").arg(stationId)).toString();
}

// What tells two stations apart, empty when they are the same.
QString stationDifference(const SurveyStation& a, const SurveyStation& b)
{
    // Record fields are checked first and reported with both flag words in hex. The values are
    // then compared exactly, so they must match to the last bit. Printing with 17 significant
    // digits makes even a one-ulp difference visible in the message.
    if (a.id != b.id || a.brId != b.brId || a.flags != b.flags || a.time != b.time || a.comment != b.comment)
        return QStringLiteral("station %1 against %2: record fields differ (flags %3, %4)")
            .arg(a.id)
            .arg(b.id)
            .arg(a.flags, 0, 16)
            .arg(b.flags, 0, 16);
    // Stops at the first differing value, so the message names one id only.
    for (int id = 0; id < StationValueCount; ++id) {
        if (a.values[id] != b.values[id])
            return QStringLiteral("station %1 id %2: %3 against %4").arg(a.id).arg(id).arg(a.values[id], 0, 'g', 17).arg(b.values[id], 0, 'g', 17);
    }
    // An empty string means the two stations are equal, which callers assert with isEmpty.
    return {};
}

// The largest resident size the process has had so far, in kB.
long peakResidentKb()
{
    // ru_maxrss is a high-water mark and never falls, so the difference of two readings shows how
    // far a call pushed the peak, not its current use.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// True when no value is NaN or infinite; used to check that odd input never leaks into a station's
// values.
bool allNumbers(const SurveyStation& station)
{
    return std::all_of(station.values.begin(), station.values.end(), [](double v) { return std::isfinite(v); });
}

} // namespace

// The station record and the survey track's holding, reading and saving of stations.
class TestWellpathTrack : public QObject {
    Q_OBJECT
private slots:
    void newStation()
    {
        // A fresh station carries nothing: no flags, no time, no comment, no database or run id,
        // and every value absent.
        const SurveyStation station;
        QCOMPARE(station.flags, 0u);
        QVERIFY(station.time.isNull());
        QVERIFY(station.comment.isEmpty());
        QCOMPARE(station.id, -1);
        QCOMPARE(station.brId, -1);
        QVERIFY(std::all_of(station.values.begin(), station.values.end(), [](double v) { return v == MwdNullValue; }));
    }

    // setFlags takes the bits to set and then the bits to clear, and returns the resulting flags.
    // It adds Modified only when the flags actually change.
    void setFlagsMarksRealChanges()
    {
        SurveyStation station;
        station.flags = SurveyFlag::Valid;
        // Valid is already set, so setting it again changes nothing and Modified stays off.
        QCOMPARE(station.setFlags(SurveyFlag::Valid, 0), uint32_t(SurveyFlag::Valid));
        // Clearing Valid is a real change: Valid goes and Modified comes, leaving Modified alone.
        QCOMPARE(station.setFlags(0, SurveyFlag::Valid), uint32_t(SurveyFlag::Modified));
        // Only the sensor-type field is taken: 0x1300 is stored as 0x300, and the bit above the
        // field is dropped.
        station.setSensorType(0x1300);
        QCOMPARE(station.sensorType(), 0x300u);
        // A new type replaces the old one, and the Modified mark from before stays beside it.
        station.setSensorType(0x100);
        QCOMPARE(station.flags, uint32_t(SurveyFlag::Modified) | 0x100u);
    }

    // Validity needs both the Valid flag and an MD; every row gives inclination and azimuth as 0,
    // so only these two decide.
    void isValid_data()
    {
        QTest::addColumn<uint>("flags");
        QTest::addColumn<double>("md");
        QTest::addColumn<bool>("valid");
        QTest::newRow("complete") << uint(SurveyFlag::Valid) << 100.0 << true;
        QTest::newRow("not marked valid") << 0u << 100.0 << false;
        QTest::newRow("no depth") << uint(SurveyFlag::Valid) << MwdNullValue << false;
    }
    void isValid()
    {
        QFETCH(uint, flags);
        QFETCH(double, md);
        QFETCH(bool, valid);
        SurveyStation station;
        station.flags = flags;
        station.values[SurveyParam::MD] = md;
        station.values[SurveyParam::Inc] = 0;
        station.values[SurveyParam::AZwrk] = 0;
        QCOMPARE(station.isValid(), valid);
    }

    // The station collecting decoded words is found again after the track sorted and
    // stored it; a new one takes over the mark, which the file never keeps.
    void collectingStationIsFoundWhereverItStands()
    {
        TempProject project;
        // The current run's id, which a newly begun station must carry.
        const int run = MwdBitruns::instance()->current()->id();
        wpSurveyTrack* track = MwdSurveys::instance()->systemTrack(MwdSurveys::Decoded);
        QVERIFY(track);
        QVERIFY(!track->collectingStation());
        // The begun station lives inside the track and has no database id until the track stores
        // it.
        SurveyStation& begun = track->beginCollecting();
        QCOMPARE(begun.brId, run);
        QCOMPARE(begun.id, -1);
        begun.values[SurveyParam::MD] = 300;
        SurveyStation shallower;
        shallower.values[SurveyParam::MD] = 100;
        // The shallower station sorts above the collecting one, so the collecting station moves to
        // row 1 and must still be found.
        QVERIFY(track->appendStations({shallower}));

        SurveyStation* collecting = track->collectingStation();
        QVERIFY(collecting);
        QCOMPARE(collecting->value(SurveyParam::MD), 300.0);
        QCOMPARE(track->rowOfId(collecting->id), 1);
        const int stored = collecting->id;
        // committedValue reads the file by its path, so the count of 2 shows that both stations
        // were written and committed, the collecting one included.
        QCOMPARE(committedValue(project.filePath(), "SELECT count(*) FROM mwd").toInt(), 2);
        // The stored flags lack the Collecting bit: the mark lives only in memory.
        QCOMPARE(sqlValue(QStringLiteral("SELECT mwdFlags FROM mwd WHERE mwdId=%1").arg(stored)).toUInt()
                     & SurveyFlag::Collecting,
                 0u);

        // Beginning again starts a new unsaved station and moves the mark to it, so exactly one
        // station carries Collecting.
        track->beginCollecting();
        QCOMPARE(track->collectingStation()->id, -1);
        QCOMPARE(std::count_if(track->stations().begin(), track->stations().end(),
                               [](const SurveyStation& s) { return s.flags & SurveyFlag::Collecting; }),
                 1);
        // An id the track does not hold gives row -1.
        QCOMPARE(track->rowOfId(4711), -1);
    }

    // appendCopy drops the database id and gives a station without a run (-1) the current run. A
    // station that already names another run keeps it.
    void copiesAreNewStationsOfTheCurrentRun()
    {
        TempProject project;
        const int run = MwdBitruns::instance()->current()->id();
        wpSurveyTrack* track = MwdSurveys::instance()->systemTrack(MwdSurveys::Plan);
        SurveyStation stored;
        stored.id = 55;
        stored.values[SurveyParam::MD] = 100;
        track->appendCopy(stored);
        // A second run is inserted so that a copy can name a run other than the current one.
        const int otherRun = MwdDatabase::instance()->insertBitrun(*MwdBitruns::instance()->defaultItem());
        QVERIFY(otherRun > 0 && otherRun != run);
        stored.brId = otherRun;
        track->appendCopy(stored);
        QCOMPARE(track->stations().at(0).id, -1);
        QCOMPARE(track->stations().at(0).brId, run);
        QCOMPARE(track->stations().at(1).brId, otherRun);
        // recalculate stores the new stations, and only then do they get positive ids.
        QVERIFY(track->recalculate());
        QVERIFY(track->stations().at(0).id > 0);
    }

    void tracksReadTheirStations()
    {
        TempProject project;
        wpSurveyTrack* report = MwdSurveys::instance()->systemTrack(MwdSurveys::Report);
        const int trackId = report->trackId();
        // Two stations at 100 and 200 m, so the reread track must hold both in MD order.
        for (double md : {100.0, 200.0}) {
            SurveyStation station;
            station.values[SurveyParam::MD] = md;
            report->appendCopy(station);
        }
        QVERIFY(report->save());
        QVERIFY(report->rename(QStringLiteral("Client report")));
        // Clearing the registry drops the loaded tracks, so track(trackId) has to read the name
        // and stations from the file.
        MwdSurveys::instance()->clear();
        wpSurveyTrack* again = MwdSurveys::instance()->track(trackId);
        QVERIFY(again != nullptr);
        QCOMPARE(again->name(), QStringLiteral("Client report"));
        QCOMPARE(again->count(), 2);
        QCOMPARE(again->stations().at(1).values[SurveyParam::MD], 200.0);
    }

    // A track built without a database still hands out stations and reports success on save and
    // rename, but writes no row.
    void trackWithoutDatabaseKeepsStationsInMemory()
    {
        TempProject project;
        // The track is built by hand with a null database, outside the registry.
        wpSurveyTrack track(nullptr, MwdWell::instance(), {-1, 100, QStringLiteral("Loose")}, {}, nullptr);
        QCOMPARE(track.beginCollecting().id, -1);
        QVERIFY(track.save());
        QVERIFY(track.rename(QStringLiteral("Still loose")));
        QCOMPARE(sqlValue("SELECT count(*) FROM mwd").toInt(), 0);
    }

    // Only the sensor-type bits pick the name, and a type value with no name of its own reads as
    // Unknown.
    void sensorTypeName_data()
    {
        QTest::addColumn<uint>("flags");
        QTest::addColumn<QString>("name");
        QTest::newRow("unknown") << 0u << QStringLiteral("Unknown");
        QTest::newRow("YST-48R") << 0x100u << QStringLiteral("YST-48R");
        QTest::newRow("maker's own") << 0x200u << QStringLiteral("UVK");
        QTest::newRow("type without a name") << 0x300u << QStringLiteral("Unknown");
        // Valid, Decoded and Modified bits beside the type do not change the name.
        QTest::newRow("other bits ignored") << uint(Valid | SurveyFlag::Decoded | 0x100u | SurveyFlag::Modified) << QStringLiteral("YST-48R");
    }
    void sensorTypeName()
    {
        QFETCH(uint, flags);
        QFETCH(QString, name);
        QCOMPARE(::sensorTypeName(flags), name);
        // The list of sensor types has three entries, the unknown one included.
        QCOMPARE(surveySensorTypes().size(), 3);
    }

    void streamFormRoundTrip()
    {
        // A tie-in station with a quality flag, so that flag bits beyond Valid must survive the
        // stream.
        SurveyStation station = directional(1234.5, 12.25, 301.0, Valid | SurveyFlag::TieIn | SurveyFlag::DipOutOfRange);
        station.flags |= 0x80000000u; // every one of the 32 bits travels
        station.id = 77;
        station.brId = 3;
        station.time = QDateTime(QDate(2026, 5, 4), QTime(3, 2, 1, 500));
        station.comment = QStringLiteral("pasted Überbohrung");
        station.values[VSect] = -0.5;
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // Two copies back to back show that each read takes exactly its own bytes and leaves
            // the next copy intact.
            out << station << station;
        }
        QDataStream in(bytes);
        SurveyStation first;
        SurveyStation second;
        // The ids are preset to 5 so that the reset to -1 is seen to come from the read.
        first.id = second.id = 5;
        in >> first >> second;
        QCOMPARE(in.status(), QDataStream::Ok);
        station.id = -1; // a pasted station is a new one
        QVERIFY2(stationDifference(first, station).isEmpty(), qPrintable(stationDifference(first, station)));
        QVERIFY2(stationDifference(second, station).isEmpty(), qPrintable(stationDifference(second, station)));

        // A cut-off copy is reported by the stream, not read past.
        QDataStream cut(bytes.left(bytes.size() / 2 - 8));
        SurveyStation partial;
        cut >> partial >> partial;
        // The stream keeps the ReadPastEnd status through the second read.
        QCOMPARE(cut.status(), QDataStream::ReadPastEnd);
    }

    void pathIsStoredAndReadBack()
    {
        // The 200-station path computed independently by data/make_survey_path.py.
        TempProject project;
        // The path read from the data file holds 200 rows of expected values.
        const SurveyPath path = readSurveyPath();
        QCOMPARE(path.rows.size(), 200);
        // The well's total field, dip, azimuth correction and section direction come from the same
        // file, so the computed values can match the reference rows.
        QVERIFY(setWell(project, path.totalField, path.dip, path.azimuthCorrection, path.sectionDirection));
        wpSurveyTrack* track = trackOf(surveyPathStations(path));
        QVERIFY(track);
        const int trackId = track->trackId();
        for (int k = 0; k < path.rows.size(); ++k) {
            const SurveyStation& station = track->stations().at(k);
            // None of the 200 stations may carry a quality verdict or be left marked Modified once
            // stored.
            QCOMPARE(station.flags & (SurveyFlag::QualityMask | SurveyFlag::Modified), 0u);
            QVERIFY(station.id > 0);
            // pathMismatch compares one reference row against the computed values and returns
            // empty when they agree.
            const QString mismatch = pathMismatch(path.rows[k], station.values);
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        }
        QCOMPARE(committedValue(project.filePath(), QStringLiteral("SELECT count(*) FROM mwd WHERE trackId=%1").arg(trackId)).toInt(), 200);

        const QList<SurveyStation> computed = track->stations();
        // Opening the file again reloads the tracks, so readBack is built only from what was
        // stored.
        QVERIFY(MwdDatabase::instance()->open(project.filePath()));
        wpSurveyTrack* readBack = MwdSurveys::instance()->track(trackId);
        QVERIFY(readBack);
        QCOMPARE(readBack->count(), computed.size());
        for (int k = 0; k < computed.size(); ++k) {
            // Stored and reread stations must agree bit for bit, computed values included.
            const QString difference = stationDifference(readBack->stations().at(k), computed[k]);
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        }
    }

    // Two stations brought to one MD stand by id, as the reopened track has
    // them: the path below them is the same before and after the file is
    // opened again (the step on starts from the second of them).
    void stationsAtOneDepthStandAsTheReopenedTrack_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("an MD shift") << QStringLiteral("shift");
        QTest::newRow("an edit") << QStringLiteral("edit");
    }
    void stationsAtOneDepthStandAsTheReopenedTrack()
    {
        QFETCH(QString, change);
        TempProject project;
        // Three stations at 1000, 1200 and 1500 m, stored before the fourth, so they hold the
        // lower ids.
        wpSurveyTrack* track = trackOf({directional(1000, 10, 90), directional(1200, 20, 120), directional(1500, 30, 150)});
        QVERIFY(track);
        const int trackId = track->trackId();
        // Entered later above them: the highest id, first in the track.
        QVERIFY(track->appendStations({directional(900, 40, 200)}));
        // At 900 m the newest station sorts first by MD.
        QCOMPARE(track->stations().at(0).value(MD), 900.0);
        if (change == "shift") {
            // Moving row 0 by 100 m puts it at 1000 m, beside the older station there.
            track->shiftMd({0}, 100.0);
        } else {
            SurveyStation edited = track->stations().at(0);
            edited.values[MD] = 1000.0;
            // The edit reaches the same 1000 m by setting MD instead of shifting it.
            track->editStation(edited);
        }
        // At one MD the older, lower id stands first, so the moved station is row 1, as it is in
        // the reopened track.
        QCOMPARE(track->stations().at(1).value(MD), 1000.0);
        const QList<SurveyStation> live = track->stations();

        QVERIFY(MwdDatabase::instance()->open(project.filePath()));
        wpSurveyTrack* reopened = MwdSurveys::instance()->track(trackId);
        QVERIFY(reopened);
        QCOMPARE(reopened->count(), live.size());
        for (int k = 0; k < live.size(); ++k) {
            const QString difference = stationDifference(reopened->stations().at(k), live[k]);
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        }
    }

    // Each case names the rows the track must write again. An inclination edit at row 2 also
    // rewrites rows 3 and 4, whose path follows from it. The shift names row 9, which does not
    // exist, so only rows 3 and 4 move. The single interpolated station at 450 m lands at row 4,
    // and 500 m, now row 5, keeps its stored path.
    void onlyChangedStationsAreWritten_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QList<int>>("writtenRows");
        QTest::newRow("recalculate unchanged") << QStringLiteral("recalculate") << QList<int> {};
        QTest::newRow("comment of the last") << QStringLiteral("comment") << QList<int> {4};
        QTest::newRow("inclination in the middle") << QStringLiteral("inclination") << QList<int> {2, 3, 4};
        QTest::newRow("append beyond the end") << QStringLiteral("append") << QList<int> {5};
        QTest::newRow("shift the last two") << QStringLiteral("shift") << QList<int> {3, 4};
        QTest::newRow("interpolate one") << QStringLiteral("interpolate") << QList<int> {4};
    }
    void onlyChangedStationsAreWritten()
    {
        QFETCH(QString, change);
        QFETCH(QList<int>, writtenRows);
        TempProject project;
        wpSurveyTrack* track = trackOf(buildingTrack());
        QVERIFY(track);
        // Marks every stored row; a row written again loses the mark.
        QVERIFY(sqlExec(QStringLiteral("UPDATE mwd SET mwdCmt='as stored'")));
        // Counts dataChanged so that each change is seen to report exactly once.
        QSignalSpy changed(track, &wpSurveyTrack::dataChanged);

        if (change == "recalculate") {
            // Recalculating an unchanged track must write nothing, yet it still signals once.
            QVERIFY(track->recalculate());
        } else if (change == "comment" || change == "inclination") {
            SurveyStation edited = track->stations().at(change == "comment" ? 4 : 2);
            edited.comment = QStringLiteral("edited");
            if (change == "inclination")
                edited.values[Inc] = 25.0;
            track->editStation(edited);
        } else if (change == "append") {
            // The station at 600 m lies beyond the last one, so it becomes row 5 and leaves rows 0
            // to 4 as stored.
            const int id = track->appendStation(directional(600, 40, 90));
            QVERIFY(id > 0);
            QCOMPARE(track->rowOfId(id), 5);
        } else if (change == "shift") {
            track->shiftMd({3, 4, 9}, 5.0);
            // Row 4 moved from 500 to 505 m; row 9 was passed over without error.
            QCOMPARE(track->stations().at(4).value(MD), 505.0);
        } else {
            // true adds one station at the given MD; here that is 450 m between rows 3 and 4.
            track->addInterpolatedStations(450, true);
        }

        QCOMPARE(changed.count(), 1);
        QList<int> written;
        for (int row = 0; row < track->count(); ++row) {
            // After saving, no station may still be marked Modified.
            QCOMPARE(track->stations().at(row).flags & SurveyFlag::Modified, 0u);
            // A row whose comment is no longer "as stored" was written again by the track.
            if (storedComment(track->stations().at(row).id) != QLatin1String("as stored"))
                written.append(row);
        }
        QCOMPARE(written, writtenRows);
    }

    void tieInResetsRunningPosition()
    {
        TempProject project;
        // The last two stations share inclination 10 and azimuth 90, so the step between them is a
        // straight line.
        wpSurveyTrack* track = trackOf({directional(100, 0, 0), directional(200, 10, 90), directional(300, 10, 90)});
        QVERIFY(track);
        const int trackId = track->trackId();
        SurveyStation tieIn = track->stations().at(1);
        QVERIFY(tieIn.values[TVD] < 200.0); // placed from the first station until it becomes a tie-in
        tieIn.flags |= SurveyFlag::TieIn;
        tieIn.values[TVD] = 1000.0;
        tieIn.values[North] = 50.0;
        tieIn.values[East] = -20.0;
        // The edit makes row 1 a tie-in whose TVD, North and East are taken as given, so the path
        // below starts from them.
        track->editStation(tieIn);

        // The second pass checks the same values after the file is reopened.
        for (int pass = 0; pass < 2; ++pass) {
            const SurveyStation& given = track->stations().at(1);
            QCOMPARE(given.value(TVD), 1000.0);
            QCOMPARE(given.value(North), 50.0);
            QCOMPARE(given.value(East), -20.0);
            const SurveyStation& next = track->stations().at(2);
            // Equal inclination and azimuth at both ends give a dogleg of 0.
            QCOMPARE(next.value(DLS), 0.0);
            // Straight 100 m at 10 degrees: TVD is 1000 + 100 cos 10, about 1098.48.
            QVERIFY(std::fabs(next.value(TVD) - (1000.0 + 100.0 * std::cos(qDegreesToRadians(10.0)))) < 1e-9);
            // Azimuth 90 points east, so East grows by 100 sin 10, about 17.36, from -20 to about
            // -2.64, while North stays at 50.
            QVERIFY(std::fabs(next.value(East) - (-20.0 + 100.0 * std::sin(qDegreesToRadians(10.0)))) < 1e-9);
            QVERIFY(std::fabs(next.value(North) - 50.0) < 1e-9);
            // The same after the file was opened again.
            QVERIFY(MwdDatabase::instance()->open(project.filePath()));
            track = MwdSurveys::instance()->track(trackId);
            QVERIFY(track);
        }
    }

    void editingDecodedStationKeepsItsReadings()
    {
        TempProject project;
        const uint32_t decoded = FromProbe | SurveyFlag::Decoded;
        // A decoded probe station at 1000 m whose raw azimuth is 120, so a change in raw azimuth
        // can be seen later.
        SurveyStation original = probeStation(1000, {30.0, 120.0, 45.0}, decoded);
        original.time = QDateTime(QDate(2026, 2, 2), QTime(2, 2));
        original.comment = QStringLiteral("from the pulses");
        wpSurveyTrack* track = trackOf({original});
        QVERIFY(track);
        const SurveyStation before = track->stations().first();
        QVERIFY(std::fabs(before.value(AZraw) - 120.0) < 1e-9);

        SurveyStation edited = before;
        // The edit tries to change flags, time, run, comment, MD, a sensor reading and inclination
        // together.
        edited.flags = Valid | SurveyFlag::SensorYst48R;
        edited.time = edited.time.addDays(1);
        edited.brId = before.brId + 1;
        edited.comment = QStringLiteral("depth corrected");
        edited.values[MD] = 1004.0;
        edited.values[Gx] = 0.9;
        edited.values[Inc] = 5.0;
        track->editStation(edited);
        // An edit naming an id the track does not hold (4711) must leave every station as it was.
        SurveyStation unknown = edited;
        unknown.id = 4711;
        track->editStation(unknown);

        const SurveyStation& after = track->stations().first();
        // Only MD, comment and sensor type are taken from the edit.
        QCOMPARE(after.value(MD), 1004.0);
        QCOMPARE(after.comment, QStringLiteral("depth corrected"));
        QCOMPARE(after.sensorType(), uint32_t(SurveyFlag::SensorYst48R));
        // Apart from the sensor type, the stored flags stay those of the decoded station.
        QCOMPARE(after.flags & SurveyFlag::StoredMask & ~SurveyFlag::SensorTypeMask,
                 uint32_t(decoded & SurveyFlag::StoredMask & ~SurveyFlag::SensorTypeMask));
        QCOMPARE(after.time, before.time);
        QCOMPARE(after.brId, before.brId);
        // The sensor readings and the inclination computed from them keep their decoded values.
        QCOMPARE(after.value(Gx), before.value(Gx));
        QCOMPARE(after.value(Inc), before.value(Inc));
        // The readings are computed again in the axes of the new sensor type.
        QVERIFY(std::fabs(after.value(AZraw) - before.value(AZraw)) > 1.0);
        // The file holds the new MD and the raw azimuth recomputed for the new sensor type.
        QCOMPARE(sqlValue(QStringLiteral("SELECT mwdMD FROM mwd WHERE mwdId=%1").arg(after.id)).toDouble(), 1004.0);
        QCOMPARE(sqlValue(QStringLiteral("SELECT mwdAZraw FROM mwd WHERE mwdId=%1").arg(after.id)).toDouble(), after.value(AZraw));
    }

    void deleteRows_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QList<double>>("remainingMds");
        // Row 0 is the decoded station and survives deletion, so "only decoded" leaves all four
        // stations.
        QTest::newRow("only decoded") << QList<int> {0} << QList<double> {100, 200, 300, 400};
        QTest::newRow("decoded and plain") << QList<int> {0, 2} << QList<double> {100, 200, 400};
        // Rows -1 and 17 are ignored and row 4 lies beyond the four stations, so only row 3, the
        // 400 m station, goes.
        QTest::newRow("rows beyond the track") << QList<int> {-1, 3, 4, 17} << QList<double> {100, 200, 300};
    }
    void deleteRows()
    {
        QFETCH(QList<int>, rows);
        QFETCH(QList<double>, remainingMds);
        TempProject project;
        wpSurveyTrack* track = trackOf({directional(100, 0, 0, Valid | SurveyFlag::Decoded), directional(200, 10, 90),
                                        directional(300, 20, 90), directional(400, 30, 90)});
        QVERIFY(track);
        QSignalSpy changed(track, &wpSurveyTrack::dataChanged);
        // deleteRows reports success even when nothing is removed.
        QVERIFY(track->deleteRows(rows));
        QList<double> mds;
        for (const SurveyStation& station : track->stations())
            mds.append(station.value(MD));
        QCOMPARE(mds, remainingMds);
        // dataChanged fires only when a station was removed.
        QCOMPARE(changed.count(), remainingMds.size() == 4 ? 0 : 1);
        QCOMPARE(sqlValue(QStringLiteral("SELECT count(*) FROM mwd WHERE trackId=%1").arg(track->trackId())).toInt(),
                 remainingMds.size());
        // The path after the gap joins the stations that are left.
        const SurveyStation& last = track->stations().last();
        const SurveyStation& beforeLast = track->stations().at(track->count() - 2);
        // All azimuths after the first are 90, so the dogleg is just the inclination change per 10
        // m. For rows 0 and 2 deleted, 200 m at 10 and 400 m at 30 give 20 / 200 * 10 = 1.0.
        QVERIFY(std::fabs(last.value(DLS) - (last.value(Inc) - beforeLast.value(Inc)) / (last.value(MD) - beforeLast.value(MD)) * 10.0) < 1e-9);
    }

    void qualityVerdictSurvivesDeletion()
    {
        TempProject project;
        // The well's field matches the probe stations' field, with no azimuth correction or
        // section direction, so only the scaled station can fall outside.
        QVERIFY(setWell(project, NorthernField.total, NorthernField.dip, 0.0, 0.0));
        SurveyStation heavy = probeStation(200, {20.0, 60.0, 10.0});
        // Raising every gravity reading by 1% pushes that station's total gravity out of range.
        for (int id : {Gx, Gy, Gz})
            heavy.values[id] *= 1.01;
        wpSurveyTrack* track = trackOf({probeStation(100, {10.0, 60.0, 0.0}), heavy, probeStation(300, {30.0, 60.0, 20.0})});
        QVERIFY(track);
        QCOMPARE(track->stations().at(1).flags & SurveyFlag::QualityMask, uint32_t(SurveyFlag::GtotalOutOfRange));
        // Deleting the station after it must not make the track lose or move the verdict on the
        // heavy one.
        track->deleteRows({2});
        QCOMPARE(track->count(), 2);
        QCOMPARE(track->stations().at(1).flags & SurveyFlag::QualityMask, uint32_t(SurveyFlag::GtotalOutOfRange));
        QCOMPARE(track->stations().at(0).flags & SurveyFlag::QualityMask, 0u);
    }

    void interpolatedStationsAreStored()
    {
        TempProject project;
        // Stations at 100, 130 and 145 m, so a 10 m grid falls between them and onto the one at
        // 130.
        wpSurveyTrack* track = trackOf({directional(100, 0, 0), directional(130, 6, 45), directional(145, 9, 45)});
        QVERIFY(track);
        // false fills the grid between the first and last MD: 110, 120, 130 and 140, the last
        // beside the stored 130.
        track->addInterpolatedStations(10, false);
        // true adds one station at the given MD, even outside the stations: 90 before the first
        // and, next, 160 after the last.
        track->addInterpolatedStations(90, true);
        track->addInterpolatedStations(160, true);
        // A NaN MD and a zero step add nothing.
        track->addInterpolatedStations(qQNaN(), true);
        track->addInterpolatedStations(0, false);

        const QList<double> mds {90, 100, 110, 120, 130, 130, 140, 145, 160};
        QCOMPARE(track->count(), mds.size());
        int interpolatedInPath = 0;
        for (int row = 0; row < track->count(); ++row) {
            const SurveyStation& station = track->stations().at(row);
            QCOMPARE(station.value(MD), mds[row]);
            QVERIFY(station.id > 0);
            if (!(station.flags & SurveyFlag::Interpolated))
                continue;
            // Stations outside the first and last MD have no inclination or TVD, since no arc
            // passes through them.
            const bool outside = row == 0 || row == track->count() - 1;
            QCOMPARE(station.has(Inc), !outside);
            QCOMPARE(station.has(TVD), !outside);
            if (!outside) {
                ++interpolatedInPath;
                // On the arc: the track answers the same position at its depth.
                SurveyStation at;
                // interpolateAtMd returns the TVD and fills at, and both match the stored
                // interpolated station.
                QVERIFY(std::fabs(track->interpolateAtMd(station.value(MD), &at) - station.value(TVD)) < 1e-9);
                QVERIFY(std::fabs(at.value(East) - station.value(East)) < 1e-9);
            }
        }
        // Of the six interpolated stations (90, 110, 120, 130, 140, 160), the four between 100 and
        // 145 lie on the path.
        QCOMPARE(interpolatedInPath, 4);
        // All six interpolated stations are in the file.
        QCOMPARE(sqlValue(QStringLiteral("SELECT count(*) FROM mwd WHERE mwdFlags & 16 AND trackId=%1").arg(track->trackId())).toInt(), 6);
    }

    void interpolatedStationBetweenStationsAtOneDepth()
    {
        TempProject project;
        wpSurveyTrack* track = trackOf({directional(100, 5, 10), directional(120, 8, 20)});
        QVERIFY(track);
        const int trackId = track->trackId();
        track->addInterpolatedStations(100, true);
        // The appended station at 100 m has a higher id than the interpolated one, so the
        // interpolated station stands at row 1 between two stations at 100 m.
        track->appendStation(directional(100, 7, 15)); // now the interpolated one stands between two at 100 m

        QCOMPARE(track->count(), 4);
        for (int pass = 0; pass < 2; ++pass) {
            const SurveyStation& interpolated = track->stations().at(1);
            QVERIFY(interpolated.flags & SurveyFlag::Interpolated);
            // Lying at zero length between two stations, the interpolated station must still get
            // finite, present values for every path quantity.
            QVERIFY(allNumbers(interpolated));
            for (int id : {Inc, AZwrk, TVD, North, East, DLS, VSect})
                QVERIFY2(interpolated.has(id), qPrintable(QString::number(id)));
            // Its inclination is that of the station before it at the same depth, 5 degrees.
            QCOMPARE(interpolated.value(Inc), track->stations().at(0).value(Inc));
            // The second pass repeats the checks after the file is reopened.
            QVERIFY(MwdDatabase::instance()->open(project.filePath()));
            track = MwdSurveys::instance()->track(trackId);
            QVERIFY(track);
        }
    }

    // Requests at the edges of the number line: more stations than one request
    // may add are refused with their count, before any memory is taken for them
    // (a micrometre over 200 m once ended the program in bad_alloc).
    void interpolationRequestsAtTheEdges_data()
    {
        QTest::addColumn<QList<double>>("mds");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("count"); // about, as the refusal tells it
        QTest::addColumn<QList<double>>("added"); // none when refused
        // Stepping 1e-6 m over 200 m asks for about 2e8 stations and must be refused.
        QTest::newRow("a micrometre over 200 m") << QList<double>{0, 100, 200} << 1e-6 << 2e8 << QList<double>{};
        QTest::newRow("a millimetre over 3 km") << QList<double>{0, 3000} << 1e-3 << 3e6 << QList<double>{};
        QTest::newRow("a last MD of 3e9 m") << QList<double>{0, 100, 3e9} << 10.0 << 3e8 << QList<double>{};
        // A grid of 1 m up to 100001.5 m gives 100001 stations, and that count must be refused.
        QTest::newRow("just over the bound") << QList<double>{0, 100001.5} << 1.0 << 100001.0 << QList<double>{};
        // An infinite MD is none, as the file keeps it: the grid ends at the last finite one.
        QTest::newRow("an infinite last MD") << QList<double>{0, 100, qInf()} << 10.0 << 9.0
                                             << QList<double>{10, 20, 30, 40, 50, 60, 70, 80, 90};
        // A NaN MD is skipped, so the grid runs from 0 to 30 and adds 10 and 20.
        QTest::newRow("an MD no number") << QList<double>{0, qQNaN(), 30} << 10.0 << 2.0 << QList<double>{10, 20};
    }
    void interpolationRequestsAtTheEdges()
    {
        QFETCH(QList<double>, mds);
        QFETCH(double, step);
        QFETCH(double, count);
        QFETCH(QList<double>, added);
        TempProject project;
        QList<SurveyStation> stations;
        for (double md : mds)
            stations << directional(md, 10, 45);
        wpSurveyTrack* track = trackOf(stations);
        QVERIFY(track);
        const int before = track->count();
        const long peakBefore = peakResidentKb();
        // false requests the whole grid; a false return marks the refusal.
        const bool refused = !track->addInterpolatedStations(step, false);
        // The peak resident size may rise by less than 64 MiB (65536 kB), so a refused request
        // must not allocate its stations first.
        QVERIFY2(peakResidentKb() - peakBefore < 64 * 1024,
                 qPrintable(QStringLiteral("peak resident size grew by %1 kB").arg(peakResidentKb() - peakBefore)));
        QCOMPARE(refused, added.isEmpty());
        // interpolationCount gives the number asked for even when the request is refused, within a
        // relative 1e-6.
        QVERIFY2(std::fabs(track->interpolationCount(step) - count) <= count * 1e-6,
                 qPrintable(QString::number(double(track->interpolationCount(step)), 'g', 17)));
        QList<double> made;
        for (const SurveyStation& station : track->stations()) {
            if (station.flags & SurveyFlag::Interpolated)
                made << station.value(MD);
        }
        QCOMPARE(made, added);
        QCOMPARE(track->count(), before + added.size());
        // The file holds exactly the stations of the track, so a refusal stores nothing.
        QCOMPARE(sqlValue(QStringLiteral("SELECT count(*) FROM mwd WHERE trackId=%1").arg(track->trackId())).toInt(),
                 track->count());
    }

    // A station value that is no number (SQLite keeps it as NULL) or infinite
    // is absent live as in the file: the path around it is what the reopened
    // track computes, and no value of any station is NaN or infinite.
    void stationValuesNoNumberAreAbsentAsInTheFile_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<double>("value");
        QTest::newRow("inclination no number") << int(Inc) << qQNaN();
        QTest::newRow("inclination infinite") << int(Inc) << qInf();
        QTest::newRow("azimuth infinite") << int(AZraw) << qInf();
        QTest::newRow("azimuth minus infinite") << int(AZraw) << -qInf();
        QTest::newRow("MD infinite") << int(MD) << qInf();
        QTest::newRow("MD no number") << int(MD) << qQNaN();
        QTest::newRow("TVD of a tie-in infinite") << int(TVD) << qInf();
    }
    void stationValuesNoNumberAreAbsentAsInTheFile()
    {
        QFETCH(int, id);
        QFETCH(double, value);
        TempProject project;
        // Only the odd station gets the NaN or infinite value; its comment finds it again later.
        SurveyStation odd = directional(200, 15, 60);
        odd.comment = QStringLiteral("odd");
        odd.values[id] = value;
        // A TVD only counts on a tie-in, so the station is made one, with North and East set to 0
        // so that TVD is its only odd value.
        if (id == TVD) {
            odd.flags |= SurveyFlag::TieIn;
            odd.values[North] = odd.values[East] = 0.0;
        }
        wpSurveyTrack* track = trackOf({directional(100, 10, 45), odd, directional(300, 20, 75), directional(400, 30, 90)});
        QVERIFY(track);
        const int trackId = track->trackId();
        const QList<SurveyStation> live = track->stations();
        // Depths around and below the odd station at 200 m, so the path near it is checked at both
        // live and reopened tracks.
        const QList<double> depths{150, 250, 300, 350};
        QList<double> liveTvds;
        for (double md : depths)
            liveTvds << track->interpolateAtMd(md);

        QVERIFY(MwdDatabase::instance()->open(project.filePath()));
        wpSurveyTrack* reopened = MwdSurveys::instance()->track(trackId);
        QVERIFY(reopened);
        QCOMPARE(reopened->count(), live.size());
        for (const SurveyStation& station : live) {
            QVERIFY2(allNumbers(station), qPrintable(QString::number(station.value(MD))));
            // Stations are matched by id, so an absent MD that moves the odd station still finds
            // its partner.
            const int row = reopened->rowOfId(station.id);
            QVERIFY(row >= 0);
            const QString difference = stationDifference(reopened->stations().at(row), station);
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
            if (station.comment == QStringLiteral("odd"))
                QCOMPARE(station.value(id), Absent);
        }
        for (int k = 0; k < depths.size(); ++k) {
            QVERIFY2(std::isfinite(liveTvds[k]), qPrintable(QString::number(depths[k])));
            // The reopened track must give exactly the live TVDs.
            QCOMPARE(reopened->interpolateAtMd(depths[k]), liveTvds[k]);
        }
    }

    void interpolateAtMd_data()
    {
        QTest::addColumn<double>("md");
        QTest::addColumn<bool>("answered");
        // Both end stations are answered, but depths just outside them are not.
        QTest::newRow("at the first station") << 100.0 << true;
        QTest::newRow("before the first") << 50.0 << false;
        QTest::newRow("between") << 150.0 << true;
        QTest::newRow("at a station") << 200.0 << true;
        QTest::newRow("at the last") << 300.0 << true;
        QTest::newRow("beyond the last") << 300.5 << false;
    }
    void interpolateAtMd()
    {
        QFETCH(double, md);
        QFETCH(bool, answered);
        TempProject project;
        // Azimuth correction 10 and section direction 45, with no field, so only the correction
        // shows in the working azimuth.
        QVERIFY(setWell(project, 0.0, 0.0, 10.0, 45.0));
        wpSurveyTrack* track = trackOf({directional(100, 0, 80), directional(200, 10, 80), directional(300, 20, 80)});
        QVERIFY(track);
        SurveyStation out;
        out.comment = QStringLiteral("kept");
        const double tvd = track->interpolateAtMd(md, &out);
        // out gets the requested MD and keeps its comment even when the depth is refused.
        QCOMPARE(out.value(MD), md);
        QCOMPARE(out.comment, QStringLiteral("kept"));
        // Called without a station, the track gives the same TVD.
        QCOMPARE(track->interpolateAtMd(md), tvd);
        if (!answered) {
            // Outside the stations the answer is the absent marker.
            QCOMPARE(tvd, Absent);
            return;
        }
        QCOMPARE(out.value(TVD), tvd);
        // The answer is marked as a valid interpolated station.
        QCOMPARE(out.flags, uint32_t(Valid | SurveyFlag::Interpolated));
        // The working azimuth carries the well's correction; the absolute one does not.
        QVERIFY(std::fabs(out.value(AZwrk) - 90.0) < 1e-9);
        QVERIFY(std::fabs(out.value(AZabs) - 80.0) < 1e-9);
        QCOMPARE(out.value(AZraw), out.value(AZabs));
        for (const SurveyStation& station : track->stations()) {
            // At a station's own depth the answer equals that station's stored TVD.
            if (station.value(MD) == md)
                QVERIFY(std::fabs(tvd - station.value(TVD)) < 1e-9);
        }
    }

    void nearestPlace_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("inPlan");
        QTest::addColumn<int>("row");
        // In plan, x is East and y is North; from (9, 2), the place at (10, 1) is nearest and
        // names row 3.
        QTest::newRow("nearest by both axes") << QPointF(9, 2) << true << 3;
        // (5, 0.5) is equally far from (0, 0) and (10, 1), and the first place in the list wins,
        // naming row 1.
        QTest::newRow("equal distances: the first") << QPointF(5, 0.5) << true << 1;
        // The place at North 4 lies nearest, but it has no East, so row 3 wins.
        QTest::newRow("place without the value skipped") << QPointF(30, 3.9) << true << 3;
        QTest::newRow("in section") << QPointF(1, 101) << false << 3;
        // In section every place's section is absent, so nothing is found.
        QTest::newRow("no place has the value") << QPointF(0, 0) << false << -1;
    }
    // Where a click lands among the drawn places: each place names its row, and
    // one whose point is absent (east of the third) is drawn nowhere.
    void nearestPlace()
    {
        QFETCH(QPointF, point);
        QFETCH(bool, inPlan);
        QFETCH(int, row);
        const std::array<double, 3> east {0, 10, Absent};
        const std::array<double, 3> north {0, 1, 4};
        QList<wpSurveyTrack::StationPlace> places;
        for (int k = 0; k < 3; ++k)
            places.append({1 + 2 * k, 100.0 * k, north[k], east[k], inPlan ? 0.0 : Absent});
        // In section only the middle place gets a section, so it is the only candidate.
        if (!inPlan && row >= 0)
            places[1].section = 1.0;
        const wpSurveyTrack::StationPlace* nearest = wpSurveyTrack::nearestPlace(
            places, inPlan ? wpSurveyTrack::PlaceAxes::Plan : wpSurveyTrack::PlaceAxes::Section, point);
        QCOMPARE(nearest ? nearest->row : -1, row);
    }

    void valueRate_data()
    {
        QTest::addColumn<int>("row1");
        QTest::addColumn<int>("row2");
        QTest::addColumn<int>("id");
        QTest::addColumn<double>("rate");
        // Inclination 10 to 12 over 100 to 110 m gives 2 / 10 = 0.2 per metre.
        QTest::newRow("build") << 0 << 1 << int(Inc) << 0.2;
        // Azimuth 359 to 1 over 10 m gives (1 - 359) / 10 = -35.8: the step across north is not
        // wrapped.
        QTest::newRow("turn across north is not wrapped") << 1 << 2 << int(AZraw) << -35.8;
        // Reversing the rows flips both differences, so the rate is the same, 0.2.
        QTest::newRow("backwards") << 1 << 0 << int(Inc) << 0.2;
        // Rows 2 and 3 share 120 m, so the zero MD step gives absent.
        QTest::newRow("same depth") << 2 << 3 << int(Inc) << Absent;
        // These stations have no TVD, so there is no rate.
        QTest::newRow("value absent") << 0 << 1 << int(TVD) << Absent;
        // Row 4 has no MD.
        QTest::newRow("depth absent") << 3 << 4 << int(Inc) << Absent;
        QTest::newRow("row beyond") << 0 << 5 << int(Inc) << Absent;
        QTest::newRow("row before") << -1 << 0 << int(Inc) << Absent;
    }
    void valueRate()
    {
        QFETCH(int, row1);
        QFETCH(int, row2);
        QFETCH(int, id);
        QFETCH(double, rate);
        const QList<SurveyStation> stations {directional(100, 10, 0), directional(110, 12, 359), directional(120, 13, 1),
                                             directional(120, 14, 2), directional(Absent, 15, 3)};
        // A track given its stations directly, with no database.
        const wpSurveyTrack track(nullptr, MwdWell::instance(), {-1, 100, QStringLiteral("Loose")}, stations, nullptr);
        const double got = track.valueRate(row1, row2, id);
        // Absent must match exactly, and other rates within 1e-12.
        QVERIFY2(rate == Absent ? got == Absent : std::fabs(got - rate) < 1e-12, qPrintable(QString::number(got)));
    }
};

VELMORA_TEST_MAIN(TestWellpathTrack)
#include "tst_wellpath_track.moc"
