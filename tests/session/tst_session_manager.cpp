/*
 * Tests the session's lifetime and wiring: create() and destroy() manage a single instance that
 * publishes its bus network and receiver-box link for other code to find, then clears them. The
 * bus settings are read from and written back to the settings as JSON, merged with defaults.
 * Samples from a FakeReceiverBox travel over the Biu03Connection into the decoder's raw ring, and
 * the depth controller polls and loads the box over the same link. Each test starts with init()
 * setting the bus to mode 0, so no server is started; tests that use create() must call destroy()
 * before they end.
 */
#include "session/SessionManager.h"

#include "base/Settings.h"
#include "comm/Biu03Connection.h"
#include "comm/BiuConnectable.h"
#include "comm/PsbSampler.h"
#include "comm/QBusNetwork.h"
#include "decoder/PressureDecoder.h"
#include "session/DepthController.h"
#include "session/DrawWorksBiu04.h"
#include "tests/support/RecordingLogger.h"
#include "tests/support/FakeReceiverBox.h"
#include "tests/support/ManualSessionClock.h"
#include "tests/support/TestMain.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::FakeReceiverBox;

namespace {

// Unit addresses of the fake box. The link's devices() map must list each address with the same
// two numbers that addUnit gave the box.
constexpr uint8_t kInterfaceBlock = 0x4E;
constexpr uint8_t kDepthLogging = 0x4D;

// No bus server: tests run in parallel and must not take the default port.
const QByteArray kNoBus = R"({"mode":0})";

QJsonObject storedBusSettings()
{
    // The stored value may be text or bytes, so it is read as bytes first. Text that is not a JSON
    // object yields an empty object.
    return QJsonDocument::fromJson(settingValue("qbus_network").toByteArray()).object();
}

QList<uint> commandTypes(const PressureDecoder& decoder)
{
    // Command types in queue order, so the tests can compare what each step appended.
    QList<uint> types;
    for (const DecoderCommand& command : decoder.pendingCommands())
        types << command.type;
    return types;
}

} // namespace

class SessionManagerTest : public QObject {
    Q_OBJECT
private slots:
    void init() { setSettingValue("qbus_network", kNoBus); }

    void createsItsMembersStopped();
    void storedBusSettingsMergeWithDefaults();
    void reloadSettingsRereadsTheWell();
    void samplesReachTheDecoderRingAcrossItsEnd();
    void destroyWhileSampling();
    void depthControllerFollowsTheReceiverBox();
    void depthDumpIsWrittenAtTheEnd();
};

void SessionManagerTest::createsItsMembersStopped()
{
    // Each test that calls create() ends with destroy(), so no session is left over from an
    // earlier test.
    QCOMPARE(SessionManager::instance(), nullptr);
    SessionManager::create(std::make_shared<RecordingLogger>());
    SessionManager* session = SessionManager::instance();
    QVERIFY(session);
    // A second create() leaves the existing instance in place and does not replace it.
    SessionManager::create(std::make_shared<RecordingLogger>());
    QCOMPARE(SessionManager::instance(), session);

    QVERIFY(session->biuConnection());
    QVERIFY(!session->biuConnection()->isRunning());
    QVERIFY(session->pressureDecoder());
    QVERIFY(!session->pressureDecoder()->isRunning());
    QCOMPARE(session->qbusNetwork()->mode(), 0);
    QCOMPARE(QBusNetwork::instance(), session->qbusNetwork());
    // Dialogs that talk to the receiver box find the session's link.
    QCOMPARE(BiuConnectable::sessionLink(), session->biuConnection());

    // Changed before destroy() so that the stored value shows both the change and the default it
    // is merged with. The expected text has local_server 9020 from the defaults and keys in
    // alphabetical order, as compact QJsonDocument output writes them.
    session->qbusNetwork()->setSettings({{"remote_server", "127.0.0.1:9"}});
    SessionManager::destroy();
    QCOMPARE(SessionManager::instance(), nullptr);
    QCOMPARE(QBusNetwork::instance(), nullptr);
    QCOMPARE(BiuConnectable::sessionLink(), nullptr);
    QCOMPARE(settingValue("qbus_network"), QVariant(R"({"local_server":9020,"mode":0,"remote_server":"127.0.0.1:9"})"));
    // JSON text in the settings file, not an encoded byte array.
    QSettings settings;
    // The flush must come first; otherwise the file may not yet hold the value. QSettings writes
    // QByteArray values with an @ByteArray prefix, and plain strings without it.
    settings.sync();
    QFile file(settings.fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY2(text.contains(R"(qbus_network="{\"local_server\":9020,)"), text.constData());
    QVERIFY(!text.contains("@ByteArray"));
}

void SessionManagerTest::storedBusSettingsMergeWithDefaults()
{
    // As older versions stored it: bytes.
    setSettingValue("qbus_network", QByteArray(R"({"mode":2,"remote_server":"127.0.0.1:9"})"));
    {
        SessionManager session(std::make_shared<RecordingLogger>());
        QCOMPARE(session.qbusNetwork()->mode(), 2);
        const QJsonObject settings = session.qbusNetwork()->settings();
        QCOMPARE(settings.value("remote_server").toString(), QString("127.0.0.1:9"));
        QCOMPARE(settings.value("local_server").toInt(), 9020);
        // The session is destroyed at the end of this scope. The stored mode afterwards must be
        // this last setting, not the 2 that was read at start.
        session.qbusNetwork()->setSettings({{"mode", 0}});
    }
    QCOMPARE(storedBusSettings().value("mode").toInt(), 0);
}

void SessionManagerTest::reloadSettingsRereadsTheWell()
{
    auto logger = std::make_shared<RecordingLogger>();
    SessionManager session(logger);
    PressureDecoder& decoder = *session.pressureDecoder();
    const QList<uint> atStart = commandTypes(decoder);
    // Two commands are queued as soon as the session is constructed, before any reload.
    QCOMPARE(atStart, (QList<uint>{DecoderCommand::PulseThreshold, DecoderCommand::PumpsThreshold}));

    logger->setValue("tensor", QByteArray("PW:1.0;"), AbstractLogger::Raw);
    session.reloadSettings();
    // The reload appends four commands after the two from construction, at queue indexes 2 to 5.
    // Index 4 is ToolConfiguration, which carries the raw tensor bytes.
    const QList<uint> reloaded = commandTypes(decoder).mid(atStart.size());
    QCOMPARE(reloaded, (QList<uint>{DecoderCommand::PulseThreshold, DecoderCommand::PumpsThreshold,
                                    DecoderCommand::ToolConfiguration, DecoderCommand::FilterSettings}));
    QCOMPARE(decoder.pendingCommands()[4].argument.toByteArray(), QByteArray("PW:1.0;"));
}

void SessionManagerTest::samplesReachTheDecoderRingAcrossItsEnd()
{
    FakeReceiverBox box;
    const std::vector<uint32_t> codes{0x100000, 0x200000, 0x300000, 0x400000, 0x500000, 0x600000,
                                      0x700000, 0x800000, 0x900000, 0xA00000, 0xB00000, 0xC00000};
    box.addUnit(kInterfaceBlock, 0x010000, 0x020309);
    box.setSignal(codes);
    SessionManager session(std::make_shared<RecordingLogger>());
    SampleRing& ring = session.pressureDecoder()->rawRing();
    // Leaves six free slots, so the twelve codes wrap: six fill the end of the ring and six
    // overwrite its start.
    ring.append(std::vector<float>(SampleRing::size - 6, 4.0f));

    Biu03Connection& link = *session.biuConnection();
    link.start(box.portPath());
    link.devices()[kInterfaceBlock] = {0x010000, 0x020309};
    QVERIFY(link.toggleMode(Biu03Connection::SamplingMode));
    // count() is the total number ever appended, so it can exceed SampleRing::size. Here it is
    // size - 6 + 12.
    QVERIFY(QTest::qWaitFor([&] { return ring.count() == SampleRing::size + 6; }));

    for (size_t i = 0; i < codes.size(); ++i)
        QCOMPARE(ring.at(SampleRing::size - 6 + i), float(codes[i]) * PsbSampler::defaultScale);
    // at() indexes slots modulo the ring size: the last slot holds codes[5] and slot 0 holds
    // codes[6]. Slot 6 still holds the old fill of 4.0.
    QCOMPARE(ring.at(SampleRing::size - 1), float(codes[5]) * PsbSampler::defaultScale);
    QCOMPARE(ring.at(0), float(codes[6]) * PsbSampler::defaultScale);
    QCOMPARE(ring.at(6), 4.0f);
}

void SessionManagerTest::destroyWhileSampling()
{
    FakeReceiverBox box;
    box.addUnit(kInterfaceBlock, 0x010000, 0x020309);
    // Far more samples than arrive before destroy(), so the link is still mid-stream when the
    // session goes away.
    box.setSignal(std::vector<uint32_t>(200000, 0x400000));
    SessionManager::create(std::make_shared<RecordingLogger>());
    SessionManager* session = SessionManager::instance();
    session->pressureDecoder()->start();
    Biu03Connection& link = *session->biuConnection();
    link.start(box.portPath());
    link.devices()[kInterfaceBlock] = {0x010000, 0x020309};
    QVERIFY(link.toggleMode(Biu03Connection::SamplingMode));
    QVERIFY(QTest::qWaitFor([&] { return session->pressureDecoder()->rawRing().count() > 5000; }));

    SessionManager::destroy();
    QCOMPARE(SessionManager::instance(), nullptr);
    // Fewer than all samples served shows that sampling stopped with the session rather than
    // running to the end of the signal.
    QVERIFY(box.samplesServed() < 200000);
}

// The controller is made once, on the session's link: the box's counter moves
// the block, and a block height set by the operator goes to the box as a counter.
void SessionManagerTest::depthControllerFollowsTheReceiverBox()
{
    FakeReceiverBox box;
    box.addUnit(kDepthLogging, 0x010000, 0x010200);
    // With this counter in the box's answers, the controller is expected to put the block at 16.0.
    box.setCounterPayload(FakeReceiverBox::counterPayload(11360));
    box.setTakesLoads(true);
    SessionManager session(std::make_shared<RecordingLogger>());
    depth::DepthController* controller = session.depthController();
    QCOMPARE(session.depthController(), controller);
    QCOMPARE(controller->drawworks()->connection, session.biuConnection());

    Biu03Connection& link = *session.biuConnection();
    // Queued to this thread: the link emits it from its own.
    bool connected = false;
    QObject::connect(&link, &Biu03Connection::stateChanged, &session, [&connected](bool on) { connected = on; });
    link.start(box.portPath());
    link.devices()[kDepthLogging] = {0x010000, 0x010200};
    // The QTRY macros spin the event loop, which is what delivers the queued stateChanged signal
    // to the lambda.
    QTRY_VERIFY_WITH_TIMEOUT(connected, 15000);
    // The link's first poll searches for the unit 5 s into the run.
    QTRY_COMPARE_WITH_TIMEOUT(controller->blockPos(), 16.0, 15000);

    controller->setBlockPos(8.0);
    // Exactly one load frame (command 0x02) is expected after setting the block to 8.0. Its
    // payload is the counter that corresponds to that height.
    QTRY_COMPARE_WITH_TIMEOUT(box.framesTo(kDepthLogging, 0x02).size(), size_t(1), 15000);
    QCOMPARE(box.framesTo(kDepthLogging, 0x02).front().payload, QByteArray::fromHex("00b8290000"));
    // The unit takes it; its answer to the poll after the load puts the block there.
    QTRY_COMPARE_WITH_TIMEOUT(controller->blockPos(), 8.0, 15000);
    link.stop();
}

void SessionManagerTest::depthDumpIsWrittenAtTheEnd()
{
    QTemporaryDir folder;
    SessionManager::create(std::make_shared<RecordingLogger>(), testsupport::manualSessionClock());
    depth::DepthController* controller = SessionManager::instance()->depthController();
    controller->dump().setDirectory(folder.path());
    controller->dump().setEnabled(true);
    // With bit depth 100 and the slips out, moving the block to -1 deepens the bit to 101. The
    // dump line holds the time, 101.00, -1.00 and 0.0000.
    controller->setBitDepth(100.0);
    controller->setSlipsIn(false);
    controller->onBlockPosChanged(-1.0);
    // The dump is written during destroy(). The file name takes its day from the manual clock.
    SessionManager::destroy();
    QFile file(folder.filePath(QStringLiteral("depth-2024-05-01.csv")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("2024-05-01T12:00:00.0000000Z;101.00;-1.00;0.0000\r\n"));
}

VELMORA_TEST_GUILESS_MAIN(SessionManagerTest)
#include "tst_session_manager.moc"
