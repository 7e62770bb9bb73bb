// The bus engine in its thread, on a programming box's one-wire line played
// by FakeToolBus: master polling and selecting, slave node 01, the queue, the
// box search and a line that goes away.
#include "boxserver/QBusMaster.h"
#include "comm/QMixFrame.h"
#include "comm/SerialComboBox.h"
#include "tests/boxserver/BusRig.h"

#include <QtTest>

#include <atomic>
#include <ctime>
#include <thread>

using namespace boxtest;
using boxserver::ServerEvent;
using testsupport::BusElement;
using testsupport::FakeToolBus;

Q_DECLARE_METATYPE(FakeToolBus::Answer)

namespace {

constexpr int kLong = 15000;

// The index of the first run of `run` in `lines` from `from` on; -1 when there is none.
qsizetype findRun(const QStringList& lines, const QStringList& run, qsizetype from = 0)
{
    for (qsizetype i = from; i + run.size() <= lines.size(); ++i)
        if (lines.mid(i, run.size()) == run)
            return i;
    return -1;
}

QStringList programTrace(const FakeToolBus& bus)
{
    return bus.trace().filter(QStringLiteral("pc: "));
}

qint64 processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000;
}

// Waits until the bus carried the run; its index in the trace.
qsizetype waitForRun(const FakeToolBus& bus, const QStringList& run, qsizetype from = 0)
{
    qsizetype found = -1;
    (void)QTest::qWaitFor([&] { return (found = findRun(bus.trace(), run, from)) >= 0; }, kLong);
    return found;
}

} // namespace

class BusMasterTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void masterWakesTheBoxAndPollsFrom28();
    void onlyOneNodeAnswering();
    void withEveryNodeAliveEverySecondPollLooksForANewcomer();
    void anAliveNodeFallsSilentAtItsFourthMiss();
    void aFrameForAnUnknownNodeIsPolledSelectedAndDropped();
    void aBroadcastGoesOutInOneTurn();
    void theNodesAnswerToAFrame_data();
    void theNodesAnswerToAFrame();
    void framesFromANode_data();
    void framesFromANode();

    void slaveAnswersPollsOfNode01Only();
    void slaveLosesItsLinkInSilence();
    void slaveTakesABroadcastWithoutAnswering();
    void aFullQueueDropsItsOldestFrame();
    void aFramePushedOutWhileInFlightTakesNoOtherWithIt();
    void sendRefusesWhatCannotGoOnTheBus_data();
    void sendRefusesWhatCannotGoOnTheBus();

    void theBoxIsFoundByItsIdentity_data();
    void theBoxIsFoundByItsIdentity();
    void aLostLineIsClosedAndOpenedAgain();
    void restartsAmidSendsNeverDeadlock();
};

void BusMasterTest::cleanup()
{
    SerialComboBox::listPorts = [] { return enumerateSerialPorts(); };
}

void BusMasterTest::masterWakesTheBoxAndPollsFrom28()
{
    BusRig rig(true);
    rig.start();
    QTRY_VERIFY_WITH_TIMEOUT(rig.bus.polledNodes().size() >= 1, kLong);
    const std::vector<BusElement> sent = rig.bus.programElements();
    const QByteArray expected = QByteArray::fromHex("031003103c04" "1111112b2b2b2323714d495821" "0a0d32383c05");
    QCOMPARE(rig.bus.programBytes().left(expected.size()), expected);
    QCOMPARE(sent[2].describe(), QStringLiteral("poll 28"));
    // The box gets 10 ms after the wake-ups before the first poll.
    QVERIFY2(sent[2].startUs - sent[1].endUs >= 9500, qPrintable(QString::number(sent[2].startUs - sent[1].endUs)));
    QTRY_COMPARE(rig.events.count(ServerEvent::PortOpened), 1);
    QCOMPARE(rig.events.withCode(ServerEvent::PortOpened)[0].text, rig.bus.portPath());
}

void BusMasterTest::onlyOneNodeAnswering()
{
    BusRig rig(true);
    rig.bus.addNode("27");
    rig.start();
    QTRY_VERIFY_WITH_TIMEOUT(rig.bus.polledNodes().size() >= 8, kLong);
    QCOMPARE(rig.bus.polledNodes().mid(0, 8), (QList<QByteArray>{"28", "27", "27", "26", "27", "25", "27", "24"}));
    QTRY_COMPARE(rig.events.count(ServerEvent::LinkUp), 1);
}

void BusMasterTest::withEveryNodeAliveEverySecondPollLooksForANewcomer()
{
    BusRig rig(true);
    rig.bus.setAnswerEveryNode(true);
    rig.bus.setNodeAnswering("77", false);
    rig.start();
    QTRY_VERIFY_WITH_TIMEOUT(rig.bus.polledNodes().size() >= 64, 30000);
    const QList<QByteArray> polls = rig.bus.polledNodes().mid(40, 22);
    const int parity = polls[0] == "77" ? 0 : 1;
    QSet<QByteArray> others;
    for (int i = 0; i < polls.size(); ++i) {
        if (i % 2 == parity)
            QCOMPARE(polls[i], QByteArray("77"));
        else
            others.insert(polls[i]);
    }
    // The ten known nodes take their turns between.
    QCOMPARE(others.size(), 10);
}

void BusMasterTest::anAliveNodeFallsSilentAtItsFourthMiss()
{
    BusRig rig(true);
    rig.bus.addNode("27");
    rig.start();
    QTRY_VERIFY_WITH_TIMEOUT(rig.bus.polledNodes().size() >= 6, kLong);
    rig.bus.setNodeAnswering("27", false);
    QTRY_VERIFY_WITH_TIMEOUT(rig.bus.polledNodes().size() >= 40, 30000);
    // Find the first poll of 27 that went unanswered.
    const std::vector<BusElement> all = rig.bus.elements();
    QList<QByteArray> pollsFromMiss;
    for (size_t i = 0; i < all.size(); ++i) {
        const bool unanswered = i + 1 < all.size() && all[i + 1].fromProgram;
        if (!pollsFromMiss.isEmpty() || (all[i].kind == BusElement::Poll && all[i].node == "27" && unanswered)) {
            if (all[i].kind == BusElement::Poll)
                pollsFromMiss << all[i].node;
        }
    }
    QList<int> at;
    for (int i = 0; i < pollsFromMiss.size(); ++i)
        if (pollsFromMiss[i] == "27")
            at << i;
    QVERIFY(at.size() >= 5);
    // Three misses keep it alive, polled every second time; the fourth makes it silent.
    QCOMPARE(at.mid(0, 4), (QList<int>{0, 2, 4, 6}));
    QVERIFY2(at[4] - at[3] > 2, qPrintable(QString::number(at[4] - at[3])));
}

void BusMasterTest::aFrameForAnUnknownNodeIsPolledSelectedAndDropped()
{
    BusRig rig(true);
    rig.bus.addNode("27");
    rig.start();
    QTRY_COMPARE_WITH_TIMEOUT(rig.events.count(ServerEvent::LinkUp), 1, kLong);
    QVERIFY(rig.send("____05WCom01", "Flow?"));
    const qsizetype at = waitForRun(rig.bus, {"pc: poll 05", "pc: EOT", "pc: select 05", "pc: EOT"});
    QVERIFY(at >= 0);
    // 05 is now a silent node of the table, polled in its turn; it is never selected again.
    QTRY_VERIFY_WITH_TIMEOUT(findRun(rig.bus.trace(), {"pc: poll 05"}, at + 4) >= 0, 30000);
    QCOMPARE(findRun(rig.bus.trace(), {"pc: select 05"}, at + 4), qsizetype(-1));
    QVERIFY(!rig.bus.trace().contains(QStringLiteral("pc: frame")));
}

void BusMasterTest::aBroadcastGoesOutInOneTurn()
{
    BusRig rig(true);
    rig.bus.addNode("27");
    rig.start();
    QTRY_COMPARE_WITH_TIMEOUT(rig.events.count(ServerEvent::LinkUp), 1, kLong);
    QVERIFY(rig.send("____2#WCom01", "Sync!"));
    QVERIFY(waitForRun(rig.bus, {"pc: select 2#", "pc: frame", "pc: EOT"}) >= 0);
    QTRY_COMPARE(rig.bus.delivered("27").size(), size_t(1));
    QCOMPARE(rig.bus.delivered("27")[0], (QMixMessage{"____2#WCom01", "Sync!"}));
    QTest::qWait(300);
    QCOMPARE(programTrace(rig.bus).count(QStringLiteral("pc: frame")), 1);
}

void BusMasterTest::theNodesAnswerToAFrame_data()
{
    QTest::addColumn<FakeToolBus::Answer>("answer");
    QTest::addColumn<int>("deliveries");
    QTest::addColumn<int>("errors");
    QTest::addColumn<bool>("sentAgain");
    QTest::newRow("ACK: taken") << FakeToolBus::Answer::Ack << 1 << 0 << false;
    QTest::newRow("NAK: an error, not sent again") << FakeToolBus::Answer::Nak << 0 << 1 << false;
    QTest::newRow("EOT: kept and selected again") << FakeToolBus::Answer::Eot << 0 << 0 << true;
}

void BusMasterTest::theNodesAnswerToAFrame()
{
    QFETCH(FakeToolBus::Answer, answer);
    QFETCH(int, deliveries);
    QFETCH(int, errors);
    QFETCH(bool, sentAgain);
    BusRig rig(true);
    rig.bus.addNode("20");
    rig.bus.setFrameAnswer("20", answer);
    rig.start();
    QTRY_COMPARE_WITH_TIMEOUT(rig.events.count(ServerEvent::LinkUp), 1, kLong);
    QVERIFY(rig.send("____20WCom01/?", "Flow?"));
    // 20 was polled last time, or is polled now: either way its select follows.
    const qsizetype at = waitForRun(rig.bus, {"pc: select 20", "bus: ACK", "pc: frame", "pc: ENQ"});
    QVERIFY(at >= 0);
    const BusElement frame = rig.bus.elements()[size_t(at + 2)];
    QCOMPARE(frame.bytes, QByteArray("\x01____20WCom01/?\x02" "Flow?\x03" "1B4A"));
    if (answer != FakeToolBus::Answer::Eot)
        QCOMPARE(waitForRun(rig.bus, {"pc: EOT"}, at + 5), at + 5);
    // Long enough for 20 to be polled twice more: a kept frame is selected again between.
    QTRY_VERIFY_WITH_TIMEOUT(rig.bus.trace().mid(at).count(QStringLiteral("pc: poll 20")) >= 2, 30000);
    QCOMPARE(int(rig.bus.delivered("20").size()), deliveries);
    QCOMPARE(rig.events.count(ServerEvent::ProtocolError), errors);
    if (errors)
        QCOMPARE(rig.events.withCode(ServerEvent::ProtocolError)[0].text, QStringLiteral("tx: received NAK"));
    QCOMPARE(programTrace(rig.bus).count(QStringLiteral("pc: frame")) > 1, sentAgain);
}

void BusMasterTest::framesFromANode_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("delivered");
    const QMixMessage reply{"WCom01MPTx20", "Flow=1"};
    const QByteArray good = QByteArray::fromStdString(encodeQMixFrame(reply, true));
    QByteArray badCrc = good;
    badCrc[badCrc.size() - 1] = badCrc.endsWith('0') ? '1' : '0';
    QTest::newRow("a good frame: ACK, delivered") << good << "pc: ACK" << true;
    QTest::newRow("a bad CRC: NAK, not delivered") << badCrc << "pc: NAK" << false;
}

void BusMasterTest::framesFromANode()
{
    QFETCH(QByteArray, frame);
    QFETCH(QString, answer);
    QFETCH(bool, delivered);
    BusRig rig(true);
    rig.bus.addNode("20");
    rig.start();
    QTRY_COMPARE_WITH_TIMEOUT(rig.events.count(ServerEvent::LinkUp), 1, kLong);
    rig.bus.queueRawFrame("20", frame);
    QVERIFY(waitForRun(rig.bus, {"pc: poll 20", "bus: frame", "bus: ENQ", answer, "bus: EOT"}) >= 0);
    // The next exchange shows that the engine went on after the EOT.
    QTRY_VERIFY_WITH_TIMEOUT(rig.bus.polledNodes().size() >= 12, kLong);
    QCOMPARE(rig.events.messages().size(), size_t(delivered ? 1 : 0));
    if (delivered)
        QCOMPARE(rig.events.messages()[0], (QMixMessage{"WCom01MPTx20", "Flow=1"}));
    QCOMPARE(rig.events.count(ServerEvent::ProtocolError), 0);
}

void BusMasterTest::slaveAnswersPollsOfNode01Only()
{
    BusRig rig(false);
    rig.start();
    QTRY_COMPARE_WITH_TIMEOUT(rig.events.count(ServerEvent::PortOpened), 1, kLong);
    rig.bus.transmit(FakeToolBus::pollBytes("02"));
    rig.bus.transmit(FakeToolBus::pollBytes("01"));
    QVERIFY(waitForRun(rig.bus, {"bus: poll 02", "bus: poll 01", "pc: EOT"}) >= 0);
    QTRY_COMPARE(rig.events.count(ServerEvent::LinkUp), 1);
    rig.bus.transmit(FakeToolBus::pollBytes("01"));
    QTRY_COMPARE(programTrace(rig.bus).size(), 2);
    QTest::qWait(100);
    QCOMPARE(rig.events.count(ServerEvent::LinkUp), 1);
    QCOMPARE(rig.bus.programBytes(), QByteArray("\x04\x04"));
}

void BusMasterTest::slaveLosesItsLinkInSilence()
{
    BusRig rig(false);
    rig.start();
    QTRY_COMPARE_WITH_TIMEOUT(rig.events.count(ServerEvent::PortOpened), 1, kLong);
    rig.bus.transmit(FakeToolBus::pollBytes("01"));
    QTRY_COMPARE_WITH_TIMEOUT(rig.events.count(ServerEvent::LinkUp), 1, kLong);
    const qint64 upAt = rig.events.withCode(ServerEvent::LinkUp)[0].atMs;
    QVERIFY(rig.send("____20WCom01", "Flow?"));
    QTRY_COMPARE_WITH_TIMEOUT(rig.events.count(ServerEvent::LinkDown), 1, kLong);
    QVERIFY(rig.events.withCode(ServerEvent::LinkDown)[0].atMs - upAt >= 1000);
    // The queue went with the link: the next poll finds nothing to send.
    rig.bus.clear();
    rig.bus.transmit(FakeToolBus::pollBytes("01"));
    QVERIFY(waitForRun(rig.bus, {"bus: poll 01", "pc: EOT"}) >= 0);
}

void BusMasterTest::slaveTakesABroadcastWithoutAnswering()
{
    BusRig rig(false);
    rig.start();
    QTRY_COMPARE_WITH_TIMEOUT(rig.events.count(ServerEvent::PortOpened), 1, kLong);
    const QMixMessage news{"____##MPTx20", "Time=1"};
    rig.bus.transmit(FakeToolBus::selectBytes("##") + QByteArray::fromStdString(encodeQMixFrame(news, true)) + '\x04');
    QTRY_COMPARE_WITH_TIMEOUT(rig.events.messages().size(), size_t(1), kLong);
    QCOMPARE(rig.events.messages()[0], news);
    QTest::qWait(100);
    QCOMPARE(rig.bus.programBytes(), QByteArray());
}

// Polls node 01 as a foreign master and returns what the program answered.
static QString pollSlave(FakeToolBus& bus)
{
    const qsizetype before = bus.trace().size();
    bus.transmit(FakeToolBus::pollBytes("01"));
    qsizetype at = -1;
    (void)QTest::qWaitFor([&] {
        const QStringList lines = bus.trace();
        at = lines.indexOf(QStringLiteral("pc: EOT"), before);
        return at >= 0;
    }, kLong);
    const std::vector<BusElement> all = bus.elements();
    for (qsizetype i = before; i < at; ++i)
        if (all[size_t(i)].fromProgram && all[size_t(i)].kind == BusElement::Frame)
            return QString::fromStdString(all[size_t(i)].frame.text);
    return at >= 0 ? QStringLiteral("EOT") : QStringLiteral("nothing");
}

void BusMasterTest::aFullQueueDropsItsOldestFrame()
{
    BusRig rig(false);
    rig.start();
    QTRY_COMPARE_WITH_TIMEOUT(rig.events.count(ServerEvent::PortOpened), 1, kLong);
    QCOMPARE(pollSlave(rig.bus), QStringLiteral("EOT"));
    for (int i = 1; i <= 33; ++i)
        QVERIFY(rig.send("____20WCom01", qPrintable(QStringLiteral("m%1").arg(i))));
    QStringList sent;
    for (int i = 0; i < 33; ++i)
        sent << pollSlave(rig.bus);
    QStringList expected;
    for (int i = 2; i <= 33; ++i)
        expected << QStringLiteral("m%1").arg(i);
    expected << QStringLiteral("EOT");
    QCOMPARE(sent, expected);
}

void BusMasterTest::aFramePushedOutWhileInFlightTakesNoOtherWithIt()
{
    BusRig rig(false, 60, 5000);
    rig.start();
    QTRY_COMPARE_WITH_TIMEOUT(rig.events.count(ServerEvent::PortOpened), 1, kLong);
    QCOMPARE(pollSlave(rig.bus), QStringLiteral("EOT"));
    for (int i = 1; i <= 32; ++i)
        QVERIFY(rig.send("____20WCom01", qPrintable(QStringLiteral("m%1").arg(i))));
    rig.bus.setMasterFrameAnswer(FakeToolBus::Answer::Silence);
    rig.bus.transmit(FakeToolBus::pollBytes("01"));
    QVERIFY(waitForRun(rig.bus, {"pc: frame", "pc: ENQ"}) >= 0);
    // m1 waits for its ACK when m33 pushes it out of the full queue.
    QVERIFY(rig.send("____20WCom01", "m33"));
    rig.bus.transmit("\x06");
    QVERIFY(waitForRun(rig.bus, {"bus: ACK", "pc: EOT"}) >= 0);
    rig.bus.setMasterFrameAnswer(FakeToolBus::Answer::Ack);
    QCOMPARE(pollSlave(rig.bus), QStringLiteral("m2"));
}

void BusMasterTest::sendRefusesWhatCannotGoOnTheBus_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("taken");
    QTest::newRow("node 20") << QByteArray("____20WCom01") << QByteArray("Flow?") << true;
    QTest::newRow("broadcast 2#") << QByteArray("____2#WCom01") << QByteArray("Flow?") << true;
    QTest::newRow("broadcast ##") << QByteArray("____##WCom01") << QByteArray("Flow?") << true;
    QTest::newRow("node 0A") << QByteArray("____0AWCom01") << QByteArray("Flow?") << false;
    QTest::newRow("short address") << QByteArray("____20WCom0") << QByteArray("Flow?") << false;
    QTest::newRow("empty text") << QByteArray("____20WCom01") << QByteArray() << false;
}

void BusMasterTest::sendRefusesWhatCannotGoOnTheBus()
{
    QFETCH(QByteArray, address);
    QFETCH(QByteArray, text);
    QFETCH(bool, taken);
    BusRig rig(false);
    QVERIFY(!rig.send(address.constData(), text.constData())); // no engine before the thread runs
    rig.start();
    QTRY_COMPARE_WITH_TIMEOUT(rig.events.count(ServerEvent::PortOpened), 1, kLong);
    QCOMPARE(rig.thread->send({address.toStdString(), text.toStdString()}), taken);
}

void BusMasterTest::theBoxIsFoundByItsIdentity_data()
{
    QTest::addColumn<uint16_t>("vendor");
    QTest::addColumn<uint16_t>("product");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<bool>("found");
    QTest::newRow("the box") << uint16_t(0x10C4) << uint16_t(0xEA60) << "00A1B2" << true;
    QTest::newRow("serial from 01") << uint16_t(0x10C4) << uint16_t(0xEA60) << "01A1B2" << false;
    QTest::newRow("another product") << uint16_t(0x10C4) << uint16_t(0xEA61) << "00A1B2" << false;
    QTest::newRow("another vendor") << uint16_t(0x0403) << uint16_t(0xEA60) << "00A1B2" << false;
}

void BusMasterTest::theBoxIsFoundByItsIdentity()
{
    QFETCH(uint16_t, vendor);
    QFETCH(uint16_t, product);
    QFETCH(QString, serial);
    QFETCH(bool, found);
    FakeToolBus line;
    SerialPortInfo port;
    port.portName = line.portPath().toStdWString();
    port.vendorId = vendor;
    port.productId = product;
    port.serialNumber = serial.toStdWString();
    SerialComboBox::listPorts = [port] { return std::vector<SerialPortInfo>{port}; };
    BusRig rig(rigSettings({}, false));
    rig.start();
    if (found) {
        QTRY_COMPARE_WITH_TIMEOUT(rig.events.count(ServerEvent::PortOpened), 1, kLong);
        QCOMPARE(rig.events.withCode(ServerEvent::PortOpened)[0].text, line.portPath());
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(rig.events.count(ServerEvent::PortUnavailable) >= 3, kLong);
    const auto searches = rig.events.withCode(ServerEvent::PortUnavailable);
    for (size_t i = 1; i < searches.size(); ++i) {
        QCOMPARE(searches[i].text, QString());
        const qint64 apart = searches[i].atMs - searches[i - 1].atMs;
        QVERIFY2(apart >= 300 && apart < 2000, qPrintable(QString::number(apart)));
    }
    QCOMPARE(rig.events.count(ServerEvent::PortOpened), 0);
}

void BusMasterTest::aLostLineIsClosedAndOpenedAgain()
{
    BusRig rig(true);
    rig.bus.addNode("20");
    rig.start();
    QTRY_COMPARE_WITH_TIMEOUT(rig.events.count(ServerEvent::LinkUp), 1, kLong);
    rig.bus.hangUp();
    QTRY_COMPARE_WITH_TIMEOUT(rig.events.count(ServerEvent::LinkDown), 1, 1000);
    QTRY_VERIFY(rig.events.count(ServerEvent::PortUnavailable) >= 1);
    const QString reason = rig.events.withCode(ServerEvent::PortUnavailable)[0].text;
    QVERIFY2(reason.startsWith(rig.bus.portPath() + QStringLiteral(": ")) && reason.size() > rig.bus.portPath().size() + 2,
             qPrintable(reason));
    // It tries again at its pace and does not spin on the dead line.
    const qint64 cpuBefore = processCpuMs();
    const int triesBefore = rig.events.count(ServerEvent::PortUnavailable);
    QTest::qWait(1000);
    const qint64 cpu = processCpuMs() - cpuBefore;
    QVERIFY2(cpu < 400, qPrintable(QString::number(cpu)));
    QVERIFY(rig.events.count(ServerEvent::PortUnavailable) > triesBefore);
}

// The window restarts the thread (settings, vr_master) while clients send.
void BusMasterTest::restartsAmidSendsNeverDeadlock()
{
    BusRig rig(false);
    rig.start();
    std::atomic<bool> done{false};
    std::atomic<int> taken{0};
    std::thread sender([&] {
        while (!done)
            if (rig.thread->send({"____20WCom01", "Flow?"}))
                ++taken;
    });
    for (int i = 0; i < 1000; ++i) {
        rig.thread->restart();
        if (i % 3 == 0)
            rig.thread->setBinaryMode(i % 2 == 0);
    }
    done = true;
    sender.join();
    QVERIFY(taken > 0);
    QTRY_VERIFY_WITH_TIMEOUT(rig.thread->send({"____20WCom01", "Flow?"}), kLong);
}

QTEST_MAIN(BusMasterTest)
#include "tst_bus_master.moc"
