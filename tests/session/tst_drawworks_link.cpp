// The drawworks counter as the depth follows it through the real receiver
// link: the box's depth-logging unit reports its count on a pseudo-terminal,
// counters the operator loads go out to it, and the bit depth is checked
// against the block's real travel.
#include "comm/BiuDevices.h"
#include "comm/BiuUnitCommands.h"
#include "comm/DepthCounterProtocol.h"
#include "session/DepthController.h"
#include "session/DrawWorksBiu04.h"
#include "tests/support/LinkOnBox.h"
#include "tests/support/ManualLinkClock.h"
#include "tests/support/ManualSessionClock.h"
#include "tests/support/RecordingLogger.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

#include <chrono>
#include <cmath>
#include <limits>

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

// A depth controller on a link to a fake box whose unit answers the link's
// counter polls with the count the test gives it. The link's clock times the
// reports; the session's clock is the window's, which takes them.
struct DrawworksOnLink {
    DrawworksOnLink()
    {
        line.box.addUnit(kBiuDepthLogging, 0x010000, 0x010200);
        QObject::connect(&line.link, &Biu03Connection::counterEvent, &context, [this](const CounterEvent& event) {
            readings += event.kind == CounterEvent::Reading;
            loadAnswers += event.kind == CounterEvent::LoadAnswered;
        });
        QObject::connect(&line.link, &Biu03Connection::stateChanged, &context,
                         [this](bool state) { runsEnded += !state; });
    }

    // The first report answers the link's search for the unit, 5 s into the run.
    bool start(uint32_t counter)
    {
        if (!line.start())
            return false;
        if (!report(counter, 5000))
            return false;
        depth.setBitDepth(kStartDepth);
        depth.setSlipsIn(false);
        return true;
    }
    // The unit answers the poll the link sends `afterMs` of its time after
    // the last report; true once the depth took the report.
    bool report(uint32_t counter, int64_t afterMs = 700)
    {
        line.box.setCounterPayload(FakeReceiverBox::counterPayload(counter));
        return answerNextPoll(afterMs);
    }
    // The same with what the box counts.
    bool answerNextPoll(int64_t afterMs)
    {
        const int before = readings;
        linkClock->advanceMs(afterMs);
        lastPollAt = linkClock->nanoseconds();
        return QTest::qWaitFor([&] { return readings > before; }, 15000);
    }
    // The operator loads a counter ("Block Height", Reset); true once the
    // frames after it have reached the depth, and the answer to the link's
    // next poll, which waits until no frame from before can come (2.7 s).
    bool load(uint32_t counter)
    {
        const int answered = loadAnswers;
        return writeLoad(counter) && QTest::qWaitFor([&] { return loadAnswers > answered; }, 15000)
            && answerNextPoll(DepthCounterProtocol::answerLimit / 1'000'000);
    }
    // The same, true once the box has it: it goes right after the answer to
    // the link's first poll 2.7 s after the last.
    bool writeLoad(uint32_t counter) { return depth.drawworks()->setCounter(counter) && sendWaitingLoad(); }
    bool sendWaitingLoad()
    {
        const size_t before = loadsOnLine();
        // Right after the answer to a sure poll it goes at once, and so do
        // the polls after it: the clock stays.
        if (!lineSettled())
            return false;
        if (loadsOnLine() > before)
            return true;
        const int64_t sureAt = lastPollAt + DepthCounterProtocol::answerLimit;
        if (sureAt > linkClock->nanoseconds())
            linkClock->advanceNs(sureAt - linkClock->nanoseconds());
        lastPollAt = linkClock->nanoseconds();
        return QTest::qWaitFor([&] { return loadsOnLine() > before; }, 15000);
    }
    bool loadHeight(double height) { return load(uint32_t(depth.drawworks()->layers().counter(height))); }
    size_t loadsOnLine() const { return line.box.framesTo(kBiuDepthLogging, kBiuCounterSettingsCommand).size(); }
    size_t pollsOnLine() const { return line.box.framesTo(kBiuDepthLogging, kBiuCounterCommand).size(); }
    // Disconnect, as the operator does; true once the run has ended.
    bool disconnect()
    {
        const int before = runsEnded;
        line.link.stop();
        return QTest::qWaitFor([&] { return runsEnded > before; });
    }
    // Connect again; true once every frame queued before is on the line.
    bool reconnect()
    {
        line.link.start(line.box.portPath());
        return QTest::qWaitFor([&] { return line.link.queueFrame(buildDisplayTextFrame("")); }, 15000)
            && lineSettled();
    }
    // True once every frame queued so far is on the line: a frame queued
    // after them has come.
    bool lineSettled()
    {
        const size_t shown = line.box.framesTo(kBiuRemoteDisplay).size();
        line.link.sendDisplayText("");
        return QTest::qWaitFor([&] { return line.box.framesTo(kBiuRemoteDisplay).size() > shown; }, 15000);
    }

    std::shared_ptr<ManualLinkClock> linkClock = std::make_shared<ManualLinkClock>();
    LinkOnBox line{linkClock};
    std::shared_ptr<ManualSessionClock> sessionClock = manualSessionClock();
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    DepthController depth{&line.link, logger, sessionClock};
    QObject context;
    int readings = 0;
    int loadAnswers = 0; // the frames after a load, gathered
    int64_t lastPollAt = 0; // link time
    int runsEnded = 0;
};

// One operator's load amid the unit's reports; false when a step could not be made.
using LoadCase = bool (*)(DrawworksOnLink& rig, Unit& unit);

struct NamedLoadCase {
    const char* name;
    uint32_t start;
    LoadCase run;
    bool kept; // the unit kept its own count (took no load), and the operator is told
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
    // 17 m loaded while the block is at 16 m; it then rises 2 counts.
    {"17 m loaded at 16 m, then 2 counts up", 11360,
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
    // 19 m loaded at 29 m, and the unit keeps its count, as its answer to the
    // load's poll shows: the block then goes down through the counter that
    // was loaded, 2.5 m a report.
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

// The window is busy (a modal question, a long redraw) over spans of the
// link's time, in ms from the first reading on; a reading the link makes
// meanwhile is taken when the span ends.
struct WindowStalls {
    int64_t every; // 0: the one span only
    int64_t from;
    int64_t to;

    int64_t takenAt(int64_t readAt) const
    {
        const int64_t into = every > 0 ? readAt % every : readAt;
        return into >= from && into < to ? readAt - into + to : readAt;
    }
};

// The first line's time of each dump file in the folder, as written.
QStringList dumpTimes(const QString& folder)
{
    QStringList times;
    for (const QFileInfo& info : QDir(folder).entryInfoList({"depth-*.csv"}, QDir::Files, QDir::Name)) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("cannot read %1").arg(info.filePath())};
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                times << QString::fromLatin1(line.left(line.indexOf(';')));
    }
    return times;
}

} // namespace

Q_DECLARE_METATYPE(WindowStalls)

class DrawworksLinkTest : public QObject {
    Q_OBJECT
private slots:
    void init() { QSettings().clear(); }
    void loadedCounterMovesTheBitByRealTravel_data();
    void loadedCounterMovesTheBitByRealTravel();
    void fastTripTakenLateMovesTheBitExactly();
    void loadWithoutAnOpenPortIsRefusedAndTold_data();
    void loadWithoutAnOpenPortIsRefusedAndTold();
    void aLoadGoesRightAfterTheAnswerToASurePoll_data();
    void aLoadGoesRightAfterTheAnswerToASurePoll();
    void blockHeightOutsideTheCalibrationIsRefused_data();
    void blockHeightOutsideTheCalibrationIsRefused();
    void counterBeyondWhatTheUnitHoldsIsRefused_data();
    void counterBeyondWhatTheUnitHoldsIsRefused();
    void aUnitThatDoesNotAnswerIsTold_data();
    void aUnitThatDoesNotAnswerIsTold();
    void readingTimesRuleWhileTheWindowStalls_data();
    void readingTimesRuleWhileTheWindowStalls();
};

void DrawworksLinkTest::loadedCounterMovesTheBitByRealTravel_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kLoadCases)); ++i)
        QTest::newRow(kLoadCases[i].name) << i;
}

// The block moves the bit by what it travelled, a load or not: the unit's
// answer to the poll after a load is measured from the counter loaded, and
// one no block could reach from there says the unit did not take it.
void DrawworksLinkTest::loadedCounterMovesTheBitByRealTravel()
{
    QFETCH(int, index);
    const NamedLoadCase& loadCase = kLoadCases[index];
    DrawworksOnLink rig;
    rig.line.box.setTakesLoads(!loadCase.kept);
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
                                   "12530. Depth follows the unit's own count; load the block height again."});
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

void DrawworksLinkTest::loadWithoutAnOpenPortIsRefusedAndTold_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("after Disconnect") << "disconnected";
    QTest::newRow("port never opened") << "never opened";
    QTest::newRow("after the line was lost") << "line lost";
}

// A load is written only through an open port: without one, Apply is refused
// and told, and nothing waits to overwrite the unit's count at the next
// Connect. The block travels 2 m meanwhile, and the bit follows it.
void DrawworksLinkTest::loadWithoutAnOpenPortIsRefusedAndTold()
{
    QFETCH(QString, how);
    DrawworksOnLink rig;
    Unit unit(12530);
    if (how != "never opened")
        QVERIFY(rig.start(unit.counter));
    if (how == "disconnected")
        QVERIFY(rig.disconnect());
    if (how == "line lost") {
        rig.line.box.hangUp();
        QVERIFY(QTest::qWaitFor([&] { return rig.runsEnded > 0; }));
    }
    const double startHeight = unit.height;

    QVERIFY(!rig.depth.setBlockPos(19.0));
    QVERIFY(!rig.depth.drawworks()->setCounter(10000)); // Reset
    QCOMPARE(rig.logger->errors(),
             (QStringList{"Counter 11630 not loaded into the depth-logging unit: the receiver box is not connected.",
                          "Counter 10000 not loaded into the depth-logging unit: the receiver box is not connected."}));
    if (how != "disconnected")
        return;

    unit.moveTo(startHeight - 2.0);
    QVERIFY(rig.reconnect());
    const std::vector<testsupport::BoxFrame> loads = rig.line.box.framesTo(kBiuDepthLogging, kBiuCounterSettingsCommand);
    if (!loads.empty()) // the unit takes what reaches it
        unit.counter = uint32_t(uint8_t(loads.back().payload[1])) | uint32_t(uint8_t(loads.back().payload[2])) << 8;
    QVERIFY(rig.report(unit.counter, 5000));
    QCOMPARE(loads.size(), size_t(0));
    QVERIFY2(std::fabs(rig.depth.bitDepth() - (kStartDepth + 2.0)) < 1e-9,
             qPrintable(QStringLiteral("bit at %1 m for 2 m of travel").arg(rig.depth.bitDepth(), 0, 'f', 4)));
    QCOMPARE(rig.logger->errors().size(), 2);
}

// A load overwrites what the unit counted since its last answer: it goes
// only right after the answer to a sure poll, one written once no answer to
// an earlier poll (2.7 s after it) and no copy of an earlier frame (1.4 s)
// can still come, so that the answer read just before is the block's travel
// up to the load. Applied while a poll waits, or 0.5 s after the last
// answer, it goes 2.7 s after the last poll; the frames after it are
// measured from the counter loaded.
void DrawworksLinkTest::aLoadGoesRightAfterTheAnswerToASurePoll_data()
{
    QTest::addColumn<bool>("pollWaiting");
    QTest::newRow("applied while a poll waits") << true;
    QTest::newRow("applied 0.5 s after the last answer") << false;
}

void DrawworksLinkTest::aLoadGoesRightAfterTheAnswerToASurePoll()
{
    QFETCH(bool, pollWaiting);
    DrawworksOnLink rig;
    Unit unit(12530);
    QVERIFY(rig.start(unit.counter));
    const double startHeight = unit.height;
    unit.move(40); // up before the sure poll

    rig.line.box.setCounterPayload({}); // the unit's answers come by hand
    const size_t pollsBefore = rig.pollsOnLine();
    int64_t lastPollMs = 0; // after the last report
    int64_t nowMs = 0;
    if (pollWaiting) {
        rig.linkClock->advanceMs(700);
        QVERIFY(QTest::qWaitFor([&] { return rig.pollsOnLine() > pollsBefore; }));
        QVERIFY(rig.depth.drawworks()->setCounter(11630)); // 19 m
        // The poll's answer, 200 ms later: a reading, not one a load may follow.
        rig.linkClock->advanceMs(200);
        const int before = rig.readings;
        rig.line.box.sendFrame(kBiuDepthLogging, kBiuCounterCommand, FakeReceiverBox::counterPayload(unit.counter));
        QVERIFY(QTest::qWaitFor([&] { return rig.readings > before; }));
        lastPollMs = 700;
        nowMs = 900;
    } else {
        rig.linkClock->advanceMs(500);
        QVERIFY(rig.depth.drawworks()->setCounter(11630));
        nowMs = 500;
    }
    rig.linkClock->advanceMs(lastPollMs + 2700 - 1 - nowMs);
    QVERIFY(rig.lineSettled());
    QCOMPARE(rig.pollsOnLine(), pollsBefore + (pollWaiting ? 1 : 0));
    QCOMPARE(rig.loadsOnLine(), size_t(0));

    rig.line.box.setTakesLoads(true);
    rig.line.box.setCounterPayload(FakeReceiverBox::counterPayload(unit.counter));
    const int answered = rig.loadAnswers;
    rig.linkClock->advanceMs(1);
    QVERIFY(QTest::qWaitFor([&] { return rig.loadAnswers > answered; }));
    QCOMPARE(rig.loadsOnLine(), size_t(1));
    QCOMPARE(rig.readings, pollWaiting ? 3 : 2); // the base, the poll waiting, the sure poll's answer
    rig.lastPollAt = rig.linkClock->nanoseconds();
    unit.counter = 11630;
    QVERIFY(rig.answerNextPoll(2700));
    unit.move(127); // 1.41 m up
    QVERIFY(rig.report(unit.counter));
    unit.move(-60);
    QVERIFY(rig.report(unit.counter));

    const double travelDown = startHeight - unit.height;
    QVERIFY2(std::fabs(rig.depth.bitDepth() - (kStartDepth + travelDown)) < 1e-9,
             qPrintable(QStringLiteral("bit at %1 m, real travel %2 m")
                            .arg(rig.depth.bitDepth(), 0, 'f', 4)
                            .arg(travelDown, 0, 'f', 4)));
    QVERIFY2(rig.logger->errors().isEmpty(), qPrintable(rig.logger->errors().join('\n')));
}

void DrawworksLinkTest::blockHeightOutsideTheCalibrationIsRefused_data()
{
    QTest::addColumn<QList<double>>("table"); // counter, height, ...
    QTest::addColumn<uint>("software");       // of the depth-logging unit; 0: not known
    QTest::addColumn<double>("height");
    QTest::addColumn<QString>("refusal");     // empty: loaded
    const QList<double> standard{10000, 0.0, 11360, 16.0, 12530, 29.0, 13586, 40.0};
    const QString standardRange = QStringLiteral("covers 0.00 to 40.00 m, and a load can put the block only from "
                                                 "-50.00 to 90.00 m.");
    // The default table's sane travel is -50 m to 90 m.
    QTest::newRow("-200 m") << standard << 0x010200u << -200.0 << "-200.00 m not loaded: the drawworks calibration " + standardRange;
    QTest::newRow("-50.01 m") << standard << 0x010200u << -50.01 << "-50.01 m not loaded: the drawworks calibration " + standardRange;
    QTest::newRow("-50 m") << standard << 0x010200u << -50.0 << QString();
    QTest::newRow("90 m") << standard << 0x010200u << 90.0 << QString();
    QTest::newRow("90.01 m") << standard << 0x010200u << 90.01 << "90.01 m not loaded: the drawworks calibration " + standardRange;
    QTest::newRow("no number") << standard << 0x010200u << std::numeric_limits<double>::quiet_NaN()
                               << "nan m not loaded: the drawworks calibration " + standardRange;
    QTest::newRow("1e308 m, in 15 digits at most") << standard << 0x010200u << 1e308
                                                   << "1e+308 m not loaded: the drawworks calibration " + standardRange;
    QTest::newRow("-12345678901234.5 m") << standard << 0x010200u << -12345678901234.5
                                         << "-12345678901234.5 m not loaded: the drawworks calibration " + standardRange;
    // No counter lies below 0: the table's own start is the lowest load.
    const QList<double> fromZero{0, 0.0, 4000, 40.0};
    QTest::newRow("counter 0 at 0 m: -1 m") << fromZero << 0x010200u << -1.0
                                            << "-1.00 m not loaded: the drawworks calibration covers 0.00 to 40.00 m, "
                                               "and a load can put the block only from 0.00 to 90.00 m.";
    QTest::newRow("counter 0 at 0 m: 0 m") << fromZero << 0x010200u << 0.0 << QString();
    // 2.5 counts a millimetre: a 16-bit counter ends at 26.21 m.
    const QList<double> fine{0, 0.0, 100000, 40.0};
    const QString sixteenBits = QStringLiteral("30.00 m not loaded: the drawworks calibration covers 0.00 to 40.00 m, "
                                               "and a load can put the block only from 0.00 to 26.21 m.");
    QTest::newRow("16 bits: 30 m, version not known") << fine << 0u << 30.0 << sixteenBits;
    QTest::newRow("16 bits: 30 m, version 1.1.9") << fine << 0x010109u << 30.0 << sixteenBits;
    QTest::newRow("32 bits: 30 m") << fine << 0x010200u << 30.0 << QString();
}

// A height whose every report the depth would refuse as far outside, or
// whose counter the unit cannot hold, is refused at Apply and told with the
// calibration's own range and the range a load can reach; nothing goes to
// the unit.
void DrawworksLinkTest::blockHeightOutsideTheCalibrationIsRefused()
{
    QFETCH(QList<double>, table);
    QFETCH(uint, software);
    QFETCH(double, height);
    QFETCH(QString, refusal);
    QList<depth::DrawworksLayer> layers;
    for (qsizetype i = 0; i + 1 < table.size(); i += 2)
        layers.append({int32_t(table[i]), table[i + 1]});
    const DrawworksLayers calibration(layers);
    DrawworksOnLink rig;
    rig.line.box.setTakesLoads(true);
    rig.depth.drawworks()->setLayers(calibration);
    QVERIFY(rig.start(uint32_t(calibration.counter(10.0)))); // the block at 10 m
    if (software != 0)
        rig.line.link.devices()[kBiuDepthLogging] = {0x010000, software};

    const int answered = rig.loadAnswers;
    QCOMPARE(rig.depth.setBlockPos(height), refusal.isEmpty());
    if (refusal.isEmpty()) {
        QVERIFY(rig.sendWaitingLoad());
        QVERIFY(QTest::qWaitFor([&] { return rig.loadAnswers > answered; }));
        QVERIFY(rig.lineSettled());
        QCOMPARE(rig.loadsOnLine(), size_t(1));
        QVERIFY2(rig.logger->errors().isEmpty(), qPrintable(rig.logger->errors().join('\n')));
        return;
    }
    rig.linkClock->advanceMs(2700); // when a load would go
    QVERIFY(rig.lineSettled());
    QCOMPARE(rig.loadsOnLine(), size_t(0));
    QCOMPARE(rig.logger->errors(), QStringList{QStringLiteral("Block height ") + refusal});
}

void DrawworksLinkTest::counterBeyondWhatTheUnitHoldsIsRefused_data()
{
    QTest::addColumn<uint>("software"); // 0: not known
    QTest::addColumn<uint>("counter");
    QTest::addColumn<QString>("refusal"); // empty: loaded
    const QString sixteenBits = QStringLiteral("Counter 65536 not loaded into the depth-logging unit: it holds "
                                               "counters from 0 to 65535 only.");
    QTest::newRow("version not known: 65535") << 0u << 65535u << QString();
    QTest::newRow("version not known: 65536") << 0u << 65536u << sixteenBits;
    QTest::newRow("1.1.9: 65536") << 0x010109u << 65536u << sixteenBits;
    QTest::newRow("1.2.0: 65536") << 0x010200u << 65536u << QString();
    QTest::newRow("1.2.0: 2^31 - 1") << 0x010200u << 2147483647u << QString();
    QTest::newRow("1.2.0: 2^31") << 0x010200u << 2147483648u
                                 << "Counter 2147483648 not loaded into the depth-logging unit: it holds counters "
                                    "from 0 to 2147483647 only.";
}

// A counter the unit cannot hold would reach it cut short: it is refused and
// told, and nothing goes out.
void DrawworksLinkTest::counterBeyondWhatTheUnitHoldsIsRefused()
{
    QFETCH(uint, software);
    QFETCH(uint, counter);
    QFETCH(QString, refusal);
    DrawworksOnLink rig;
    QVERIFY(rig.start(12530));
    if (software != 0)
        rig.line.link.devices()[kBiuDepthLogging] = {0x010000, software};
    QCOMPARE(rig.depth.drawworks()->setCounter(counter), refusal.isEmpty());
    if (refusal.isEmpty())
        QVERIFY(rig.sendWaitingLoad());
    else
        rig.linkClock->advanceMs(2700); // when a load would go
    QVERIFY(rig.lineSettled());
    const std::vector<testsupport::BoxFrame> loads = rig.line.box.framesTo(kBiuDepthLogging, kBiuCounterSettingsCommand);
    if (!refusal.isEmpty()) {
        QCOMPARE(loads.size(), size_t(0));
        QCOMPARE(rig.logger->errors(), QStringList{refusal});
        return;
    }
    QCOMPARE(loads.size(), size_t(1));
    QCOMPARE(loads[0].payload.mid(1), FakeReceiverBox::counterPayload(counter).mid(5));
    QVERIFY(rig.logger->errors().filter(QStringLiteral("not loaded")).isEmpty());
}

void DrawworksLinkTest::aUnitThatDoesNotAnswerIsTold_data()
{
    QTest::addColumn<bool>("samplerHoldsTheLine");
    QTest::newRow("the unit stops answering") << false;
    QTest::newRow("the interface block never answers while sampling") << true;
}

// The depth-logging unit's answers stop coming (it is silent, or the
// interface block's sampler holds the line and no poll goes out): within a
// few seconds the operator is told that depth is not updated; a load waiting
// for the line is dropped and told, and Apply refuses until the unit answers
// again. Then depth catches up with the block's travel meanwhile.
void DrawworksLinkTest::aUnitThatDoesNotAnswerIsTold()
{
    QFETCH(bool, samplerHoldsTheLine);
    const QString notUpdated = QStringLiteral("Depth not updated: the depth-logging unit does not answer the link's "
                                              "requests.");
    DrawworksOnLink rig;
    rig.line.box.setTakesLoads(true);
    Unit unit(12530);
    QVERIFY(rig.start(unit.counter));
    const double startHeight = unit.height;
    if (samplerHoldsTheLine) {
        rig.line.link.devices()[kBiuInterfaceBlock] = {0x010000, 0x020309}; // the box has none to answer
        QVERIFY(rig.line.link.toggleMode(Biu03Connection::SamplingMode));
        QVERIFY(QTest::qWaitFor([&] { return !rig.line.box.framesTo(kBiuInterfaceBlock).empty(); }));
        // Applied now, the load waits behind the sampler.
        QVERIFY(rig.depth.setBlockPos(20.0));
    } else {
        rig.line.box.setCounterPayload({});
    }
    unit.move(-96); // 1 m down

    // A pass of the link after each step: the sampler asks again every
    // 100 ms, and otherwise the queue moves.
    const auto passed = [&] {
        if (!samplerHoldsTheLine)
            return rig.lineSettled();
        const size_t asked = rig.line.box.framesTo(kBiuInterfaceBlock).size();
        const bool again = QTest::qWaitFor([&] { return rig.line.box.framesTo(kBiuInterfaceBlock).size() > asked; });
        QCoreApplication::sendPostedEvents();
        return again;
    };
    const size_t pollsBefore = rig.pollsOnLine();
    int64_t silentAfterMs = 0;
    while (!rig.logger->errors().contains(notUpdated) && silentAfterMs < 10000) {
        silentAfterMs += 100;
        rig.linkClock->advanceMs(100);
        // The poll due 0.7 s after the answer is on the line before time
        // passes on: the unit is given its 2.7 s from there, not from
        // whenever a busy line lets the poll out.
        if (!samplerHoldsTheLine && silentAfterMs == 700)
            QVERIFY(QTest::qWaitFor([&] { return rig.pollsOnLine() > pollsBefore; }));
        QVERIFY(passed());
    }
    QVERIFY2(silentAfterMs <= 3400, qPrintable(QStringLiteral("told after %1 ms").arg(silentAfterMs)));
    QStringList told{notUpdated};
    if (samplerHoldsTheLine)
        told << QStringLiteral("Counter 11720 was not loaded into the depth-logging unit: the unit does not answer.");
    QVERIFY(QTest::qWaitFor([&] { return rig.logger->errors().size() == told.size(); }));
    QCOMPARE(rig.logger->errors(), told);

    QVERIFY(!rig.depth.setBlockPos(20.0));
    told << QStringLiteral("Counter 11720 not loaded into the depth-logging unit: the unit does not answer, and "
                           "depth is not updated.");
    QCOMPARE(rig.logger->errors(), told);

    if (samplerHoldsTheLine)
        QVERIFY(!rig.line.link.toggleMode(Biu03Connection::SamplingMode));
    // The unit answers the link's next poll, which goes out within 2.7 s
    // (after an unanswered one, only once its answer can no longer come).
    rig.line.box.setCounterPayload(FakeReceiverBox::counterPayload(unit.counter));
    const int readingsBefore = rig.readings;
    for (int waitedMs = 0; waitedMs < 2700 && rig.readings == readingsBefore; waitedMs += 100) {
        rig.linkClock->advanceMs(100);
        QVERIFY(rig.lineSettled());
    }
    QVERIFY(QTest::qWaitFor([&] { return rig.readings > readingsBefore; }));
    rig.lastPollAt = rig.linkClock->nanoseconds();
    QCOMPARE(rig.logger->infos().filter(QStringLiteral("answers again")),
             QStringList{"The depth-logging unit answers again: depth follows the drawworks."});
    QVERIFY(std::fabs(rig.depth.bitDepth() - (kStartDepth + startHeight - unit.height)) < 1e-9);
    QVERIFY(rig.load(uint32_t(rig.depth.drawworks()->layers().counter(unit.height))));
    QCOMPARE(rig.logger->errors(), told);
}

void DrawworksLinkTest::readingTimesRuleWhileTheWindowStalls_data()
{
    QTest::addColumn<WindowStalls>("stalls");
    QTest::newRow("never") << WindowStalls{0, 0, 0};
    QTest::newRow("600 of every 1,100 ms") << WindowStalls{1100, 0, 600};
    QTest::newRow("2 s of every 5 s") << WindowStalls{5000, 0, 2000};
    QTest::newRow("one 10 s stall in 30 s") << WindowStalls{0, 10000, 20000};
}

// Drilling at 4 counts (0.044 m) a reading, a reading every 700 ms of the
// link's time (229 m/h), ROP over 0.2 m, the dump on. Whatever the window's
// stalls, every quantity made from a reading's time takes the time the link
// read it: the block's speed (no reading refused), ROP and its time (an ROP
// row's Date), and the dump's record times.
void DrawworksLinkTest::readingTimesRuleWhileTheWindowStalls()
{
    QFETCH(WindowStalls, stalls);
    DrawworksOnLink rig;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    rig.depth.setRopDistance(0.2);
    rig.depth.setRopSave(true);
    rig.depth.dump().setDirectory(folder.path());
    rig.depth.dump().setEnabled(true);
    Unit unit(12530);
    QVERIFY(rig.start(unit.counter));
    const double startHeight = unit.height;
    // Both clocks start alike; the window's now stands where the link's does.
    const int64_t start = rig.linkClock->nanoseconds();
    rig.sessionClock->advance(std::chrono::nanoseconds(start - rig.sessionClock->monotonicNanoseconds()));
    const int64_t utcStart = rig.sessionClock->utcTicks();

    const double trueRate = 4.0 / 90.0 / 0.7 * 3600.0; // 90 counts a metre in this layer
    QStringList faults;
    QStringList readTimes;
    QObject::connect(&rig.depth, &DepthController::ropChanged, &rig.context, [&] {
        if (std::fabs(rig.depth.rop() - trueRate) > trueRate * 0.01)
            faults << QStringLiteral("ROP %1 m/h where %2").arg(rig.depth.rop()).arg(trueRate);
        if (rig.depth.ropTime() != rig.linkClock->nanoseconds())
            faults << QStringLiteral("ROP timed %1 ms after the reading")
                          .arg((rig.depth.ropTime() - rig.linkClock->nanoseconds()) / 1'000'000);
    });
    QSignalSpy rops(&rig.depth, &DepthController::ropChanged);
    int64_t takenAt = 0;
    for (int64_t readAt = 700; readAt <= 30000; readAt += 700) {
        const int64_t taken = stalls.takenAt(readAt);
        rig.sessionClock->advance(std::chrono::milliseconds(taken - takenAt));
        takenAt = taken;
        unit.move(-4);
        QVERIFY(rig.report(unit.counter));
        const QDateTime utc = QDateTime::fromMSecsSinceEpoch((utcStart + readAt * 10'000) / 10'000, QTimeZone::utc());
        readTimes << utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QStringLiteral("0000Z");
    }
    rig.depth.dump().flush();

    QVERIFY2(rig.logger->errors().isEmpty(), qPrintable(rig.logger->errors().join('\n')));
    QVERIFY(std::fabs(rig.depth.bitDepth() - (kStartDepth + startHeight - unit.height)) < 1e-9);
    QVERIFY(rops.size() >= 8);
    const QStringList dumped = dumpTimes(folder.path());
    QVERIFY(dumped.size() >= 6);
    for (const QString& time : dumped)
        if (!readTimes.contains(time))
            faults << QStringLiteral("dump record at %1, when no reading was made").arg(time);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

VELMORA_TEST_MAIN(DrawworksLinkTest)
#include "tst_drawworks_link.moc"
