#include "comm/Biu03Connection.h"
#include "comm/BiuUnitCommands.h"
#include "comm/PsbSampler.h"
#include "comm/QMixFrame.h"
#include "tests/support/FakeReceiverBox.h"
#include "tests/support/ManualLinkClock.h"
#include "tests/support/RecordingPort.h"
#include "tests/support/TestMain.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QtTest>

#include <algorithm>
#include <mutex>
#include <thread>

using testsupport::BoxFrame;
using testsupport::FakeReceiverBox;
using testsupport::ManualLinkClock;
using testsupport::PortLog;
using testsupport::RecordingPort;

namespace {

constexpr uint8_t N = 0x4E;
constexpr uint8_t M = 0x4D;
constexpr uint8_t kDisplay = 0x40;

// A link on the fake box's line, with what its signals and the hub report.
struct Rig {
    explicit Rig(bool manualClock = true, const Biu03Connection::PortFactory& portFactory = {})
        : clock(manualClock ? std::make_shared<ManualLinkClock>() : nullptr)
        , link(nullptr, clock, portFactory)
    {
        QObject::connect(&link, &Biu03Connection::stateChanged, &context,
                         [this](bool state, const QString& reason) { states << qMakePair(state, reason); });
        QObject::connect(&link, &Biu03Connection::onPacket, &context,
                         [this](const ZezozeMessage& frame) { packets << QByteArray::fromStdString(frame); });
        QObject::connect(&link, &Biu03Connection::onIccData, &context, [this](uint counter) { counters << counter; });
        QObject::connect(qmixInstance(), &QMixContext::received, &context,
                         [this](const QMixMessage& message) { received << message; });
        QObject::connect(qmixInstance(), &QMixContext::error, &context, [this](const QString& text) { errors << text; });
        link.setSampleSink([this](std::span<const float> samples, bool) {
            std::lock_guard lock(sampleMutex);
            samples_.insert(samples_.end(), samples.begin(), samples.end());
        });
    }

    // The link's thread feeds the sample sink below: end it before the members go.
    ~Rig() { link.stop(); }

    // Connected, and past the run's start, where it sets its timers from
    // the clock: a frame queued now goes out from the loop only.
    bool connectLink() { return connectLink(box); }
    bool connectLink(FakeReceiverBox& to)
    {
        const qsizetype before = states.size();
        link.start(to.portPath());
        if (!QTest::qWaitFor([&] { return states.size() > before; }) || !states.last().first)
            return false;
        const size_t shown = to.framesTo(kDisplay).size();
        link.sendDisplayText("");
        if (!QTest::qWaitFor([&] { return to.framesTo(kDisplay).size() > shown; }))
            return false;
        to.clearFrames();
        return true;
    }

    std::vector<float> samples() const
    {
        std::lock_guard lock(sampleMutex);
        return samples_;
    }

    bool waitForFrames(uint8_t destination, int command, size_t count, int timeoutMs = 5000)
    {
        return QTest::qWaitFor([&] { return box.framesTo(destination, command).size() >= count; }, timeoutMs);
    }

    // Moves the link's clock and gives the thread a few passes to notice.
    void advance(int64_t ms)
    {
        clock->advanceMs(ms);
        QTest::qWait(60);
    }

    FakeReceiverBox box;
    std::shared_ptr<ManualLinkClock> clock;
    QObject context;
    Biu03Connection link;
    QList<QPair<bool, QString>> states;
    QList<QByteArray> packets;
    QList<uint> counters;
    QList<QMixMessage> received;
    QStringList errors;
    mutable std::mutex sampleMutex;
    std::vector<float> samples_;
};

QByteArray hex(const QByteArray& bytes)
{
    return bytes.toHex(' ').toUpper();
}

// The frame given in hex, with its check byte, in hex.
QByteArray withCheckByte(const QByteArray& frame)
{
    const QByteArray bytes = QByteArray::fromHex(frame);
    return hex(bytes + char(biuChecksum(bytes.toStdString())));
}

QByteArray frameBytes(const std::string& frame)
{
    return hex(QByteArray::fromStdString(frame));
}

void resetHub()
{
    // Another test's transport may have left the hub connected.
    struct Resetter : QMixDeviceHandler {
        bool send(const QMixMessage&) override { return false; }
        void off() { setConnected(false); }
    } resetter;
    resetter.off();
}

} // namespace

class BiuLinkTest : public QObject {
    Q_OBJECT
private slots:
    void init() { resetHub(); }

    void queueFrameNeedsAnOpenedPort();
    void framesQueuedAtTheEndOfARunAreNotWrittenInTheNext();
    void toolBusThroughTheBox();
    void tunnelStatusReportsAnError_data();
    void tunnelStatusReportsAnError();
    void binaryModeSwitchesRawParsing();
    void queueWaitsForTheSamplerAndDropsItsOldest();
    void counterFrames_data();
    void counterFrames();
    void counterPollingTimes();
    void counterEventsKeepTheirTimeAndTheLoad();
    void unitCommandsGoOnTheLine();
    void toggleModeFlags_data();
    void toggleModeFlags();
    void samplingByFirmware_data();
    void samplingByFirmware();
    void modeSwitchedWhileTheSetUpStarts();
    void aLateSampleAnswerLosesAndDoublesNothing();
    void lineSpeedSwitchesAndIsRestored();
    void restoreFrameGoesOutBeforeAnyCancel();
    void stopOnAStuckLine();
    void stopEndsARunAtOnce();
    void lostLineEndsTheRun();
    void signalsReachTheGuiThreadInOrder();
};

void BiuLinkTest::queueFrameNeedsAnOpenedPort()
{
    Rig rig;
    QVERIFY(!rig.link.queueFrame(buildBiuRequest(N, 0x00)));

    rig.link.start("/nonexistent/ttyBOX");
    QVERIFY(QTest::qWaitFor([&] { return !rig.states.isEmpty(); }));
    QVERIFY(rig.link.wait(5000));
    QCOMPARE(rig.states.size(), 1);
    QCOMPARE(rig.states[0].first, false);
    QCOMPARE(rig.states[0].second, QStringLiteral("Can't open serial port /nonexistent/ttyBOX. No such file or directory."));
    QVERIFY(!rig.link.queueFrame(buildBiuRequest(N, 0x00)));

    QVERIFY(rig.connectLink());
    QCOMPARE(rig.states.last().second, rig.box.portPath());
    QVERIFY(rig.link.queueFrame(buildBiuRequest(N, 0x00)));
    rig.link.stop();
    QVERIFY(QTest::qWaitFor([&] { return rig.states.size() == 3; }));
    QCOMPARE(rig.states.last(), qMakePair(false, QString()));
    // After a normal end nothing is taken either: the next run's line may
    // find the units changed (a counter loaded now would overwrite their count).
    QVERIFY(!rig.link.queueFrame(buildBiuRequest(N, 0x00)));
}

// A frame still queued when a run ends (held behind the sampler's wait) is
// dropped with the run, not written when the next run opens the line.
void BiuLinkTest::framesQueuedAtTheEndOfARunAreNotWrittenInTheNext()
{
    Rig rig;
    rig.box.setSamplerAnswers(false);
    QVERIFY(rig.connectLink());
    rig.link.devices()[N] = {0x010000, 0x020309};
    QVERIFY(rig.link.toggleMode(Biu03Connection::SamplingMode));
    QVERIFY(QTest::qWaitFor([&] { return !rig.box.framesTo(N).empty(); })); // the set-up, never answered
    const std::string stale = buildDisplayTextFrame("stale");
    QVERIFY(rig.link.queueFrame(stale));
    const qsizetype states = rig.states.size();
    rig.link.stop();
    QVERIFY(QTest::qWaitFor([&] { return rig.states.size() > states; }));
    QVERIFY(!rig.box.received().contains(QByteArray::fromStdString(stale)));

    QVERIFY(rig.connectLink());
    QVERIFY(!rig.box.received().contains(QByteArray::fromStdString(stale)));
}

void BiuLinkTest::toolBusThroughTheBox()
{
    Rig rig;
    const QMixMessage request{"MPTx20WCom01/?", "Flow?"};
    const QMixMessage reply{"WCom01MPTx20", "Flow=12.5"};
    rig.box.setTool([&](const QMixMessage& message) {
        return message == request ? std::vector<QMixMessage>{reply} : std::vector<QMixMessage>{};
    });
    QVERIFY(rig.connectLink());
    QVERIFY(!qmixInstance()->isConnected());

    QVERIFY(qmixSend("MPTx20WCom01/?", "Flow?"));
    QVERIFY(QTest::qWaitFor([&] { return !rig.received.isEmpty(); }));
    QCOMPARE(rig.received, QList<QMixMessage>{reply});
    QVERIFY(qmixInstance()->isConnected());

    const std::vector<BoxFrame> tunnel = rig.box.framesTo(N, 0xB3);
    QCOMPARE(tunnel.size(), size_t(1));
    QCOMPARE(tunnel[0].payload, QByteArray::fromStdString(encodeQMixFrame(request, true)));
    for (const BoxFrame& frame : rig.box.frames()) {
        QCOMPARE(hex(frame.lead), QByteArray("FF FF FF"));
        QVERIFY(frame.checkOk);
    }

    rig.link.stop();
    QVERIFY(!qmixInstance()->isConnected());
}

void BiuLinkTest::tunnelStatusReportsAnError_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("master down") << 1 << "master is down";
    QTest::newRow("buffer overflow") << 2 << "buffer overflow";
    QTest::newRow("other") << 7 << "unknown error: 7";
}

void BiuLinkTest::tunnelStatusReportsAnError()
{
    QFETCH(int, status);
    QFETCH(QString, text);
    Rig rig;
    rig.box.setTunnelStatus(uint8_t(status));
    QVERIFY(rig.connectLink());
    QVERIFY(qmixSend("MPTx20WCom01/?", "Flow?"));
    QVERIFY(QTest::qWaitFor([&] { return !rig.errors.isEmpty(); }));
    QCOMPARE(rig.errors, QStringList{text});
    QVERIFY(!qmixInstance()->isConnected());
    QVERIFY(rig.packets.isEmpty());
}

void BiuLinkTest::binaryModeSwitchesRawParsing()
{
    Rig rig;
    // A reply whose text holds control bytes unescaped: only raw mode reads it.
    const QMixMessage reply{"WCom01MPTx20", "Blk=\x07\x02"};
    rig.box.setTool([&](const QMixMessage&) { return std::vector<QMixMessage>{reply}; });
    QVERIFY(rig.connectLink());

    QVERIFY(qmixSend("MPTx20WCom01/?", "Blk?"));
    QVERIFY(QTest::qWaitFor([&] { return !rig.errors.isEmpty(); }));
    QVERIFY2(rig.errors[0].startsWith("parser error: "), qPrintable(rig.errors[0]));
    QVERIFY(rig.received.isEmpty());

    const size_t framesBefore = rig.box.frames().size();
    QVERIFY(rig.link.send({"MPTx01WCom01", "vr_binmode=1"}));
    QVERIFY(rig.link.binaryMode());
    QVERIFY(qmixSend("MPTx20WCom01/?", "Blk?"));
    QVERIFY(QTest::qWaitFor([&] { return !rig.received.isEmpty(); }));
    QCOMPARE(rig.received, QList<QMixMessage>{reply});
    // The local command itself never went to the box.
    QCOMPARE(rig.box.frames().size(), framesBefore + 1);

    QVERIFY(rig.link.send({"MPTx01WCom01", "vr_binmode=abc"}));
    QVERIFY(!rig.link.binaryMode());
    QVERIFY(rig.link.send({"MPTx01WCom01", "VR_BINMODE=2"}));
    QVERIFY(rig.link.binaryMode());
    QVERIFY(rig.link.send({"MPTx01WCom01", "Other=1"}));
    QVERIFY(rig.link.binaryMode());
}

void BiuLinkTest::queueWaitsForTheSamplerAndDropsItsOldest()
{
    Rig rig;   // the box has no interface block to answer the sampler
    rig.box.addUnit(M, 0x010000, 0x010200);
    QVERIFY(rig.connectLink());
    rig.link.devices()[N] = {0x010000, 0x020309};
    QVERIFY(rig.link.toggleMode(Biu03Connection::SamplingMode));
    QVERIFY(rig.waitForFrames(N, 0x00, 1));   // the sampler waits for its identity answer

    for (int i = 0; i < 129; ++i)
        QVERIFY(rig.link.queueFrame(buildDisplayTextFrame(std::to_string(i))));
    rig.advance(100);   // the identity request is repeated, the queue holds
    QVERIFY(rig.waitForFrames(N, 0x00, 2));
    rig.advance(5000);  // and so does the counter request
    QVERIFY(rig.box.framesTo(kDisplay).empty());
    QVERIFY(rig.box.framesTo(M).empty());

    // With sampling off the sampler stops waiting and the queue moves again.
    QVERIFY(!rig.link.toggleMode(Biu03Connection::SamplingMode));
    QVERIFY(rig.waitForFrames(kDisplay, -1, 128, 20000));
    QVERIFY(rig.waitForFrames(M, 0x25, 1));
    const std::vector<BoxFrame> shown = rig.box.framesTo(kDisplay);
    QCOMPARE(shown.size(), size_t(128));
    for (size_t i = 0; i < shown.size(); ++i)
        QCOMPARE(shown[i].payload.mid(2), QByteArray::number(qsizetype(i + 1)));
    QVERIFY(rig.box.frames().back().destination == M);
}

void BiuLinkTest::counterFrames_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("counter");
    QTest::newRow("full counter frame") << FakeReceiverBox::counterPayload(0x12345678) << true;
    QTest::newRow("8 bytes: the counter is cut") << FakeReceiverBox::counterPayload(0x12345678).left(8) << false;
    QTest::newRow("6 bytes: the counter is cut") << FakeReceiverBox::counterPayload(0x12345678).left(6) << false;
    QTest::newRow("4 bytes") << QByteArray::fromHex("01020304") << false;
}

void BiuLinkTest::counterFrames()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, counter);
    Rig rig;
    rig.box.addUnit(M, 0x010000, 0x010200);
    rig.box.setCounterPayload(payload);
    QVERIFY(rig.connectLink());
    rig.advance(5000);
    QVERIFY(rig.waitForFrames(M, 0x25, 1));
    QVERIFY(QTest::qWaitFor([&] { return !rig.counters.isEmpty() || !rig.packets.isEmpty(); }));
    QTest::qWait(50);
    if (counter) {
        QCOMPARE(rig.counters, QList<uint>{0x12345678u});
        QVERIFY(rig.packets.isEmpty());
    } else {
        QVERIFY(rig.counters.isEmpty());
        QCOMPARE(rig.packets.size(), 1);
        QCOMPARE(rig.packets[0].mid(1, 2), QByteArray("M%"));
    }
}

void BiuLinkTest::counterPollingTimes()
{
    Rig rig;
    rig.box.addUnit(M, 0x010000, 0x010200);
    QVERIFY(rig.connectLink());
    rig.advance(4999);
    QVERIFY(rig.box.framesTo(M).empty());
    rig.advance(1);
    QVERIFY(rig.waitForFrames(M, 0x25, 1));
    QCOMPARE(frameBytes(rig.box.framesTo(M)[0].bytes.toStdString()), QByteArray("4D 46 25 00 2E"));

    // Without an answer the unit is searched every 5000 ms.
    rig.advance(4999);
    QCOMPARE(rig.box.framesTo(M).size(), size_t(1));
    rig.advance(1);
    QVERIFY(rig.waitForFrames(M, 0x25, 2));

    // Once it answered, it is polled every 700 ms after its last answer.
    rig.box.setCounterPayload(FakeReceiverBox::counterPayload(77));
    rig.advance(5000);
    QVERIFY(rig.waitForFrames(M, 0x25, 3));
    QVERIFY(QTest::qWaitFor([&] { return rig.counters.size() == 1; }));
    rig.advance(699);
    QCOMPARE(rig.box.framesTo(M).size(), size_t(3));
    rig.advance(1);
    QVERIFY(rig.waitForFrames(M, 0x25, 4));
    QVERIFY(QTest::qWaitFor([&] { return rig.counters.size() == 2; }));
    QCOMPARE(rig.counters, (QList<uint>{77, 77}));

    // A poll left unanswered is followed by the next only once its answer
    // can no longer come, 2700 ms after it: a late answer is its own poll's.
    rig.box.setCounterPayload({});
    rig.advance(700);
    QVERIFY(rig.waitForFrames(M, 0x25, 5));
    rig.advance(2699);
    QCOMPARE(rig.box.framesTo(M).size(), size_t(5));
    rig.advance(1);
    QVERIFY(rig.waitForFrames(M, 0x25, 6));
}

// Each counter report is timed when the link read it, not when a window
// takes it, and names when its poll went out. A load, whoever queued it,
// goes right after the answer to a sure poll (2.7 s after the last poll,
// here the one waiting when it was queued); the link then polls after every
// frame and hands the frames after the load over together, once at least one
// of them must be from after it (four frames, all the count loaded as the
// unit took it), with the load, when it went and the answer it followed.
void BiuLinkTest::counterEventsKeepTheirTimeAndTheLoad()
{
    Rig rig;
    rig.box.addUnit(M, 0x010000, 0x010109); // before 1.2.0: the low 16 bits only
    QList<CounterEvent> events;
    QObject::connect(&rig.link, &Biu03Connection::counterEvent, &rig.context,
                     [&](const CounterEvent& event) { events << event; });
    QVERIFY(rig.connectLink());
    const int64_t start = rig.clock->nanoseconds();
    // The unit answers the poll the link sends `afterMs` later.
    const auto answer = [&](uint32_t counter, int64_t afterMs, qsizetype eventsAfter) {
        rig.box.setCounterPayload(FakeReceiverBox::counterPayload(counter));
        rig.clock->advanceMs(afterMs);
        return QTest::qWaitFor([&] { return events.size() >= eventsAfter; });
    };
    QVERIFY(answer(100, 5000, 1)); // the first search

    rig.box.setCounterPayload({});
    rig.clock->advanceMs(700);
    QVERIFY(rig.waitForFrames(M, kBiuCounterCommand, 2));
    rig.link.devices()[M] = {0x010000, 0x010109};
    QCOMPARE(rig.link.setIccCounter(0x12345678), Biu03Connection::CounterLoad::TooLarge);
    QVERIFY(rig.link.queueFrame(buildIccCounterFrame(0x5678, rig.link.devices())));
    QVERIFY(rig.link.setIccInverse(true)); // not a load: it goes at once
    QVERIFY(rig.waitForFrames(M, kBiuCounterSettingsCommand, 1));
    QCOMPARE(rig.box.framesTo(M, kBiuCounterSettingsCommand)[0].payload, QByteArray::fromHex("0101"));
    rig.box.sendFrame(M, kBiuCounterCommand, FakeReceiverBox::counterPayload(101)); // the poll waiting
    QVERIFY(QTest::qWaitFor([&] { return events.size() == 2; }));
    rig.box.setTakesLoads(true);
    QVERIFY(answer(102, 2700, 4)); // the sure poll's answer, the load, the frames after it
    QVERIFY(answer(0x567A, 2700, 5)); // the next sure poll

    const int64_t ms = 1'000'000;
    const CounterSample loaded{0x5678, start + 8400 * ms};
    QCOMPARE(events,
             (QList<CounterEvent>{
                 {CounterEvent::Reading, 100, start + 5000 * ms, std::nullopt, 0, start + 5000 * ms},
                 {CounterEvent::Reading, 101, start + 5700 * ms, std::nullopt, 0, start + 5700 * ms},
                 {CounterEvent::Reading, 102, start + 8400 * ms, std::nullopt, 0, start + 8400 * ms},
                 {CounterEvent::LoadAnswered, 0, start + 8400 * ms, 0x5678u, start + 8400 * ms, start + 8400 * ms, 102,
                  {loaded, loaded, loaded, loaded}},
                 {CounterEvent::Reading, 0x567A, start + 11100 * ms, std::nullopt, 0, start + 11100 * ms}}));
    QCOMPARE(rig.box.framesTo(M, kBiuCounterSettingsCommand)[1].payload, QByteArray::fromHex("0078560000"));
    QCOMPARE(rig.counters, (QList<uint>{100, 101, 102, 0x5678, 0x5678, 0x5678, 0x5678, 0x567A}));
}

void BiuLinkTest::unitCommandsGoOnTheLine()
{
    Rig rig;
    rig.box.addUnit(M, 0x010000, 0x010200);
    rig.box.setCounterPayload(FakeReceiverBox::counterPayload(7));
    QVERIFY(rig.connectLink());
    // Each load goes after the unit's answer to a sure poll of its own, the
    // second 2.7 s after the last poll of the first.
    rig.link.devices()[M] = {0x010000, 0x010109};
    QCOMPARE(rig.link.setIccCounter(0x5678), Biu03Connection::CounterLoad::Queued);
    QVERIFY(rig.waitForFrames(M, kBiuCounterSettingsCommand, 1));
    // The answer before it and the four frames after it, read at once.
    QVERIFY(QTest::qWaitFor([&] { return rig.counters.size() == 5; }));
    rig.link.devices()[M] = {0x010000, 0x010200};
    rig.clock->advanceMs(2700);
    QCOMPARE(rig.link.setIccCounter(0x12345678), Biu03Connection::CounterLoad::Queued);
    QVERIFY(rig.waitForFrames(M, kBiuCounterSettingsCommand, 2));
    rig.link.setIccInverse(true);
    rig.link.sendDisplayValue(0, 12.5);     // Inc
    rig.link.sendDisplayValue(12, 1.0);     // Vibro: the display has no code for it
    rig.link.sendDisplayText("OK");
    QVERIFY(rig.waitForFrames(kDisplay, -1, 2));
    QTest::qWait(50);

    QByteArrayList lines;
    for (const BoxFrame& frame : rig.box.frames())
        if (frame.command != kBiuCounterCommand) // the polls a load calls for are the link's own
            lines << hex(frame.bytes);
    QCOMPARE(lines, (QByteArrayList{
                        withCheckByte("4D 46 02 05 00 78 56 00 00"),   // software 1.1.9: 16 bits
                        withCheckByte("4D 46 02 05 00 78 56 34 12"),   // software 1.2.0: 32 bits
                        withCheckByte("4D 46 02 02 01 01"),
                        withCheckByte("40 46 0C 06 00 10 00 00 48 41"),  // Inc 12.5
                        withCheckByte("40 46 06 04 00 00 4F 4B"),
                    }));
}

void BiuLinkTest::toggleModeFlags_data()
{
    QTest::addColumn<bool>("block");
    QTest::addColumn<QList<int>>("modes");
    QTest::addColumn<QList<bool>>("results");
    QTest::addColumn<int>("flags");
    QTest::newRow("no interface block") << false << QList<int>{2} << QList<bool>{false} << 0;
    QTest::newRow("sampling") << true << QList<int>{2} << QList<bool>{true} << 6;
    QTest::newRow("sampling twice") << true << QList<int>{2, 2} << QList<bool>{true, false} << 4;
    QTest::newRow("pulse test, then sampling") << true << QList<int>{1, 2} << QList<bool>{true, true} << 6;
    QTest::newRow("sampling, then pulse test") << true << QList<int>{2, 1} << QList<bool>{true, true} << 5;
}

void BiuLinkTest::toggleModeFlags()
{
    QFETCH(bool, block);
    QFETCH(QList<int>, modes);
    QFETCH(QList<bool>, results);
    QFETCH(int, flags);
    Biu03Connection link;   // not running: nothing consumes the set-up request
    if (block)
        link.devices()[N] = {0x010000, 0x020309};
    for (qsizetype i = 0; i < modes.size(); ++i)
        QCOMPARE(link.toggleMode(uint8_t(modes[i])), results[i]);
    QCOMPARE(int(link.modeFlags()), flags);
}

void BiuLinkTest::samplingByFirmware_data()
{
    QTest::addColumn<uint>("software");
    QTest::addColumn<bool>("pulseTest");
    QTest::addColumn<bool>("calibrated");
    QTest::addColumn<float>("scale");
    QTest::addColumn<float>("offset");
    QTest::newRow("2.3.9") << 0x020309u << false << false << PsbSampler::defaultScale << 0.0f;
    QTest::newRow("2.3.10") << 0x02030Au << false << true << 1.5e-6f << 0.125f;
    QTest::newRow("pulse test") << 0x02030Au << true << false << PsbSampler::defaultScale << 1.8f;
}

void BiuLinkTest::samplingByFirmware()
{
    QFETCH(uint, software);
    QFETCH(bool, pulseTest);
    QFETCH(bool, calibrated);
    QFETCH(float, scale);
    QFETCH(float, offset);
    Rig rig;
    std::vector<uint32_t> codes(300);
    for (size_t i = 0; i < codes.size(); ++i)
        codes[i] = uint32_t(0x300000 + i * 997);
    rig.box.addUnit(N, 0x010000, software);
    rig.box.setCalibrationPayload(FakeReceiverBox::calibrationPayload(1.5e-6f, 0.125f));
    rig.box.setSignal(codes);
    QVERIFY(rig.connectLink());
    rig.link.devices()[N] = {0x010000, software};
    QVERIFY(rig.link.toggleMode(pulseTest ? Biu03Connection::PulseTestMode : Biu03Connection::SamplingMode));

    QVERIFY(QTest::qWaitFor([&] { return rig.samples().size() >= codes.size(); }));
    const std::vector<float> samples = rig.samples();
    QCOMPARE(samples.size(), codes.size());
    for (size_t i = 0; i < codes.size(); ++i)
        QCOMPARE(samples[i], float(codes[i]) * scale + offset);
    QCOMPARE(rig.box.framesTo(N, 0xA0).size(), size_t(calibrated ? 1 : 0));
    QCOMPARE(rig.box.framesTo(N, 0x1F).size(), size_t(pulseTest ? 3 : 2));
    QVERIFY(rig.packets.isEmpty());
}

void BiuLinkTest::modeSwitchedWhileTheSetUpStarts()
{
    auto log = std::make_shared<PortLog>();
    Rig rig(true, [log](const SerialPortSettings& settings) {
        return std::make_unique<RecordingPort>(createSerialPort(settings), log);
    });
    rig.box.addUnit(N, 0x010000, 0x020309);
    QVERIFY(rig.connectLink());
    rig.link.devices()[N] = {0x010000, 0x020309};
    const auto releaseLine = qScopeGuard([&] { log->release(); });
    log->holdAt("write 4E 46 00 00 08");
    QVERIFY(rig.link.toggleMode(Biu03Connection::SamplingMode));
    QVERIFY(log->waitUntilHeld());

    // The operator picks the pulse test while the sampling set-up's first frame is on its way.
    QVERIFY(rig.link.toggleMode(Biu03Connection::PulseTestMode));
    log->release();
    QVERIFY(QTest::qWaitFor([&] {
        const std::vector<BoxFrame> setUps = rig.box.framesTo(N, 0x1F);
        return std::any_of(setUps.begin(), setUps.end(),
                           [](const BoxFrame& frame) { return frame.payload == QByteArray("\x08"); });
    }));
}

// Under load an answer can come after the sampler's time-out: the request is
// asked again, and the box answers both.
void BiuLinkTest::aLateSampleAnswerLosesAndDoublesNothing()
{
    auto log = std::make_shared<PortLog>();
    Rig rig(true, [log](const SerialPortSettings& settings) {
        return std::make_unique<RecordingPort>(createSerialPort(settings), log);
    });
    std::vector<uint32_t> codes(8000);
    for (size_t i = 0; i < codes.size(); ++i)
        codes[i] = uint32_t(0x200000 + i * 131);
    rig.box.addUnit(N, 0x010000, 0x020309);
    rig.box.setSignal(codes);
    QVERIFY(rig.connectLink());
    rig.link.devices()[N] = {0x010000, 0x020309};
    const auto releaseLine = qScopeGuard([&] { log->release(); });
    // Answers of 63 samples: the twentieth asks for position 1260.
    log->holdAt("write " + withCheckByte("4E 46 19 02 04 EC"));
    QVERIFY(rig.link.toggleMode(Biu03Connection::SamplingMode));
    QVERIFY(log->waitUntilHeld());

    rig.box.setReading(false);
    log->release();
    const auto sampleRequests = [&] { return log->calls().filter(QRegularExpression("^write 4E 46 19 ")); };
    QVERIFY(QTest::qWaitFor([&] {
        rig.clock->advanceMs(100);
        const QStringList requests = sampleRequests();
        return requests.size() >= 2 && requests.last() == requests[requests.size() - 2];
    }));
    rig.box.setReading(true);

    QVERIFY(QTest::qWaitFor([&] { return rig.samples().size() >= codes.size(); }));
    QTest::qWait(100);
    const std::vector<float> samples = rig.samples();
    QCOMPARE(samples.size(), codes.size());
    for (size_t i = 0; i < codes.size(); ++i)
        QCOMPARE(samples[i], float(codes[i]) * PsbSampler::defaultScale);
    QCOMPARE(rig.box.samplesServed(), uint64_t(codes.size()));
}

void BiuLinkTest::lineSpeedSwitchesAndIsRestored()
{
    Rig rig;
    QVERIFY(rig.connectLink());
    QCOMPARE(rig.box.portBaudRate(), 38400u);
    QVERIFY(rig.link.queueFrame(buildLineSpeedFrame(57601)));
    // The PC's end may switch before the box has taken the frame.
    QVERIFY(QTest::qWaitFor([&] { return rig.box.portBaudRate() == 57600 && rig.box.lineSpeed() == 57600; }));

    rig.link.stop();
    QVERIFY(QTest::qWaitFor([&] { return rig.box.lineSpeed() == 38400; }));
    QCOMPARE(frameBytes(rig.box.framesTo(N, 0xA1).back().bytes.toStdString()),
             frameBytes(buildLineSpeedFrame(38401)));

    // The next run starts at the box's default speed again.
    QVERIFY(QTest::qWaitFor([&] { return rig.states.size() == 2; }));
    QVERIFY(rig.connectLink());
    QTest::qWait(100);
    QCOMPARE(rig.states.size(), 3);
    QCOMPARE(rig.box.portBaudRate(), 38400u);
}

void BiuLinkTest::restoreFrameGoesOutBeforeAnyCancel()
{
    auto log = std::make_shared<PortLog>();
    Rig rig(true, [log](const SerialPortSettings& settings) {
        return std::make_unique<RecordingPort>(createSerialPort(settings), log);
    });
    QVERIFY(rig.connectLink());
    QVERIFY(rig.link.queueFrame(buildLineSpeedFrame(57601)));
    QVERIFY(QTest::qWaitFor([&] { return rig.box.lineSpeed() == 57600; }));

    rig.link.stop();
    // A write that has to wait after a cancel is lost, and the box would stay at 57600.
    const QStringList calls = log->calls();
    const qsizetype restore = calls.indexOf("write " + frameBytes(buildLineSpeedFrame(38401)));
    QVERIFY(restore >= 0);
    const qsizetype cancel = calls.indexOf("cancel");
    QVERIFY2(cancel < 0 || cancel > restore, qPrintable(calls.join('\n')));
    QVERIFY(QTest::qWaitFor([&] { return rig.box.lineSpeed() == 38400; }));
}

void BiuLinkTest::stopOnAStuckLine()
{
    Rig rig;
    QVERIFY(rig.connectLink());
    // The box stops reading while big tool-bus frames fill the line.
    rig.box.setReading(false);
    const std::string big = buildBiuFrame(N, 0xB3, std::string(60000, 'x'));
    for (int i = 0; i < 4; ++i)
        QVERIFY(rig.link.queueFrame(big));
    QTest::qWait(200);

    QElapsedTimer timer;
    timer.start();
    rig.link.stop();
    QVERIFY2(timer.elapsed() < 1500, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(QTest::qWaitFor([&] { return rig.states.size() == 2; }));
    QCOMPARE(rig.states.last(), qMakePair(false, QString()));
    rig.box.setReading(true);
}

void BiuLinkTest::stopEndsARunAtOnce()
{
    Rig rig;   // the box has no interface block to answer the sampler
    QVERIFY(rig.connectLink());
    rig.link.devices()[N] = {0x010000, 0x020309};
    QVERIFY(rig.link.toggleMode(Biu03Connection::SamplingMode));
    QVERIFY(rig.waitForFrames(N, 0x00, 1));

    QElapsedTimer timer;
    timer.start();
    rig.link.stop();
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(rig.link.isFinished());
    QVERIFY(QTest::qWaitFor([&] { return rig.states.size() == 2; }));
    QCOMPARE(rig.states.last(), qMakePair(false, QString()));
}

void BiuLinkTest::lostLineEndsTheRun()
{
    Rig rig;
    rig.box.addUnit(N, 0x010000, 0x020309);
    rig.box.setSignal(std::vector<uint32_t>(200000, 0x300000));
    QVERIFY(rig.connectLink());
    rig.link.devices()[N] = {0x010000, 0x020309};
    QVERIFY(rig.link.toggleMode(Biu03Connection::SamplingMode));
    QVERIFY(QTest::qWaitFor([&] { return !rig.samples().empty(); }));

    // The box is unplugged while the link samples.
    const QString path = rig.box.portPath();
    QElapsedTimer timer;
    timer.start();
    rig.box.hangUp();
    QVERIFY(QTest::qWaitFor([&] { return rig.states.size() == 2; }, 10000));
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(rig.states.last(), qMakePair(false, QStringLiteral("Serial port %1 closed: Input/output error").arg(path)));
    // The thread has ended instead of spinning, and nothing is taken for a line that is gone.
    QVERIFY(rig.link.wait(5000));
    QVERIFY(!rig.link.queueFrame(buildBiuRequest(N, 0x00)));

    FakeReceiverBox replacement;
    QVERIFY(rig.connectLink(replacement));
    QCOMPARE(rig.states.last(), qMakePair(true, replacement.portPath()));
    QVERIFY(rig.link.queueFrame(buildBiuRequest(N, 0x00)));
    QVERIFY(QTest::qWaitFor([&] { return !replacement.framesTo(N, 0x00).empty(); }));
    rig.link.stop();
}

void BiuLinkTest::signalsReachTheGuiThreadInOrder()
{
    // Direct connections show the thread a signal is emitted in: the link
    // thread must hand each over with its payload, never emit it itself.
    Rig rig;
    QList<QByteArray> packets;
    QList<uint> counters;
    QList<QMixMessage> received;
    int elsewhere = 0;
    QThread* const gui = QThread::currentThread();
    const auto here = [&] { elsewhere += QThread::currentThread() != gui; };
    QObject::connect(&rig.link, &Biu03Connection::onPacket, &rig.context, [&](const ZezozeMessage& frame) {
        here();
        packets << QByteArray::fromStdString(frame).mid(4, 4);
    }, Qt::DirectConnection);
    QObject::connect(&rig.link, &Biu03Connection::onIccData, &rig.context, [&](uint counter) {
        here();
        counters << counter;
    }, Qt::DirectConnection);
    QObject::connect(qmixInstance(), &QMixContext::received, &rig.context, [&](const QMixMessage& message) {
        here();
        received << message;
    }, Qt::DirectConnection);
    QObject::connect(&rig.link, &Biu03Connection::stateChanged, &rig.context, here, Qt::DirectConnection);
    QObject::connect(qmixInstance(), &QMixContext::stateChanged, &rig.context, here, Qt::DirectConnection);
    QVERIFY(rig.connectLink());

    constexpr int kEach = 2000;
    for (int i = 0; i < kEach; ++i) {
        QByteArray number(4, 0);
        qToBigEndian(quint32(i), number.data());
        rig.box.sendFrame(kDisplay, 0x11, number);
        rig.box.sendFrame(M, kBiuCounterCommand, FakeReceiverBox::counterPayload(uint32_t(i)));
        const QMixMessage message{"WCom01MPTx20", "N=" + std::to_string(i)};
        rig.box.sendFrame(N, 0xB3, QByteArray::fromStdString(encodeQMixFrame(message, false)));
    }
    QVERIFY(QTest::qWaitFor([&] { return received.size() == kEach && counters.size() == kEach && packets.size() == kEach; },
                            30000));
    for (int i = 0; i < kEach; ++i) {
        QCOMPARE(qFromBigEndian<quint32>(packets[i].constData()), quint32(i));
        QCOMPARE(counters[i], uint(i));
        QCOMPARE(received[i].text, "N=" + std::to_string(i));
    }
    rig.link.stop();
    QVERIFY(QTest::qWaitFor([&] { return rig.states.size() == 2; }));
    QCOMPARE(elsewhere, 0);
}

VELMORA_TEST_GUILESS_MAIN(BiuLinkTest)
#include "tst_biu_link.moc"
