/*
 * Tests how the well singleton, its bit runs, targets, per-well settings and survey track list
 * read and write a project file. Most slots open a fresh TempProject and change rows directly with
 * sqlExec or temporary triggers. They then check the result through the singletons and through
 * sqlValue queries on the tables. Spies on currentWellChanged count how often the database
 * announces a change. The settings slots compare both the text kept in config.cfgValue and the
 * value read back, type included. The last slots call WellData's static name and logo helpers
 * without opening a project.
 */
#include "project/MwdDatabase.h"
#include "project/MwdDatabaseTrack.h"
#include "project/MwdWell.h"
#include "project/ProjectSettings.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"
#include "wellpath/wpSurveyTrack.h"

#include <QFileInfo>
#include <QImage>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

using testsupport::sqlExec;
using testsupport::sqlValue;
using testsupport::TempProject;

namespace {

// Shorthand for the database singleton, used as the sender object in signal spies.
MwdDatabase* db()
{
    return MwdDatabase::instance();
}

// Counts the change-log rows recorded under one variable name. The name is placed between single
// quotes in the query text.
int varlogRows(const QString& name)
{
    return sqlValue(QStringLiteral("SELECT count(*) FROM varlog WHERE name='%1'").arg(name)).toInt();
}

} // namespace

// The well, its bit runs, targets, per-well settings and survey track list.
class TestProjectWell : public QObject {
    Q_OBJECT
private slots:
    // A fresh project has no current run (id -1). The first current() call makes run number 1,
    // points wl.brId at it and logs BRID with old value -1.
    void firstCurrentRunIsCreated()
    {
        TempProject project;
        QCOMPARE(MwdWell::instance()->currentBitrunId(), -1);
        QSignalSpy changed(db(), &MwdDatabase::currentWellChanged);
        MwdBitruns::Item* run = MwdBitruns::instance()->current();
        QVERIFY(run);
        QCOMPARE(run->brNo, 1);
        QCOMPARE(MwdWell::instance()->currentBitrunId(), run->id());
        QCOMPARE(sqlValue("SELECT brId FROM wl").toInt(), run->id());
        QCOMPARE(sqlValue("SELECT oldValue FROM varlog WHERE name='BRID'").toInt(), -1);
        QVERIFY(changed.count() >= 1);
        // The spy is cleared so the next call can show that a run already made is returned as it
        // is, with no further announcement.
        changed.clear();
        QCOMPARE(MwdBitruns::instance()->current(), run);
        QCOMPARE(changed.count(), 0);
    }

    // The new run and the well's mark of it are one write: refused, neither stays, and
    // asking again adds no second run.
    void refusedFirstRunLeavesNoRunBehind()
    {
        TempProject project;
        // The trigger aborts every update of wl, so marking the new run as current fails. No br
        // row may survive, which shows the insert and the update are undone together.
        QVERIFY(sqlExec("CREATE TEMP TRIGGER refuseWell BEFORE UPDATE ON wl BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        // Two refused calls check that a retry after a refusal does not leave a run behind either.
        for (int call = 0; call < 2; ++call)
            MwdBitruns::instance()->current();
        QCOMPARE(sqlValue("SELECT count(*) FROM br").toInt(), 0);
        QCOMPARE(MwdWell::instance()->currentBitrunId(), -1);

        // Once the trigger is gone, the run made is numbered 1 and is the only row, so the refused
        // attempts used up no run number.
        QVERIFY(sqlExec("DROP TRIGGER refuseWell"));
        MwdBitruns::Item* run = MwdBitruns::instance()->current();
        QCOMPARE(run->brNo, 1);
        QCOMPARE(sqlValue("SELECT count(*) FROM br").toInt(), 1);
        QCOMPARE(sqlValue("SELECT brId FROM wl").toInt(), run->id());
    }

    // Setting the current target to the id it already has must write nothing and emit nothing.
    void setCurrentWithCurrentIdDoesNothing()
    {
        TempProject project;
        MwdTargets* targets = MwdTargets::instance();
        QSignalSpy changed(db(), &MwdDatabase::currentWellChanged);
        // wl.trgId is changed behind the singleton to -5, so any write by setCurrent would show up
        // as a different value.
        QVERIFY(sqlExec("UPDATE wl SET trgId=-5"));
        targets->setCurrent(targets->currentId());
        QCOMPARE(changed.count(), 0);
        QCOMPARE(sqlValue("SELECT trgId FROM wl").toInt(), -5);
    }

    // setDao stores the angle on the current run and keeps the tool face correction as its
    // negative. It logs one DAO row tagged with the run id and announces one change.
    void setDaoCorrectsToolFace()
    {
        TempProject project;
        MwdBitruns::Item* run = MwdBitruns::instance()->current();
        QSignalSpy changed(db(), &MwdDatabase::currentWellChanged);
        QVERIFY(MwdBitruns::instance()->setDao(12.5));
        QCOMPARE(run->dpDAO, 12.5);
        QCOMPARE(run->toolFaceCorrection, -12.5);
        QCOMPARE(sqlValue("SELECT dpDAO FROM br").toDouble(), 12.5);
        QCOMPARE(varlogRows("DAO"), 1);
        QCOMPARE(sqlValue("SELECT brId FROM varlog WHERE name='DAO'").toInt(), run->id());
        QCOMPARE(changed.count(), 1);
        // Worked example: a raw tool face of 10 plus the correction of -12.5 gives -2.5. Adding
        // 360 and taking it modulo 360 gives 357.5.
        QCOMPARE(std::fmod(10 + run->toolFaceCorrection + 360, 360.0), 357.5);
    }

    // wlNorthRef 0, 1 and 2 are the rows named true, magnetic and grid. The declination of 7.5
    // becomes the azimuth correction for true and grid, and magnetic gets 0.
    void azimuthCorrection_data()
    {
        QTest::addColumn<int>("northRef");
        QTest::addColumn<double>("correction");
        QTest::newRow("true") << 0 << 7.5;
        QTest::newRow("magnetic") << 1 << 0.0;
        QTest::newRow("grid") << 2 << 7.5;
    }
    void azimuthCorrection()
    {
        QFETCH(int, northRef);
        QFETCH(double, correction);
        TempProject project;
        QVERIFY(sqlExec(QStringLiteral("UPDATE wl SET wlNorthRef=%1, wlDecl=7.5").arg(northRef)));
        // reload() is needed because the direct SQL update bypasses the well's cached data.
        QVERIFY(MwdWell::instance()->reload());
        QCOMPARE(MwdWell::instance()->data.azimuthCorrection, correction);
    }

    // The target direction is stored in degrees and held in radians, so 90 is read as π/2. When
    // wl.trgId names a target that does not exist (4711), opening the file makes a new target with
    // no name and makes it current. That leaves two trg rows and a direction of 0.
    void missingTargetIsMadeAndCurrent()
    {
        TempProject project;
        QVERIFY(sqlExec("UPDATE trg SET trgDir=90"));
        QVERIFY(db()->open(project.filePath()));
        QCOMPARE(MwdWell::instance()->data.targetDirection, M_PI / 2);
        QVERIFY(sqlExec("UPDATE wl SET trgId=4711"));
        QVERIFY(db()->open(project.filePath()));
        const int current = MwdTargets::instance()->currentId();
        QVERIFY(current != 4711);
        QCOMPARE(sqlValue("SELECT trgId FROM wl").toInt(), current);
        QCOMPARE(sqlValue("SELECT count(*) FROM trg").toInt(), 2);
        QVERIFY(MwdTargets::instance()->item(current)->name.isEmpty());
        QCOMPARE(MwdWell::instance()->data.targetDirection, 0.0);
    }

    // reload() updates the existing item in place: the pointer taken before the reload shows the
    // new values. The direction follows as 180 → π, with one announcement.
    void targetsReload()
    {
        TempProject project;
        MwdTargets::Item* target = MwdTargets::instance()->item(MwdTargets::instance()->currentId());
        QVERIFY(sqlExec("UPDATE trg SET trgName='T1', trgDir=180, trgTVD=1500, trgVS=300, trgRadius=25"));
        QSignalSpy changed(db(), &MwdDatabase::currentWellChanged);
        MwdTargets::instance()->reload();
        QCOMPARE(target->name, QStringLiteral("T1"));
        QCOMPARE(target->tvd, 1500.0);
        QCOMPARE(target->radius, 25.0);
        QCOMPARE(MwdWell::instance()->data.targetDirection, M_PI);
        QCOMPARE(changed.count(), 1);
    }

    // Reading the well trims blanks from text ('  W-1 ' → 'W-1'). A NULL text column becomes an
    // empty string and a NULL number becomes 0.
    void wellRowIsRead()
    {
        TempProject project;
        QVERIFY(sqlExec("UPDATE wl SET wlName='  W-1 ', wlCustomer=NULL, wlBe=50000, wlDipe=70, wlAltitude=NULL, wlNorthRef=0"));
        QVERIFY(MwdWell::instance()->reload());
        const WellData& data = MwdWell::instance()->data;
        QCOMPARE(data.name, QStringLiteral("W-1"));
        QVERIFY(data.customer.isEmpty());
        QCOMPARE(data.be, 50000.0);
        QCOMPARE(data.dip, 70.0);
        QCOMPARE(data.altitude, 0.0);
        QCOMPARE(data.northRef, 0);
    }

    // An absent key returns the default passed in. A second setValue replaces the row instead of
    // adding one. The free functions projectSettingValue and setProjectSettingValue use the same
    // per-well store.
    void perWellSettings()
    {
        TempProject project;
        MwdWellConfig* config = MwdWellConfig::instance();
        QCOMPARE(config->value("tensor", 7).toInt(), 7);
        QVERIFY(config->setValue("tensor", QByteArray("{\"a\":1}")));
        QVERIFY(config->setValue("tensor", QByteArray("{\"a\":2}")));
        QCOMPARE(sqlValue("SELECT count(*) FROM config").toInt(), 1);
        QCOMPARE(config->value("tensor").toByteArray(), QByteArray("{\"a\":2}"));
        QCOMPARE(projectSettingValue("tensor").toByteArray(), QByteArray("{\"a\":2}"));
        QVERIFY(setProjectSettingValue("wits", 5));
        QCOMPARE(projectSettingValue("wits", 0).toInt(), 5);
    }

    // A key full of quotes and SQL text is treated as plain data. Two writes leave one row, the
    // read returns the last value, and the config table is still there to count.
    void settingKeysAreBound()
    {
        TempProject project;
        const char* key = "it's'); DROP TABLE config; --";
        QVERIFY(setProjectSettingValue(key, 1));
        QVERIFY(setProjectSettingValue(key, 2));
        QCOMPARE(sqlValue("SELECT count(*) FROM config").toInt(), 1);
        QCOMPARE(projectSettingValue(key).toInt(), 2);
    }

    // Each value is paired with the exact text kept in cfgValue. Whole doubles keep '.0' and text
    // keeps its JSON quotes, so 5.0 and "123" are not read back as an int. A 64-bit integer that a
    // double cannot hold keeps all its digits. Bytes, including 0xff and NUL, are stored
    // unchanged.
    void settingsComeBackExactly_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("stored"); // what the file holds
        QTest::newRow("number") << QVariant(1234.5678901234567) << QVariant("1234.5678901234567");
        QTest::newRow("whole number as double") << QVariant(5.0) << QVariant("5.0");
        QTest::newRow("tiny number") << QVariant(1e-300) << QVariant("1e-300");
        QTest::newRow("int") << QVariant(-5) << QVariant("-5");
        QTest::newRow("beyond a double's digits") << QVariant(qlonglong(9007199254740993)) << QVariant("9007199254740993");
        QTest::newRow("boolean") << QVariant(true) << QVariant("true");
        QTest::newRow("text") << QVariant("abc") << QVariant("\"abc\"");
        QTest::newRow("text of digits") << QVariant("123") << QVariant("\"123\"");
        QTest::newRow("text with quotes") << QVariant(QStringLiteral("a\"b\\ \u00fc")) << QVariant(QStringLiteral("\"a\\\"b\\\\ \u00fc\""));
        QTest::newRow("bytes") << QVariant(QByteArray("PW1:1.5;\xff\x00", 10)) << QVariant(QByteArray("PW1:1.5;\xff\x00", 10));
    }

    void settingsComeBackExactly()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariant, stored);
        TempProject project;
        QVERIFY(setProjectSettingValue("key", value));
        QCOMPARE(sqlValue("SELECT cfgValue FROM config WHERE cfgKey='key'"), stored);
        const QVariant back = projectSettingValue("key");
        // The type is compared separately, because QVariant equality alone could accept a
        // different type with an equal value.
        QCOMPARE(back.metaType(), value.metaType());
        QCOMPARE(back, value);
    }

    void jsonSettingsAreCompactText()
    {
        TempProject project;
        // A QJsonObject is stored as compact JSON and read back as bytes. QJsonObject orders its
        // keys, so mud_add comes before scale.
        QVERIFY(setProjectSettingValue("BHC", QJsonObject{{"gama_uvk", QJsonObject{{"scale", 1.5}, {"mud_add", 0}}}}));
        QCOMPARE(projectSettingValue("BHC").toByteArray(), QByteArray(R"({"gama_uvk":{"mud_add":0,"scale":1.5}})"));
    }

    // Values with no stored form are refused with a warning: a date-time, a point, NaN, an invalid
    // QVariant and a null JSON value. Each one leaves the earlier value 7 in place.
    void settingsWithoutStoredFormAreRefused()
    {
        TempProject project;
        QVERIFY(setProjectSettingValue("key", 7));
        const QVariant refused[] = {QVariant(QDateTime::currentDateTime()), QVariant(QPoint(1, 2)),
                                    QVariant(std::nan("")), QVariant(), QVariant::fromValue(QJsonValue())};
        for (const QVariant& value : refused) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Per-well setting key not stored"));
            QVERIFY(!setProjectSettingValue("key", value));
        }
        QCOMPARE(projectSettingValue("key"), QVariant(7));
    }

    // Rows written by plain SQL must still read back. The number was inserted as an SQL number,
    // the words as bare text and the JSON as text, not in the quoted forms setProjectSettingValue
    // writes.
    void settingsWrittenBeforeStillRead()
    {
        TempProject project;
        const int well = MwdWell::instance()->id();
        QVERIFY(sqlExec(QStringLiteral("INSERT INTO config (wlId, cfgKey, cfgValue) VALUES (%1, 'number', 1234.5678901234567),"
                                       " (%1, 'words', 'plain words'), (%1, 'json', '{\"a\":1}')").arg(well)));
        QCOMPARE(projectSettingValue("number"), QVariant(1234.56789012346));
        QCOMPARE(projectSettingValue("words"), QVariant("plain words"));
        QCOMPARE(projectSettingValue("json").toByteArray(), QByteArray(R"({"a":1})"));
    }

    // Once the project has closed, a read returns the default and a write fails.
    void settingsWithoutProjectGiveDefault()
    {
        {
            TempProject project;
            QVERIFY(setProjectSettingValue("BHC", 3));
        }
        // The inner scope destroys the TempProject first. close() then makes sure no database
        // stays open.
        db()->close();
        QCOMPARE(projectSettingValue("BHC", 9).toInt(), 9);
        QVERIFY(!setProjectSettingValue("BHC", 4));
    }

    // System tracks are identified by their trackLev0 and trackLev1 pair. Reopening the file
    // restores their names even after they were renamed in the file. The plan's two saved stations
    // survive, the file keeps five tracks and the first logging header still has five columns.
    void systemTracksFollowLanguage()
    {
        TempProject project;
        wpSurveyTrack* plan = MwdSurveys::instance()->systemTrack(MwdSurveys::Plan);
        QList<SurveyStation> stations(2);
        plan->stations() = stations;
        QVERIFY(plan->save());
        QVERIFY(sqlExec("UPDATE track SET trackName='Plan-ru' WHERE trackLev0=0 AND trackLev1=0"));
        QVERIFY(sqlExec("UPDATE track SET trackName='Gamma-ru' WHERE trackLev0=1 AND trackLev1=1"));
        QVERIFY(db()->open(project.filePath()));
        QCOMPARE(sqlValue("SELECT trackName FROM track WHERE trackLev0=0 AND trackLev1=0").toString(), QStringLiteral("Plan"));
        QCOMPARE(sqlValue("SELECT trackName FROM track WHERE trackLev0=1 AND trackLev1=1").toString(), QStringLiteral("Gamma"));
        QCOMPARE(sqlValue("SELECT count(*) FROM track").toInt(), 5);
        QCOMPARE(MwdSurveys::instance()->systemTrack(MwdSurveys::Plan)->count(), 2);
        QCOMPARE(MwdTables::instance()->headers().at(1).columns.size(), 5);
    }

    // With no track open, systemTrack picks the lowest track id of that kind. After clear(),
    // opening the later track through track() makes it the one returned. An unknown kind gives
    // nullptr and a critical message.
    void systemTrackPrefersOpenThenTrackOrder()
    {
        TempProject project;
        const int second = db()->track()->insertTrack(QStringLiteral("Decoded 2"), 0, MwdSurveys::Decoded);
        const int first = MwdSurveys::instance()->list().at(1).trackId;
        QVERIFY(second > first);
        QCOMPARE(MwdSurveys::instance()->systemTrack(MwdSurveys::Decoded)->trackId(), first);
        MwdSurveys::instance()->clear();
        QCOMPARE(MwdSurveys::instance()->track(second)->trackId(), second);
        QCOMPARE(MwdSurveys::instance()->systemTrack(MwdSurveys::Decoded)->trackId(), second);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("System track is missed: 7"));
        QCOMPARE(MwdSurveys::instance()->systemTrack(7), nullptr);
    }

    // create() adds an operator track, so the list grows from 3 to 4. remove() brings it back to
    // 3, and an unknown id gives nullptr.
    void surveyTracksAreMadeAndRemoved()
    {
        TempProject project;
        wpSurveyTrack* track = MwdSurveys::instance()->create(QStringLiteral("Offset well"));
        QVERIFY(track);
        QCOMPARE(track->number(), MwdSurveys::OperatorTrackNumber);
        QCOMPARE(MwdSurveys::instance()->list().size(), 4);
        QCOMPARE(MwdSurveys::instance()->track(track->trackId()), track);
        QCOMPARE(MwdSurveys::instance()->track(4711), nullptr);
        const int id = track->trackId();
        QVERIFY(MwdSurveys::instance()->remove(id));
        QCOMPARE(MwdSurveys::instance()->list().size(), 3);
        QCOMPARE(MwdSurveys::instance()->track(id), nullptr);
    }

    // There are three north references, and an index outside them is named 'Unknown'.
    void northReferenceNames()
    {
        QCOMPARE(WellData::northReferences().size(), 3);
        QCOMPARE(WellData::northReferences().at(2).second, QStringLiteral("Grid"));
        QCOMPARE(WellData::northReferenceName(1), QStringLiteral("Magnetic"));
        QCOMPARE(WellData::northReferenceName(3), QStringLiteral("Unknown"));
    }

    // Bytes that are not an image give a null pixmap, and a null pixmap gives empty bytes. A round
    // trip keeps the size and the colour.
    void logoBytes()
    {
        QVERIFY(WellData::logoFromBytes(QByteArray("x")).isNull());
        QVERIFY(WellData::logoFromBytes(QByteArray("xyz garbage")).isNull());
        QVERIFY(WellData::logoToBytes(QPixmap()).isEmpty());
        QImage image(40, 20, QImage::Format_ARGB32);
        image.fill(Qt::red);
        const QPixmap logo = WellData::logoFromBytes(WellData::logoToBytes(QPixmap::fromImage(image)));
        QCOMPARE(logo.size(), QSize(40, 20));
        QCOMPARE(logo.toImage().pixelColor(5, 5), QColor(Qt::red));

        WellData data;
        data.logoPixmap = logo;
        // logo(size) scales down keeping the aspect ratio but never scales up. 40×20 fits 100×100
        // unchanged, and fitting it into 20×20 gives 20×10.
        QCOMPARE(data.logo(QSize(100, 100)).size(), QSize(40, 20));
        QCOMPARE(data.logo(QSize(20, 20)).size(), QSize(20, 10));
    }

    // Without a company logo installed, pages are painted without a logo and without a warning each.
    void noCompanyLogoInstalled()
    {
        QVERIFY(!QFileInfo::exists(WellData::companyLogoPath()));
        // The pattern matches any text, so any warning while drawing fails the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        const WellData data;
        QVERIFY(data.logo(QSize(100, 100)).isNull());
        QImage page(200, 100, QImage::Format_ARGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        data.drawLogo(painter, QRectF(10, 10, 80, 40));
        painter.end();
        QCOMPARE(page.pixelColor(50, 30), QColor(Qt::white));
    }
};

VELMORA_TEST_MAIN(TestProjectWell)
#include "tst_project_well.moc"
