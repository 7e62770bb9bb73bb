#include "project/MwdDatabase.h"
#include "project/MwdDatabaseTrack.h"
#include "project/MwdWell.h"
#include "tests/support/ProjectFixture.h"
#include "wellpath/SurveyStation.h"
#include "wellpath/wpSurveyTrack.h"

#include <QSignalSpy>
#include <QtTest>

using testsupport::committedValue;
using testsupport::sqlValue;
using testsupport::TempProject;

// The station record and the survey track's holding, reading and saving of stations.
class TestWellpathTrack : public QObject {
    Q_OBJECT
private slots:
    void newStation()
    {
        const SurveyStation station;
        QCOMPARE(station.flags, 0u);
        QVERIFY(station.time.isNull());
        QVERIFY(station.comment.isEmpty());
        QCOMPARE(station.id, -1);
        QCOMPARE(station.brId, -1);
        QVERIFY(std::all_of(station.values.begin(), station.values.end(), [](double v) { return v == MwdNullValue; }));
    }

    void setFlagsMarksRealChanges()
    {
        SurveyStation station;
        station.flags = SurveyFlag::Valid;
        QCOMPARE(station.setFlags(SurveyFlag::Valid, 0), uint32_t(SurveyFlag::Valid));
        QCOMPARE(station.setFlags(0, SurveyFlag::Valid), uint32_t(SurveyFlag::Modified));
        station.setSensorType(0x1300);
        QCOMPARE(station.sensorType(), 0x300u);
        station.setSensorType(0x100);
        QCOMPARE(station.flags, uint32_t(SurveyFlag::Modified) | 0x100u);
    }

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

    void newStationIsStoredAtOnce()
    {
        TempProject project;
        const int run = MwdBitruns::instance()->current()->id();
        wpSurveyTrack* track = MwdSurveys::instance()->systemTrack(MwdSurveys::Decoded);
        QVERIFY(track);
        SurveyStation* station = track->findOrAppendStation(-1);
        QVERIFY(station->id > 0);
        QCOMPARE(station->brId, run);
        QCOMPARE(committedValue(project.filePath(), "SELECT count(*) FROM mwd").toInt(), 1);
        QCOMPARE(track->findOrAppendStation(station->id), station);
        QCOMPARE(track->rowOfId(station->id), 0);
        QCOMPARE(track->rowOfId(4711), -1);

        station->values[SurveyParam::Gx] = 0.5;
        station->flags |= SurveyFlag::Modified;
        QSignalSpy changed(track, &wpSurveyTrack::dataChanged);
        QVERIFY(track->save());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(sqlValue("SELECT mwdGx FROM mwd").toDouble(), 0.5);
    }

    void copiesAreNewStationsOfTheCurrentRun()
    {
        TempProject project;
        const int run = MwdBitruns::instance()->current()->id();
        wpSurveyTrack* track = MwdSurveys::instance()->systemTrack(MwdSurveys::Plan);
        SurveyStation stored;
        stored.id = 55;
        stored.values[SurveyParam::MD] = 100;
        track->appendCopy(stored);
        stored.brId = 3;
        track->appendCopy(stored);
        QCOMPARE(track->stations().at(0).id, -1);
        QCOMPARE(track->stations().at(0).brId, run);
        QCOMPARE(track->stations().at(1).brId, 3);
        QVERIFY(track->recalculate());
        QVERIFY(track->stations().at(0).id > 0);
    }

    void tracksReadTheirStations()
    {
        TempProject project;
        wpSurveyTrack* report = MwdSurveys::instance()->systemTrack(MwdSurveys::Report);
        const int trackId = report->trackId();
        for (double md : {100.0, 200.0}) {
            SurveyStation station;
            station.values[SurveyParam::MD] = md;
            report->appendCopy(station);
        }
        QVERIFY(report->save());
        QVERIFY(report->rename(QStringLiteral("Client report")));
        MwdSurveys::instance()->clear();
        wpSurveyTrack* again = MwdSurveys::instance()->track(trackId);
        QVERIFY(again != nullptr);
        QCOMPARE(again->name(), QStringLiteral("Client report"));
        QCOMPARE(again->count(), 2);
        QCOMPARE(again->stations().at(1).values[SurveyParam::MD], 200.0);
    }

    void trackWithoutDatabaseKeepsStationsInMemory()
    {
        TempProject project;
        wpSurveyTrack track(nullptr, MwdWell::instance(), {-1, 100, QStringLiteral("Loose")}, {}, nullptr);
        SurveyStation* station = track.findOrAppendStation(-1);
        QCOMPARE(station->id, -1);
        QVERIFY(track.save());
        QVERIFY(track.rename(QStringLiteral("Still loose")));
        QCOMPARE(sqlValue("SELECT count(*) FROM mwd").toInt(), 0);
    }
};

QTEST_MAIN(TestWellpathTrack)
#include "tst_wellpath_track.moc"
