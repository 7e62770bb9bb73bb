// The bus engine in its thread as slave node 01 of another master, its queue,
// the box search, a line that goes away, and restarts amid sends; the line is
// played by FakeToolBus.
#include "boxserver/QBusMaster.h"
#include "comm/QMixFrame.h"
#include "comm/SerialComboBox.h"
#include "tests/boxserver/BusRig.h"
#include "tests/support/TestMain.h"

#include <QtTest>

#include <atomic>
#include <thread>

using namespace boxtest;
using boxserver::ServerEvent;
using testsupport::BusElement;
using testsupport::FakeToolBus;

Q_DECLARE_METATYPE(FakeToolBus::Answer)

class BusSlaveTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void slaveAnswersPollsOfNode01Only();
    void slaveLosesItsLinkInSilence();
    void slaveTakesABroadcastWithoutAnswering();
    void aFrameWhoseEotIsLostIsTakenOnce_data();
    void aFrameWhoseEotIsLostIsTakenOnce();
    void aLateEchoOfABinaryFrameIsNoAck();
    void aFullQueueDropsItsOldestFrame();
    void aFramePushedOutWhileInFlightTakesNoOtherWithIt();
    void sendRefusesWhatCannotGoOnTheBus_data();
    void sendRefusesWhatCannotGoOnTheBus();

    void theBoxIsFoundByItsIdentity_data();
    void theBoxIsFoundByItsIdentity();
    void aLostLineIsClosedAndOpenedAgain();
    void restartsAmidSendsNeverDeadlock();
};

void BusSlaveTest::cleanup()
{
    SerialComboBox::listPorts = [] { return enumerateSerialPorts(); };
}

void BusSlaveTest::slaveAnswersPollsOfNode01Only()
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

void BusSlaveTest::slaveLosesItsLinkInSilence()
{
    BusRig rig(false, 200, 300, 1100);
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

void BusSlaveTest::slaveTakesABroadcastWithoutAnswering()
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

void BusSlaveTest::aFrameWhoseEotIsLostIsTakenOnce_data()
{
    QTest::addColumn<bool>("broadcast");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QByteArray>("answered");
    QTest::addColumn<int>("errors");
    const QByteArray selected("\x06\x06"); // to the select and to the frame
    // The other master's EOT does not come: it went silent, or polls on.
    QTest::newRow("selected, then silence") << false << QByteArray() << selected << 1;
    QTest::newRow("selected, then a poll of 02") << false << FakeToolBus::pollBytes("02") << selected << 0;
    QTest::newRow("selected, then a poll of 01") << false << FakeToolBus::pollBytes("01") << selected + '\x04' << 0;
    QTest::newRow("selected, then a select of 02") << false << FakeToolBus::selectBytes("02") << selected << 0;
    QTest::newRow("a broadcast, then silence") << true << QByteArray() << QByteArray() << 1;
    QTest::newRow("a broadcast, then a poll of 02") << true << FakeToolBus::pollBytes("02") << QByteArray() << 0;
}

// A frame the slave acknowledged, or took as a broadcast, is never sent again:
// it reaches the clients once though its EOT is lost, and the other master's
// next poll or select is no request to acknowledge it.
void BusSlaveTest::aFrameWhoseEotIsLostIsTakenOnce()
{
    QFETCH(bool, broadcast);
    QFETCH(QByteArray, after);
    QFETCH(QByteArray, answered);
    QFETCH(int, errors);
    BusRig rig(false);
    rig.start();
    QTRY_COMPARE_WITH_TIMEOUT(rig.events.count(ServerEvent::PortOpened), 1, kLong);
    const QMixMessage news{broadcast ? "____##MPTx20" : "____01MPTx20", "Time=1"};
    const QByteArray frame = QByteArray::fromStdString(encodeQMixFrame(news, true));
    if (broadcast) {
        rig.bus.transmit(FakeToolBus::selectBytes("##") + frame);
    } else {
        // As a master does: the frame after the select's ACK, the next step after the frame's.
        rig.bus.transmit(FakeToolBus::selectBytes("01"));
        QVERIFY(waitForRun(rig.bus, {"bus: select 01", "pc: ACK"}) >= 0);
        rig.bus.transmit(frame + '\x05');
        QVERIFY(waitForRun(rig.bus, {"bus: frame", "bus: ENQ", "pc: ACK"}) >= 0);
    }
    QTRY_COMPARE_WITH_TIMEOUT(rig.bus.trace().filter(QStringLiteral("bus: frame")).size(), 1, kLong);
    rig.bus.transmit(after);
    if (errors)
        QTRY_COMPARE_WITH_TIMEOUT(rig.events.count(ServerEvent::ProtocolError), errors, kLong);
    // A last poll of 01, answered with EOT, shows the slave idle and all it did before.
    const QByteArray probed = answered + '\x04';
    rig.bus.transmit(FakeToolBus::pollBytes("01"));
    QTRY_VERIFY_WITH_TIMEOUT(rig.bus.programBytes().size() >= probed.size(), kLong);
    rig.takePostedEvents();
    QCOMPARE(rig.bus.programBytes(), probed);
    QCOMPARE(rig.events.messages(), std::vector<QMixMessage>{news});
    QCOMPARE(rig.events.count(ServerEvent::ProtocolError), errors);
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

// The echo of a binary frame's control bytes, handed over late, is no
// answer of the master: its refusal, which follows, is.
void BusSlaveTest::aLateEchoOfABinaryFrameIsNoAck()
{
    BusRig rig(false);
    rig.bus.setRawFrames(true);
    rig.bus.setReceiveLatency(3 * SerialPort::echoMarginMs);
    rig.bus.setMasterFrameAnswer(FakeToolBus::Answer::Nak);
    rig.start();
    QTRY_COMPARE_WITH_TIMEOUT(rig.events.count(ServerEvent::PortOpened), 1, kLong);
    // The link comes up, emptying the queue, at the first poll.
    QCOMPARE(pollSlave(rig.bus), QStringLiteral("EOT"));
    QTRY_COMPARE_WITH_TIMEOUT(rig.events.count(ServerEvent::LinkUp), 1, kLong);
    rig.thread->setBinaryMode(true);
    QVERIFY(rig.thread->send({"____20WCom01", std::string("A\x06" "B", 3)}));
    rig.bus.transmit(FakeToolBus::pollBytes("01"));
    QVERIFY(waitForRun(rig.bus, {"bus: poll 01", "pc: frame", "pc: ENQ", "bus: NAK", "pc: EOT"}) >= 0);
    rig.takePostedEvents();
    QCOMPARE(rig.events.withCode(ServerEvent::ProtocolError).size(), size_t(1));
    QCOMPARE(rig.events.withCode(ServerEvent::ProtocolError)[0].text, QStringLiteral("tx: received NAK"));
}

void BusSlaveTest::aFullQueueDropsItsOldestFrame()
{
    BusRig rig(false);
    rig.start();
    QTRY_COMPARE_WITH_TIMEOUT(rig.events.count(ServerEvent::PortOpened), 1, kLong);
    QCOMPARE(pollSlave(rig.bus), QStringLiteral("EOT"));
    // The link comes up, emptying the queue, only after that EOT is on the line.
    QTRY_COMPARE_WITH_TIMEOUT(rig.events.count(ServerEvent::LinkUp), 1, kLong);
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

void BusSlaveTest::aFramePushedOutWhileInFlightTakesNoOtherWithIt()
{
    BusRig rig(false, 60, 5000);
    rig.start();
    QTRY_COMPARE_WITH_TIMEOUT(rig.events.count(ServerEvent::PortOpened), 1, kLong);
    QCOMPARE(pollSlave(rig.bus), QStringLiteral("EOT"));
    // The link comes up, emptying the queue, only after that EOT is on the line.
    QTRY_COMPARE_WITH_TIMEOUT(rig.events.count(ServerEvent::LinkUp), 1, kLong);
    for (int i = 1; i <= 32; ++i)
        QVERIFY(rig.send("____20WCom01", qPrintable(QStringLiteral("m%1").arg(i))));
    rig.bus.setMasterFrameAnswer(FakeToolBus::Answer::Silence);
    rig.bus.transmit(FakeToolBus::pollBytes("01"));
    QVERIFY2(waitForRun(rig.bus, {"pc: frame", "pc: ENQ"}) >= 0, qPrintable(rig.bus.trace().join(QLatin1Char('\n'))));
    // m1 waits for its ACK when m33 pushes it out of the full queue.
    QVERIFY(rig.send("____20WCom01", "m33"));
    rig.bus.transmit("\x06");
    QVERIFY(waitForRun(rig.bus, {"bus: ACK", "pc: EOT"}) >= 0);
    rig.bus.setMasterFrameAnswer(FakeToolBus::Answer::Ack);
    QCOMPARE(pollSlave(rig.bus), QStringLiteral("m2"));
}

void BusSlaveTest::sendRefusesWhatCannotGoOnTheBus_data()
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

void BusSlaveTest::sendRefusesWhatCannotGoOnTheBus()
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

void BusSlaveTest::theBoxIsFoundByItsIdentity_data()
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

void BusSlaveTest::theBoxIsFoundByItsIdentity()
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
    QElapsedTimer sinceStart;
    sinceStart.start();
    rig.start();
    if (found) {
        QTRY_COMPARE_WITH_TIMEOUT(rig.events.count(ServerEvent::PortOpened), 1, kLong);
        QCOMPARE(rig.events.withCode(ServerEvent::PortOpened)[0].text, line.portPath());
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(rig.events.count(ServerEvent::PortUnavailable) >= 3, kLong);
    const auto searches = rig.events.withCode(ServerEvent::PortUnavailable);
    // It searches again at its pace, not in a spin. Counted against the time since
    // the start: events reach this thread late and bunched on a loaded machine.
    QVERIFY2(qint64(searches.size()) <= sinceStart.elapsed() / 300 + 1, qPrintable(QString::number(searches.size())));
    for (const RecordedEvent& search : searches)
        QCOMPARE(search.text, QString());
    QCOMPARE(rig.events.count(ServerEvent::PortOpened), 0);
}

void BusSlaveTest::aLostLineIsClosedAndOpenedAgain()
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
void BusSlaveTest::restartsAmidSendsNeverDeadlock()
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

VELMORA_TEST_MAIN(BusSlaveTest)
#include "tst_bus_slave.moc"
