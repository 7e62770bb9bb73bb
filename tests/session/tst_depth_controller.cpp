/*
 * Tests the depth controller, which turns block heights into bit depth, hole depth and rate of
 * penetration. Heights reach it through onBlockPosChanged, straight from a test or from counter
 * readings that DrawWorksBiu04 converts with its layer table and BlockTravelCheck screens for
 * jumps and impossible heights. With the slips out a lowered block deepens the bit by the same
 * amount, and the hole follows the deepest bit. ROP is worked out over a drilled distance on a
 * clock the tests advance by hand. Settings round-trip through the JSON "depth" value, and a dump
 * writes accepted moves to CSV.
 */
#include "session/DepthController.h"

#include "base/NullValue.h"
#include "base/Settings.h"
#include "project/MwdBitruns.h"
#include "session/BlockTravelCheck.h"
#include "session/DepthSettings.h"
#include "session/DrawWorksBiu04.h"
#include "tests/support/RecordingLogger.h"
#include "tests/support/ManualSessionClock.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>

using depth::DepthController;
using namespace std::chrono_literals;

namespace {

// Gives an empty object when the "depth" setting is absent or not a JSON object.
QJsonObject storedDepthSettings()
{
    return QJsonDocument::fromJson(settingValue("depth").toByteArray()).object();
}

// A controller without a receiver box on a manual clock; the block is moved
// by the test through onBlockPosChanged, as the drawworks does.
struct ControllerFixture {
    // The clock the tests advance by hand; every ROP and dump time below comes from it.
    std::shared_ptr<testsupport::ManualSessionClock> clock = testsupport::manualSessionClock();
    // Collects the controller's error and info lines for the counter tests.
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    DepthController depth{nullptr, logger, clock};
    // Names of the emitted signals in order, so tests can check which fired and how often.
    QStringList signalOrder;

    ControllerFixture()
    {
        QObject::connect(&depth, &DepthController::depthChanged, [this] { signalOrder << QStringLiteral("depth"); });
        QObject::connect(&depth, &DepthController::ropChanged, [this] { signalOrder << QStringLiteral("rop"); });
    }
    // Block at 16 m, bit and hole at 100 m, slips out.
    void startDrilling()
    {
        // The block goes first so its later moves count from 16 m; setting the bit depth also sets
        // the hole, and the setup's signals are then cleared.
        depth.onBlockPosChanged(16.0);
        depth.setBitDepth(100.0);
        depth.setSlipsIn(false);
        signalOrder.clear();
    }
};

} // namespace

class DepthControllerTest : public QObject {
    Q_OBJECT
private slots:
    void init() { QSettings().clear(); }

    void stillBlockChangesNothing();
    void slipsInMoveOnlyTheBlock();
    void nothingMovesBeforeABitDepth();
    void bitExtendsTheHole();
    void ropOverTheDrilledDistance();
    void ropSpansTimeOffBottom();
    void ropWithoutSavingEmitsNothing();
    void ropNeedsTimeToPass();
    void eachKindOncePerChange();
    void bitDepthCorrections();
    void holeDepthCorrections();
    void sensorDepthsFollowTheBitRun();
    void settingsFromTheStore_data();
    void settingsFromTheStore();
    void settingsAreSavedWhenAsked();
    void counterReportsMoveTheBlock();
    void dumpRecordsAcceptedMovements();
    void travelCheckVerdicts_data();
    void travelCheckVerdicts();
    void badCounterReadingsMoveNoDepth();
    void newCalibrationMovesNoDepth();
};

void DepthControllerTest::stillBlockChangesNothing()
{
    ControllerFixture f;
    f.depth.setBitDepth(100.0);
    f.depth.setSlipsIn(false);
    f.signalOrder.clear();
    // Moves of a trillionth of a metre count as none: the block stays at 0 and nothing is emitted.
    f.depth.onBlockPosChanged(1e-12);
    f.depth.onBlockPosChanged(-1e-12);
    QCOMPARE(f.depth.blockPos(), 0.0);
    QCOMPARE(f.depth.bitDepth(), 100.0);
    QVERIFY(f.signalOrder.isEmpty());
    // No number: a damaged calibration must not poison the depths.
    f.depth.onBlockPosChanged(std::numeric_limits<double>::quiet_NaN());
    f.depth.onBlockPosChanged(std::numeric_limits<double>::infinity());
    QCOMPARE(f.depth.blockPos(), 0.0);
    QCOMPARE(f.depth.bitDepth(), 100.0);
    QVERIFY(f.signalOrder.isEmpty());
}

void DepthControllerTest::slipsInMoveOnlyTheBlock()
{
    ControllerFixture f;
    f.startDrilling();
    // Setting the slips emits one depth change though no depth moved.
    f.depth.setSlipsIn(true);
    QCOMPARE(f.signalOrder, QStringList{QStringLiteral("depth")});
    f.signalOrder.clear();
    f.depth.onBlockPosChanged(25.0);
    QCOMPARE(f.depth.blockPos(), 25.0);
    QCOMPARE(f.depth.bitDepth(), 100.0);
    QCOMPARE(f.depth.holeDepth(), 100.0);
    QVERIFY(f.signalOrder.isEmpty());
    f.depth.setSlipsIn(false);
    // With the slips back out the move counts from 25 m, where the slips left the block, so 0.5 m
    // down puts the bit at 100.5.
    f.depth.onBlockPosChanged(24.5);
    QCOMPARE(f.depth.bitDepth(), 100.5);
}

void DepthControllerTest::nothingMovesBeforeABitDepth()
{
    ControllerFixture f;
    f.depth.setSlipsIn(false);
    f.signalOrder.clear();
    // Without a bit depth the block is still followed, but depths and ROP stay null and nothing is
    // emitted.
    f.depth.onBlockPosChanged(16.0);
    f.depth.onBlockPosChanged(15.0);
    QCOMPARE(f.depth.blockPos(), 15.0);
    QCOMPARE(f.depth.bitDepth(), MwdNullValue);
    QCOMPARE(f.depth.holeDepth(), MwdNullValue);
    QCOMPARE(f.depth.rop(), MwdNullValue);
    QVERIFY(f.signalOrder.isEmpty());
}

void DepthControllerTest::bitExtendsTheHole()
{
    ControllerFixture f;
    f.startDrilling();
    // One metre down takes bit and hole to 101 and puts the bit on bottom; two metres up lifts
    // only the bit, and each move emits one depth change.
    f.depth.onBlockPosChanged(15.0);
    QCOMPARE(f.depth.bitDepth(), 101.0);
    QCOMPARE(f.depth.holeDepth(), 101.0);
    QVERIFY(f.depth.onBottom());
    f.depth.onBlockPosChanged(17.0);
    QCOMPARE(f.depth.bitDepth(), 99.0);
    QCOMPARE(f.depth.holeDepth(), 101.0);
    QVERIFY(!f.depth.onBottom());
    QCOMPARE(f.signalOrder, (QStringList{QStringLiteral("depth"), QStringLiteral("depth")}));
}

void DepthControllerTest::ropOverTheDrilledDistance()
{
    ControllerFixture f;
    f.startDrilling();
    // By default ROP waits for 0.4 m of new hole.
    QCOMPARE(f.depth.ropDistance(), 0.4);
    // The first metre on bottom sets the reference at 101 m but gives no rate yet.
    f.depth.onBlockPosChanged(15.0);
    QCOMPARE(f.depth.rop(), MwdNullValue);
    QCOMPARE(f.depth.ropDepth(), 101.0);
    QCOMPARE(f.signalOrder, QStringList{QStringLiteral("depth")});
    f.signalOrder.clear();

    f.clock->advance(3min);
    f.depth.onBlockPosChanged(14.8); // 0.2 m: not yet
    QCOMPARE(f.depth.rop(), MwdNullValue);
    f.clock->advance(3min);
    // 0.4 m in 6 minutes is 0.4 / 0.1 h = 4 m/h; on this move rop is emitted before depth.
    f.depth.onBlockPosChanged(14.6);
    QCOMPARE(f.depth.rop(), 4.0);
    QCOMPARE(f.depth.ropDepth(), f.depth.bitDepth());
    QCOMPARE(f.signalOrder, (QStringList{QStringLiteral("depth"), QStringLiteral("rop"), QStringLiteral("depth")}));
}

void DepthControllerTest::ropSpansTimeOffBottom()
{
    ControllerFixture f;
    f.startDrilling();
    f.depth.onBlockPosChanged(15.0); // reference at 101 m
    f.clock->advance(3min);
    f.depth.onBlockPosChanged(16.0); // off bottom
    f.clock->advance(9min);
    f.depth.onBlockPosChanged(15.0); // back on bottom, nothing drilled yet
    QCOMPARE(f.depth.rop(), MwdNullValue);
    f.depth.onBlockPosChanged(14.0); // 1 m drilled, 12 minutes after the reference
    // Time off bottom counts: 1 m in 12 minutes gives 5 m/h.
    QCOMPARE(f.depth.rop(), 5.0);
}

void DepthControllerTest::ropWithoutSavingEmitsNothing()
{
    ControllerFixture f;
    // With saving off the rate is still worked out, 1 m in 6 minutes = 10 m/h, but ropChanged
    // never fires.
    f.depth.setRopSave(false);
    f.startDrilling();
    f.depth.onBlockPosChanged(15.0);
    f.clock->advance(6min);
    f.depth.onBlockPosChanged(14.0);
    QCOMPARE(f.depth.rop(), 10.0);
    QVERIFY(!f.signalOrder.contains(QStringLiteral("rop")));
}

// Two movements at the same instant would give an infinite rate.
void DepthControllerTest::ropNeedsTimeToPass()
{
    ControllerFixture f;
    f.startDrilling();
    f.depth.onBlockPosChanged(15.0);
    // A metre with no time passed leaves the rate null and keeps the reference, so an hour later 2
    // m, from 101 to 103, gives 2 m/h.
    f.depth.onBlockPosChanged(14.0);
    QCOMPARE(f.depth.rop(), MwdNullValue);
    QCOMPARE(f.depth.ropDepth(), 101.0);
    f.clock->advance(1h);
    f.depth.onBlockPosChanged(13.0);
    QCOMPARE(f.depth.rop(), 2.0);
}

void DepthControllerTest::eachKindOncePerChange()
{
    testsupport::TempProject project;
    QVERIFY(project.isOpen());
    ControllerFixture f;
    // takeDepth hands each kind out once per change: null before any depth, the value once, then
    // null until the next change.
    QCOMPARE(f.depth.takeDepth(depth::BitDepth), MwdNullValue);
    f.startDrilling();
    QCOMPARE(f.depth.takeDepth(depth::BitDepth), 100.0);
    QCOMPARE(f.depth.takeDepth(depth::BitDepth), MwdNullValue);
    QCOMPARE(f.depth.takeDepth(depth::DpDepth), 100.0);
    QCOMPARE(f.depth.takeDepth(depth::DpDepth), MwdNullValue);
    // Kinds outside the known range give null.
    QCOMPARE(f.depth.takeDepth(5), MwdNullValue);
    QCOMPARE(f.depth.takeDepth(-1), MwdNullValue);
    QCOMPARE(f.depth.takeDepth(depth::HoleDepth), 100.0);
    // A movement hands every kind out again.
    f.depth.onBlockPosChanged(17.0);
    // The move hands out bit 99 and the unchanged hole 100 again.
    QCOMPARE(f.depth.takeDepth(depth::BitDepth), 99.0);
    QCOMPARE(f.depth.takeDepth(depth::HoleDepth), 100.0);
    // So does a corrected bit depth, but not a corrected hole depth.
    f.depth.setHoleDepth(150.0);
    QCOMPARE(f.depth.takeDepth(depth::HoleDepth), MwdNullValue);
    f.depth.setBitDepth(98.0);
    // The bit correction to 98 hands out the hole at its corrected 150.
    QCOMPARE(f.depth.takeDepth(depth::HoleDepth), 150.0);
    // With the slips in a movement hands nothing out.
    f.depth.setSlipsIn(true);
    f.depth.onBlockPosChanged(10.0);
    // The 98 comes from the bit correction above, not from the move, and is handed out only once.
    QCOMPARE(f.depth.takeDepth(depth::BitDepth), 98.0);
    QCOMPARE(f.depth.takeDepth(depth::BitDepth), MwdNullValue);
}

void DepthControllerTest::bitDepthCorrections()
{
    ControllerFixture f;
    // A bit depth below the hole drags the hole with it; a shallower one leaves the hole at 120,
    // and each of the three corrections emits once.
    f.depth.setBitDepth(100.0);
    QCOMPARE(f.depth.holeDepth(), 100.0);
    f.depth.setBitDepth(120.0);
    QCOMPARE(f.depth.bitDepth(), 120.0);
    QCOMPARE(f.depth.holeDepth(), 120.0);
    f.depth.setBitDepth(80.0);
    QCOMPARE(f.depth.bitDepth(), 80.0);
    QCOMPARE(f.depth.holeDepth(), 120.0);
    QCOMPARE(f.signalOrder.size(), 3);
    // The ROP reference and the bottom flag stay.
    QVERIFY(!f.depth.onBottom());
    QCOMPARE(f.depth.ropDepth(), MwdNullValue);
}

void DepthControllerTest::holeDepthCorrections()
{
    ControllerFixture f;
    f.depth.setBitDepth(100.0);
    f.signalOrder.clear();
    // A change within a relative 1e-13 counts as none: no new value, no signal.
    f.depth.setHoleDepth(100.0 * (1 + 1e-13));
    QCOMPARE(f.depth.holeDepth(), 100.0);
    QVERIFY(f.signalOrder.isEmpty());
    f.depth.setHoleDepth(90.0); // shallower than the bit is allowed
    QCOMPARE(f.depth.holeDepth(), 90.0);
    QCOMPARE(f.depth.bitDepth(), 100.0);
    QCOMPARE(f.signalOrder, QStringList{QStringLiteral("depth")});
    // Setting the same hole depth twice emits once, so the count is 2 with the 90 m change.
    f.depth.setHoleDepth(0.0);
    f.depth.setHoleDepth(0.0);
    QCOMPARE(f.signalOrder.size(), 2);
}

void DepthControllerTest::sensorDepthsFollowTheBitRun()
{
    testsupport::TempProject project;
    QVERIFY(project.isOpen());
    ControllerFixture f;
    // Offsets are read for every kind, out-of-range ones too, and all are 0 before any distance is
    // stored.
    const QVariant runsBefore = testsupport::sqlValue(QStringLiteral("SELECT COUNT(*) FROM br"));
    for (int kind = -1; kind <= 5; ++kind)
        QCOMPARE(f.depth.sensorOffset(kind), 0.0);
    // Asking for an offset makes no bit run.
    QCOMPARE(testsupport::sqlValue(QStringLiteral("SELECT COUNT(*) FROM br")), runsBefore);

    MwdBitruns* runs = MwdBitruns::instance();
    const int id = runs->current()->id();
    // The current bit run's distances are changed in the database and reloaded; kinds 2, 3 and 4
    // take dpDistance, gpDistance and rpDistA.
    QVERIFY(testsupport::sqlExec(
        QStringLiteral("UPDATE br SET dpDistance = 10, gpDistance = 5, rpDistA = 7.5 WHERE brId = %1").arg(id)));
    runs->reload(id);
    const QList<double> offsets{0.0, 0.0, 10.0, 5.0, 7.5, 0.0};
    for (int kind = 0; kind <= 5; ++kind)
        QCOMPARE(f.depth.sensorOffset(kind), offsets[kind]);
    // A sensor depth is the bit depth minus its offset, null while the bit depth is: 1000 − 10 =
    // 990, 1000 − 5 = 995, 1000 − 7.5 = 992.5.
    QCOMPARE(f.depth.depth(depth::DpDepth), MwdNullValue);
    f.depth.setBitDepth(1000.0);
    QCOMPARE(f.depth.depth(depth::DpDepth), 990.0);
    QCOMPARE(f.depth.depth(depth::GdpDepth), 995.0);
    QCOMPARE(f.depth.depth(depth::ResDepth), 992.5);
    QCOMPARE(f.depth.depth(5), MwdNullValue);
}

void DepthControllerTest::settingsFromTheStore_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("slipsIn");
    QTest::addColumn<bool>("relog");
    QTest::addColumn<double>("ropDistance");
    QTest::addColumn<bool>("ropSave");
    QTest::addColumn<bool>("dumpEnabled");
    QTest::addColumn<int>("firstCounter");
    // Defaults: slips in, relog on, 0.4 m ROP distance, ROP saved, dump off, and the first
    // drawworks layer at counter 10000.
    QTest::newRow("nothing stored") << QVariant() << true << true << 0.4 << true << false << 10000;
    QTest::newRow("garbage") << QVariant(QByteArray("\xff{[not json")) << true << true << 0.4 << true << false << 10000;
    QTest::newRow("an array") << QVariant(QStringLiteral("[1,2]")) << true << true << 0.4 << true << false << 10000;
    // Fields of the wrong type, and a layer list with an incomplete point, fall back to their
    // defaults.
    QTest::newRow("wrong types") << QVariant(QStringLiteral(R"({"slips_in":"no","relog":3,"rop":{"distance":"x","save":1},)"
                                                            R"("dump":[],"drawworks":{"layers":[{"x":1}]}})"))
                                 << true << true << 0.4 << true << false << 10000;
    // 0 m lies outside the dialog's range, so the default 0.4 m is kept.
    QTest::newRow("distance outside the dialog's range")
        << QVariant(QStringLiteral(R"({"rop":{"distance":0}})")) << true << true << 0.4 << true << false << 10000;
    QTest::newRow("all given, as text")
        << QVariant(QStringLiteral(R"({"slips_in":false,"relog":false,"rop":{"distance":1.5,"save":false},)"
                                   R"("dump":{"enable":true,"directory":"/tmp"},)"
                                   R"("drawworks":{"layers":[{"x":500,"y":0},{"x":600,"y":1}]}})"))
        << false << false << 1.5 << false << true << 500;
    // The JSON may be stored as bytes as well as text; fields left out keep their defaults.
    QTest::newRow("all given, as bytes")
        << QVariant(QByteArray(R"({"slips_in":false,"drawworks":{"layers":[{"x":7,"y":0},{"x":9,"y":1}]}})"))
        << false << true << 0.4 << true << false << 7;
}

void DepthControllerTest::settingsFromTheStore()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, slipsIn);
    QFETCH(bool, relog);
    QFETCH(double, ropDistance);
    QFETCH(bool, ropSave);
    QFETCH(bool, dumpEnabled);
    QFETCH(int, firstCounter);
    // With nothing stored the setting stays as init cleared it.
    if (stored.isValid())
        setSettingValue("depth", stored);
    ControllerFixture f;
    QCOMPARE(f.depth.slipsIn(), slipsIn);
    QCOMPARE(f.depth.relog(), relog);
    QCOMPARE(f.depth.ropDistance(), ropDistance);
    QCOMPARE(f.depth.ropSave(), ropSave);
    QCOMPARE(f.depth.dump().enabled(), dumpEnabled);
    QCOMPARE(f.depth.drawworks()->layers().layers().first().counter, firstCounter);
    // Depths are never restored from the settings.
    QCOMPARE(f.depth.bitDepth(), MwdNullValue);
    QCOMPARE(f.depth.holeDepth(), MwdNullValue);
}

void DepthControllerTest::settingsAreSavedWhenAsked()
{
    QTemporaryDir folder;
    {
        ControllerFixture f;
        // setSlipsIn alone stores nothing, but setRelog writes the whole object, including the
        // slips already set to false.
        f.depth.setSlipsIn(false);
        QVERIFY(!settingValue("depth").isValid());
        f.depth.setRelog(false);
        QCOMPARE(storedDepthSettings()[QLatin1String("slips_in")], QJsonValue(false));
        f.depth.setRopDistance(2.25);
        f.depth.setRopSave(false);
        f.depth.dump().setDirectory(folder.path());
        f.depth.dump().setEnabled(true);
        f.depth.drawworks()->setLayers(depth::DrawworksLayers({{0, 0.0}, {1000, 10.0}}));
        f.depth.setSlipsIn(true);
        // The explicit save stores slips_in true, which setSlipsIn alone would not; the controller
        // is gone before the check.
        f.depth.saveSettings();
    }
    // QJsonObject keeps its keys sorted, and the compact form writes 10.0 as 10.
    const QString expected = QStringLiteral(R"({"drawworks":{"layers":[{"x":0,"y":0},{"x":1000,"y":10}]},)"
                                            R"("dump":{"directory":"%1","enable":true},"relog":false,)"
                                            R"("rop":{"distance":2.25,"save":false},"slips_in":true})")
                                 .arg(folder.path());
    QCOMPARE(settingValue("depth").toString(), expected);
    // A new controller reads back everything saved.
    ControllerFixture again;
    QVERIFY(again.depth.slipsIn());
    QVERIFY(!again.depth.relog());
    QCOMPARE(again.depth.ropDistance(), 2.25);
    QCOMPARE(again.depth.dump().directory(), folder.path());
    QCOMPARE(again.depth.drawworks()->layers(), depth::DrawworksLayers({{0, 0.0}, {1000, 10.0}}));
}

void DepthControllerTest::counterReportsMoveTheBlock()
{
    ControllerFixture f;
    QSignalSpy moves(f.depth.drawworks(), &depth::DrawWorksBiu04::blockPosChanged);
    QSignalSpy bases(f.depth.drawworks(), &depth::DrawWorksBiu04::blockPosRebased);
    // The default table puts 11360 at 16 m and 11450 at 17 m; the first nonzero reading only sets
    // the base, the repeat is no change, and 700 ms later the 1 m rise is a move.
    f.depth.drawworks()->onCounterChanged(0); // the first counter of 0 is no change
    f.depth.drawworks()->onCounterChanged(11360); // the first reading: the block is there
    f.depth.drawworks()->onCounterChanged(11360);
    f.clock->advance(700ms);
    f.depth.drawworks()->onCounterChanged(11450);
    QCOMPARE(bases.size(), 1);
    QCOMPARE(bases.first().first().toDouble(), 16.0);
    QCOMPARE(moves.size(), 1);
    QCOMPARE(moves.first().first().toDouble(), 17.0);
    QCOMPARE(f.depth.blockPos(), 17.0);
    QCOMPARE(f.depth.drawworks()->lastCounter(), 11450u);
    // Sane readings log nothing.
    QVERIFY(f.logger->errors().isEmpty() && f.logger->infos().isEmpty());

    // A unit below its start wraps to the top of the 32 bits: one count below 0.
    setSettingValue("depth", QByteArray(R"({"drawworks":{"layers":[{"x":0,"y":0},{"x":1000,"y":10}]}})"));
    // At 0.01 m per count the block starts at 0.05 m; 0xFFFFFFFF reads as one count below 0, so
    // -0.01 m, a sane move.
    ControllerFixture zeroAtStart;
    zeroAtStart.depth.drawworks()->onCounterChanged(5);
    zeroAtStart.clock->advance(700ms);
    zeroAtStart.depth.drawworks()->onCounterChanged(0xFFFFFFFFu);
    QCOMPARE(zeroAtStart.depth.blockPos(), -0.01);
}

void DepthControllerTest::dumpRecordsAcceptedMovements()
{
    QTemporaryDir folder;
    ControllerFixture f;
    f.depth.dump().setDirectory(folder.path());
    f.depth.dump().setEnabled(true);
    // The pressure given here is written with each record.
    f.depth.setPressure(152.25);
    // Before a bit depth a move is not recorded.
    f.depth.onBlockPosChanged(16.0); // no bit depth yet
    f.startDrilling();
    // First record: bit 101 m, block 15 m, at the clock's start time.
    f.depth.onBlockPosChanged(15.0);
    f.clock->advance(5s);
    f.depth.setSlipsIn(true);
    f.depth.onBlockPosChanged(20.0); // slips in: no record
    f.depth.setSlipsIn(false);
    f.clock->advance(5s);
    // With the slips out again the 1 m rise from 20 m lifts the bit from 101 to 100, recorded 10 s
    // after the first.
    f.depth.onBlockPosChanged(21.0);
    // flush writes the pending records before the file is read.
    f.depth.dump().flush();
    QFile file(folder.filePath(QStringLiteral("depth-2024-05-01.csv")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // One line per accepted move: time, bit depth and block height to two places, pressure to
    // four, split by ";" and ended by CRLF; the file name carries the clock's date.
    QCOMPARE(file.readAll(), QByteArray("2024-05-01T12:00:00.0000000Z;101.00;15.00;152.2500\r\n"
                                        "2024-05-01T12:00:10.0000000Z;100.00;21.00;152.2500\r\n"));
}

void DepthControllerTest::travelCheckVerdicts_data()
{
    using Check = depth::BlockTravelCheck;
    // Heights in metres and each report's time in milliseconds; judge takes nanoseconds.
    QTest::addColumn<QList<double>>("heights");
    QTest::addColumn<QList<int>>("atMs");
    QTest::addColumn<QList<int>>("verdicts");
    // The default table's travel is 0 to 40 m: sane from -50 to 90 m.
    QTest::newRow("the first reading is a base") << QList<double>{16.0} << QList<int>{0} << QList<int>{Check::Base};
    // 3 m in 0.7 s, about 4.3 m/s, is within reach.
    QTest::newRow("a move within reach") << QList<double>{16.0, 13.0} << QList<int>{0, 700}
                                         << QList<int>{Check::Base, Check::Move};
    // Reports at the same instant are moves, not too fast.
    QTest::newRow("reports held up arrive at once") << QList<double>{16.0, 19.4, 22.8} << QList<int>{0, 0, 0}
                                                     << QList<int>{Check::Base, Check::Move, Check::Move};
    // 4 m in 0.7 s is about 5.7 m/s, too fast; the next reading becomes a new base, and 0.5 m from
    // there is a move.
    QTest::newRow("a jump no block makes") << QList<double>{16.0, 20.0, 20.5, 21.0} << QList<int>{0, 700, 1400, 2100}
                                           << QList<int>{Check::Base, Check::TooFast, Check::Base, Check::Move};
    // 23 m in 10 s is only 2.3 m/s.
    QTest::newRow("far after a long silence") << QList<double>{16.0, 39.0} << QList<int>{0, 10000}
                                              << QList<int>{Check::Base, Check::Move};
    // 90.5 and -50.5 lie outside -50 to 90; after them 89.5 is a new base.
    QTest::newRow("far outside the travel") << QList<double>{16.0, 90.5, -50.5, 89.5, 89.0}
                                            << QList<int>{0, 700, 1400, 2100, 2800}
                                            << QList<int>{Check::Base, Check::FarOutside, Check::FarOutside, Check::Base,
                                                          Check::Move};
    // NaN counts as far outside, and the next number is a base.
    QTest::newRow("no number") << QList<double>{std::numeric_limits<double>::quiet_NaN(), 16.0} << QList<int>{0, 700}
                               << QList<int>{Check::FarOutside, Check::Base};
}

void DepthControllerTest::travelCheckVerdicts()
{
    QFETCH(QList<double>, heights);
    QFETCH(QList<int>, atMs);
    QFETCH(QList<int>, verdicts);
    const depth::DrawworksLayers layers = depth::DrawworksLayers::defaultTable();
    depth::BlockTravelCheck check;
    QList<int> seen;
    for (qsizetype i = 0; i < heights.size(); ++i)
        seen << check.judge(heights[i], int64_t(atMs[i]) * 1'000'000, layers);
    QCOMPARE(seen, verdicts);
    // However short the table, the margin is 50 m.
    const depth::BlockTravelCheck::Travel travel =
        depth::BlockTravelCheck::saneTravel(depth::DrawworksLayers({{0, 0.0}, {100, 1.0}}));
    QCOMPARE(travel.lowest, -50.0);
    QCOMPARE(travel.highest, 51.0);
}

// With the bit at 1000 m: a counter that jumps, wraps at 2^31 and comes back
// moves no depth, and the operator reads it once each way; depth then
// follows again from where the counter came back.
void DepthControllerTest::badCounterReadingsMoveNoDepth()
{
    ControllerFixture f;
    depth::DrawWorksBiu04& drawworks = *f.depth.drawworks();
    // Each report comes 700 ms after the one before.
    const auto report = [&](uint32_t counter) {
        f.clock->advance(700ms);
        drawworks.onCounterChanged(counter);
    };
    // 11360 is the base at 16 m; 11275 takes the block down 1 m to 15 m and the bit to 1001.
    report(11360);
    f.depth.setBitDepth(1000.0);
    f.depth.setSlipsIn(false);
    report(11275);
    QCOMPARE(f.depth.bitDepth(), 1001.0);

    // 13586 would jump to 40 m in 0.7 s; the counters around 2^31 come while depth already stands
    // still, and none moves block or depth.
    for (const uint32_t bad : {13586u, 0x7FFFFFFFu, 0x80000000u, 0x80000001u}) {
        report(bad);
        QCOMPARE(f.depth.bitDepth(), 1001.0);
        QCOMPARE(f.depth.holeDepth(), 1001.0);
        QCOMPARE(f.depth.blockPos(), 15.0);
    }
    // One error for the whole run of bad readings.
    QCOMPARE(f.logger->errors(),
             QStringList{"Drawworks counter 13586 ignored: the block would have jumped from 15.00 m to 40.00 m, "
                         "faster than 5 m/s. Depth stands still until the counter reads sane again."});
    QVERIFY(f.logger->infos().isEmpty());

    // 12530 at 29 m is sane and becomes the new base: the block moves, the bit does not, and one
    // info line is logged.
    report(12530);
    QCOMPARE(f.depth.blockPos(), 29.0);
    QCOMPARE(f.depth.bitDepth(), 1001.0);
    QCOMPARE(f.logger->infos(), QStringList{"Depth follows the drawworks again from counter 12530, the block at 29.00 m"});
    // From there 1 m down deepens bit and hole to 1002.
    report(12440);
    QCOMPARE(f.depth.bitDepth(), 1002.0);
    QCOMPARE(f.depth.holeDepth(), 1002.0);

    // Wrapped first: far outside the travel, and told so.
    report(0x80000000u);
    // After a sane spell a bad reading is logged again; 2^31 puts the block at -25264631.15 m, far
    // outside the travel.
    QCOMPARE(f.logger->errors().size(), 2);
    QVERIFY2(f.logger->errors().last().startsWith(
                 "Drawworks counter 2147483648 ignored: it puts the block at -25264631.15 m, far outside the calibrated "
                 "travel (only -50.00 to 90.00 m are taken)."),
             qPrintable(f.logger->errors().last()));
    QCOMPARE(f.depth.bitDepth(), 1002.0);
}

// A new calibration changes the block's height, not its place: the bit
// stays. (Counters the operator loads go through the link: tst_drawworks_link.)
void DepthControllerTest::newCalibrationMovesNoDepth()
{
    ControllerFixture f;
    depth::DrawWorksBiu04& drawworks = *f.depth.drawworks();
    // Counter 10000 is 0 m in the default table.
    drawworks.onCounterChanged(10000);
    f.depth.setBitDepth(1000.0);
    f.depth.setSlipsIn(false);
    QCOMPARE(f.depth.blockPos(), 0.0);

    // The new table puts the same counter at 2 m; the block's height jumps, the bit stays at 1000,
    // and nothing is logged.
    drawworks.setLayers(depth::DrawworksLayers({{10000, 2.0}, {20000, 102.0}}));
    QCOMPARE(f.depth.blockPos(), 2.0);
    QCOMPARE(f.depth.bitDepth(), 1000.0);
    f.clock->advance(700ms);
    // 100 counts at 0.01 m each lift the block 1 m and the bit to 999.
    drawworks.onCounterChanged(10100);
    QCOMPARE(f.depth.bitDepth(), 999.0);
    QVERIFY(f.logger->errors().isEmpty() && f.logger->infos().isEmpty());
}

VELMORA_TEST_MAIN(DepthControllerTest)
#include "tst_depth_controller.moc"
