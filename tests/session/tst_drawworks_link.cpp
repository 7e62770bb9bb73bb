// The drawworks counter as the depth follows it through the real receiver
// link: the box's depth-logging unit reports its count on a pseudo-terminal,
// counters the operator loads go out to it, and the bit depth is checked
// against the block's real travel.
#include "comm/BiuUnitCommands.h"
#include "session/DepthController.h"
#include "session/DrawWorksBiu04.h"
#include "tests/support/LinkOnBox.h"
#include "tests/support/ManualLinkClock.h"
#include "tests/support/ManualSessionClock.h"
#include "tests/support/RecordingLogger.h"
#include "tests/support/TestMain.h"

#include <QSettings>
#include <QtTest>

#include <chrono>
#include <cmath>

using depth::DepthController;
using depth::DrawworksLayers;
using namespace std::chrono_literals;
using namespace testsupport;

namespace {

constexpr double kStartDepth = 1000.0;

// The depth-logging unit: its count and the block it follows. Loads change
// the count, never the block; real travel is what the block moved.
struct Unit {
    uint32_t counter;
    double height;

    explicit Unit(uint32_t start) : counter(start), height(DrawworksLayers::defaultTable().height(int32_t(start))) {}
    void move(int counts)
    {
        const DrawworksLayers table = DrawworksLayers::defaultTable();
        height += table.height(int32_t(counter) + counts) - table.height(int32_t(counter));
        counter = uint32_t(int32_t(counter) + counts);
    }
    void moveTo(double metres) { move(DrawworksLayers::defaultTable().counter(metres) - int32_t(counter)); }
};

// A depth controller on a link to a fake box whose unit reports only when
// the test says so. The link's clock times the reports; the session's clock
// is the window's, which takes them.
struct DrawworksOnLink {
    DrawworksOnLink()
    {
        QObject::connect(&line.link, &Biu03Connection::counterRead, &context,
                         [this](const CounterReading&) { ++readings; });
    }

    bool start(uint32_t counter)
    {
        if (!line.start())
            return false;
        if (!report(counter))
            return false;
        depth.setBitDepth(kStartDepth);
        depth.setSlipsIn(false);
        return true;
    }
    // The unit reports `afterMs` of the link's time after its last report;
    // true once the depth took the report.
    bool report(uint32_t counter, int64_t afterMs = 700)
    {
        linkClock->advanceMs(afterMs);
        const int before = readings;
        line.box.sendFrame(kBiuDepthLogging, kBiuCounterCommand, FakeReceiverBox::counterPayload(counter));
        return QTest::qWaitFor([&] { return readings > before; }, 15000);
    }
    // The operator loads a counter ("Block Height", Reset); true once the box has it.
    bool load(uint32_t counter)
    {
        const size_t before = line.box.framesTo(kBiuDepthLogging, kBiuCounterSettingsCommand).size();
        depth.drawworks()->setCounter(counter);
        return QTest::qWaitFor(
            [&] { return line.box.framesTo(kBiuDepthLogging, kBiuCounterSettingsCommand).size() > before; }, 15000);
    }
    bool loadHeight(double height) { return load(uint32_t(depth.drawworks()->layers().counter(height))); }

    std::shared_ptr<ManualLinkClock> linkClock = std::make_shared<ManualLinkClock>();
    LinkOnBox line{linkClock};
    std::shared_ptr<ManualSessionClock> sessionClock = manualSessionClock();
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    DepthController depth{&line.link, logger, sessionClock};
    QObject context;
    int readings = 0;
};

// One operator's load amid the unit's reports; false when a step could not be made.
using LoadCase = bool (*)(DrawworksOnLink& rig, Unit& unit);

struct NamedLoadCase {
    const char* name;
    uint32_t start;
    LoadCase run;
    bool kept; // the unit kept its own count, and the operator is told
};

const NamedLoadCase kLoadCases[] = {
    // The height already shown: the unit reports the same counter, then the
    // block goes up 3 m and back to it.
    {"the shown height loaded, then away and back", 12530,
     [](DrawworksOnLink& rig, Unit& unit) {
         if (!rig.loadHeight(unit.height) || !rig.report(unit.counter))
             return false;
         unit.move(270);
         if (!rig.report(unit.counter))
             return false;
         unit.move(-270);
         return rig.report(unit.counter);
     },
     false},
    // 17 m loaded while the block is at 16 m; it rises 2 counts before the poll.
    {"moved 2 counts before the poll", 11360,
     [](DrawworksOnLink& rig, Unit& unit) {
         if (!rig.loadHeight(17.0))
             return false;
         unit.counter = 11450;
         unit.move(2);
         return rig.report(unit.counter);
     },
     false},
    // Reset puts the unit at 10000 (0 m) while the block is at 29 m; it then rises.
    {"Reset, then a move", 12530,
     [](DrawworksOnLink& rig, Unit& unit) {
         if (!rig.load(10000))
             return false;
         unit.counter = 10000;
         unit.move(100);
         return rig.report(unit.counter);
     },
     false},
    // 19 m loaded at 29 m, and the unit keeps its count: the block then goes
    // down through the counter that was loaded, 2.5 m a report.
    {"a load never echoed", 12530,
     [](DrawworksOnLink& rig, Unit& unit) {
         if (!rig.loadHeight(19.0))
             return false;
         for (const double height : {26.5, 24.0, 21.5, 19.0, 16.5}) {
             unit.moveTo(height);
             if (!rig.report(unit.counter))
                 return false;
         }
         return true;
     },
     true},
    // Going down at 2 m/s, 1.4 m a report; the operator corrects the height by
    // 0.5 m between two reports, and the trip goes on.
    {"a load during a trip", 12530,
     [](DrawworksOnLink& rig, Unit& unit) {
         for (int i = 0; i < 2; ++i) {
             unit.move(-126);
             if (!rig.report(unit.counter))
                 return false;
         }
         const uint32_t loaded = uint32_t(DrawworksLayers::defaultTable().counter(unit.height + 0.5));
         if (!rig.load(loaded))
             return false;
         unit.counter = loaded;
         for (int i = 0; i < 3; ++i) {
             unit.move(-126);
             if (!rig.report(unit.counter))
                 return false;
         }
         return true;
     },
     false},
};

} // namespace

class DrawworksLinkTest : public QObject {
    Q_OBJECT
private slots:
    void init() { QSettings().clear(); }
    void loadedCounterMovesTheBitByRealTravel_data();
    void loadedCounterMovesTheBitByRealTravel();
    void fastTripTakenLateMovesTheBitExactly();
};

void DrawworksLinkTest::loadedCounterMovesTheBitByRealTravel_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kLoadCases)); ++i)
        QTest::newRow(kLoadCases[i].name) << i;
}

// The block moves the bit by what it travelled, a load or not: the unit's
// first report after a load is measured from the counter loaded, whatever it
// reads, and no load waits for a report that equals it.
void DrawworksLinkTest::loadedCounterMovesTheBitByRealTravel()
{
    QFETCH(int, index);
    const NamedLoadCase& loadCase = kLoadCases[index];
    DrawworksOnLink rig;
    Unit unit(loadCase.start);
    QVERIFY(rig.start(unit.counter));
    const double startHeight = unit.height;
    QVERIFY(loadCase.run(rig, unit));

    const double travelDown = startHeight - unit.height;
    QVERIFY2(std::fabs(rig.depth.bitDepth() - (kStartDepth + travelDown)) < 1e-9,
             qPrintable(QStringLiteral("bit at %1 m, real travel %2 m")
                            .arg(rig.depth.bitDepth(), 0, 'f', 4)
                            .arg(travelDown, 0, 'f', 4)));
    QCOMPARE(rig.depth.holeDepth(), std::max(kStartDepth, rig.depth.bitDepth()));
    const QStringList told = rig.logger->errors();
    if (loadCase.kept) {
        QCOMPARE(told, QStringList{"The depth-logging unit did not take the counter 11630 loaded into it: it reads "
                                   "12305. Depth follows the unit's own count; load the block height again."});
    } else {
        QVERIFY2(told.isEmpty(), qPrintable(told.join('\n')));
    }
}

// A trip at 4 m/s, read every 1.1 s: 4.4 m between reports. The window is
// busy 0.6 s of every 1.1 s and takes every other report that late, so two
// reports come to it 0.5 s apart; the link's times are the ones that count.
void DrawworksLinkTest::fastTripTakenLateMovesTheBitExactly()
{
    DrawworksOnLink rig;
    Unit unit(13586);
    QVERIFY(rig.start(unit.counter));
    const double startHeight = unit.height;
    for (int i = 1; i <= 9; ++i) {
        rig.sessionClock->advance(i % 2 ? 1700ms : 500ms);
        unit.moveTo(40.0 - 4.4 * i);
        QVERIFY(rig.report(unit.counter, 1100));
    }
    QVERIFY2(rig.logger->errors().isEmpty(), qPrintable(rig.logger->errors().join('\n')));
    QVERIFY(std::fabs(rig.depth.bitDepth() - (kStartDepth + startHeight - unit.height)) < 1e-9);
    QVERIFY(std::fabs(rig.depth.holeDepth() - rig.depth.bitDepth()) < 1e-9);
}

VELMORA_TEST_MAIN(DrawworksLinkTest)
#include "tst_drawworks_link.moc"
