// The bus engine in its thread as bus master, on a programming box's one-wire
// line played by FakeToolBus: waking the box, polling and selecting, frames
// both ways, binary mode.
#include "boxserver/QBusMaster.h"
#include "comm/QMixFrame.h"
#include "tests/boxserver/BusRig.h"
#include "tests/support/TestMain.h"

#include <QtTest>


using namespace boxtest;
using boxserver::ServerEvent;
using testsupport::BusElement;
using testsupport::FakeToolBus;
using testsupport::PortCall;
using testsupport::PortLog;

Q_DECLARE_METATYPE(FakeToolBus::Answer)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace {

// From the end of the echo of the engine's last write to its first poll, as
// its port saw them; none when it wrote before it had heard a whole echo.
std::optional<qint64> pauseBeforeFirstPollUs(const std::vector<PortCall>& calls)
{
    qsizetype echoOwed = 0;
    std::optional<std::chrono::steady_clock::time_point> echoHeard;
    for (const PortCall& call : calls) {
        const qsizetype bytes = call.text.count(' ');
        if (call.text.startsWith(QStringLiteral("read "))) {
            echoOwed -= bytes;
            echoHeard = call.at;
            continue;
        }
        if (!call.text.startsWith(QStringLiteral("write ")))
            continue;
        if (echoOwed != 0)
            return std::nullopt;
        if (call.text.startsWith(QStringLiteral("write 0A 0D")) && echoHeard)
            return std::chrono::duration_cast<std::chrono::microseconds>(call.at - *echoHeard).count();
        echoOwed = bytes;
    }
    return std::nullopt;
}

} // namespace


class BusMasterTest : public QObject {
    Q_OBJECT
private slots:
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
    void aNodesFrameOnABadDayIsTakenOnce_data();
    void aNodesFrameOnABadDayIsTakenOnce();

    void binaryModeCarriesControlBytes();
    void aLateEchoOfAnEotMakesNoLink();
    void aLateEchoOfABinaryFrameIsNoAnswer_data();
    void aLateEchoOfABinaryFrameIsNoAnswer();

};

void BusMasterTest::masterWakesTheBoxAndPollsFrom28()
{
    // A loaded machine can hold the fake line up past the engine's wait for an
    // echo: such a run shows nothing of the pause, and another is made.
    std::optional<qint64> pauseUs;
    for (int run = 0; run < 3 && !pauseUs; ++run) {
        auto log = std::make_shared<PortLog>();
        BusRig rig(true);
        rig.recordPortCalls(log);
        rig.start();
        QTRY_VERIFY_WITH_TIMEOUT(rig.bus.polledNodes().size() >= 1, kLong);
        const std::vector<BusElement> sent = rig.bus.programElements();
        const QByteArray expected = QByteArray::fromHex("031003103c04" "1111112b2b2b2323714d495821" "0a0d32383c05");
        QCOMPARE(rig.bus.programBytes().left(expected.size()), expected);
        QCOMPARE(sent[2].describe(), QStringLiteral("poll 28"));
        QTRY_COMPARE(rig.events.count(ServerEvent::PortOpened), 1);
        QCOMPARE(rig.events.withCode(ServerEvent::PortOpened)[0].text, rig.bus.portPath());
        pauseUs = pauseBeforeFirstPollUs(log->timedCalls());
    }
    // The box gets 10 ms after the wake-ups before the first poll.
    QVERIFY(pauseUs);
    QVERIFY2(*pauseUs >= 9500, qPrintable(QString::number(*pauseUs)));
}

void BusMasterTest::onlyOneNodeAnswering()
{
    BusRig rig(true);
    rig.bus.addNode("27");
    rig.timeOnlyQuietLine();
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
    rig.timeOnlyQuietLine();
    rig.start();
    QTRY_VERIFY_WITH_TIMEOUT(rig.bus.polledNodes().size() >= 46, 30000);
    const QList<QByteArray> polls = rig.bus.polledNodes().mid(24, 22);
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
    rig.timeOnlyQuietLine();
    rig.start();
    QTRY_VERIFY_WITH_TIMEOUT(rig.bus.polledNodes().size() >= 6, kLong);
    rig.bus.setNodeAnswering("27", false);
    QTRY_VERIFY_WITH_TIMEOUT(rig.bus.polledNodes().size() >= 30, 30000);
    // The misses that count start after 27's last answer: a loaded machine
    // may have delayed an answer before it fell silent, and an answer makes
    // the node alive again whatever it missed before.
    const std::vector<BusElement> all = rig.bus.elements();
    const auto isPollOf27 = [&](size_t i) { return all[i].kind == BusElement::Poll && all[i].node == "27"; };
    size_t lastAnswer = 0;
    for (size_t i = 0; i + 1 < all.size(); ++i)
        if (isPollOf27(i) && !all[i + 1].fromProgram)
            lastAnswer = i;
    QList<QByteArray> pollsFromMiss;
    for (size_t i = lastAnswer + 1; i < all.size(); ++i) {
        if (all[i].kind == BusElement::Poll && (!pollsFromMiss.isEmpty() || isPollOf27(i)))
            pollsFromMiss << all[i].node;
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
    rig.timeOnlyQuietLine();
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
    rig.timeOnlyQuietLine();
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
    rig.timeOnlyQuietLine();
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
    rig.takePostedEvents();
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
    rig.timeOnlyQuietLine();
    rig.start();
    QTRY_COMPARE_WITH_TIMEOUT(rig.events.count(ServerEvent::LinkUp), 1, kLong);
    rig.bus.queueRawFrame("20", frame);
    const qsizetype at = waitForRun(rig.bus, {"pc: poll 20", "bus: frame", "bus: ENQ", answer, "bus: EOT"});
    QVERIFY2(at >= 0, qPrintable(rig.bus.trace().join(QLatin1Char(','))));
    // The next poll shows that the engine went on after the EOT, and handed on what it took before.
    QVERIFY(waitForPoll(rig.bus, at + 5) >= 0);
    rig.takePostedEvents();
    QCOMPARE(rig.events.messages().size(), size_t(delivered ? 1 : 0));
    if (delivered)
        QCOMPARE(rig.events.messages()[0], (QMixMessage{"WCom01MPTx20", "Flow=1"}));
    QCOMPARE(rig.events.count(ServerEvent::ProtocolError), 0);
}

void BusMasterTest::aNodesFrameOnABadDayIsTakenOnce_data()
{
    QTest::addColumn<bool>("flawed");
    QTest::addColumn<std::optional<QByteArray>>("ending");
    QTest::addColumn<QStringList>("errors");
    const std::optional<QByteArray> eot;
    const QStringList none;
    const QStringList noEnd{QStringLiteral("timeout: WAIT_RX_END")};
    // The node heard ACK and let the frame go: it is never sent again.
    QTest::newRow("ACK, its EOT lost") << false << std::optional(QByteArray()) << noEnd;
    QTest::newRow("ACK, its EOT garbled") << false << std::optional(QByteArray("\x84")) << noEnd;
    // NAK: the node keeps the frame and sends it again at a later poll.
    QTest::newRow("noise on the frame: NAK") << true << eot << none;
    QTest::newRow("noise on the frame: NAK, its EOT lost") << true << std::optional(QByteArray()) << noEnd;
}

// A node's frame meets the line's bad moments: whatever is lost, the frame
// reaches the clients once, and only whole.
void BusMasterTest::aNodesFrameOnABadDayIsTakenOnce()
{
    QFETCH(bool, flawed);
    QFETCH(std::optional<QByteArray>, ending);
    QFETCH(QStringList, errors);
    BusRig rig(true);
    rig.bus.addNode("20");
    rig.timeOnlyQuietLine();
    rig.start();
    QTRY_COMPARE_WITH_TIMEOUT(rig.events.count(ServerEvent::LinkUp), 1, kLong);
    if (flawed)
        rig.bus.flawNextFrame("20");
    if (ending)
        rig.bus.endNextFrameWith("20", *ending);
    const QMixMessage reply{"WCom01MPTx20", "Flow=1"};
    rig.bus.queueFrame("20", reply);
    const qsizetype at = waitForRun(rig.bus, {"pc: poll 20", "bus: frame", "bus: ENQ", "pc: ACK"});
    QVERIFY2(at >= 0, qPrintable(rig.bus.trace().join(QLatin1Char(','))));
    // Two polls of 20 after the ACK: one that would find the frame again, had it been kept.
    QTRY_VERIFY_WITH_TIMEOUT(rig.bus.trace().mid(at + 4).count(QStringLiteral("pc: poll 20")) >= 2, kLong);
    rig.takePostedEvents();
    QCOMPARE(rig.events.messages(), std::vector<QMixMessage>{reply});
    QStringList told;
    for (const auto& event : rig.events.withCode(ServerEvent::ProtocolError))
        told << event.text;
    QCOMPARE(told, errors);
}

// vr_binmode: frames go out without DLE stuffing and come in read raw.
void BusMasterTest::binaryModeCarriesControlBytes()
{
    BusRig rig(true);
    rig.bus.addNode("20");
    rig.bus.setRawFrames(true);
    rig.timeOnlyQuietLine();
    rig.start();
    QTRY_COMPARE_WITH_TIMEOUT(rig.events.count(ServerEvent::LinkUp), 1, kLong);
    rig.thread->setBinaryMode(true);
    QVERIFY(rig.thread->binaryMode());
    const QMixMessage out{"____20WCom01", std::string("A\x01\x10\x02" "B", 5)};
    QVERIFY(rig.thread->send(out));
    QTRY_COMPARE_WITH_TIMEOUT(rig.bus.delivered("20").size(), size_t(1), kLong);
    QCOMPARE(rig.bus.delivered("20")[0], out);
    const std::vector<BusElement> sent = rig.bus.programElements();
    const auto frame = std::find_if(sent.begin(), sent.end(), [](const BusElement& e) { return e.kind == BusElement::Frame; });
    QCOMPARE(frame->bytes, QByteArray::fromStdString(encodeQMixFrame(out, false)));

    const QMixMessage in{"WCom01MPTx20", std::string("\x01\x02\x10Z", 4)};
    rig.bus.queueRawFrame("20", QByteArray::fromStdString(encodeQMixFrame(in, false)));
    QTRY_COMPARE_WITH_TIMEOUT(rig.events.messages().size(), size_t(1), kLong);
    QCOMPARE(rig.events.messages()[0], in);
}

// Longer than the engine waits for an echo beyond its time on the line.
constexpr int lateEchoMs = 3 * SerialPort::echoMarginMs;

// An adapter on a loaded machine hands the line's bytes over late: the echo
// of the EOT that ends an unanswered poll then comes while the next node is
// awaited, and is no answer of that node.
void BusMasterTest::aLateEchoOfAnEotMakesNoLink()
{
    BusRig rig(true);
    rig.bus.setReceiveLatency(lateEchoMs);
    rig.timeOnlyQuietLine();
    rig.start();
    QTRY_VERIFY_WITH_TIMEOUT(rig.bus.polledNodes().size() >= 4, kLong);
    rig.takePostedEvents();
    QCOMPARE(rig.events.count(ServerEvent::LinkUp), 0);
    QCOMPARE(rig.bus.polledNodes().mid(0, 4), (QList<QByteArray>{"28", "27", "26", "25"}));
}

void BusMasterTest::aLateEchoOfABinaryFrameIsNoAnswer_data()
{
    QTest::addColumn<char>("control");
    QTest::addColumn<FakeToolBus::Answer>("answer");
    QTest::addColumn<int>("deliveries");
    QTest::addColumn<QStringList>("errors");
    QTest::newRow("an ACK in the text, refused") << '\x06' << FakeToolBus::Answer::Nak << 0
                                                 << QStringList{"tx: received NAK"};
    QTest::newRow("a NAK in the text, taken") << '\x15' << FakeToolBus::Answer::Ack << 1 << QStringList{};
    QTest::newRow("an EOT in the text, taken") << '\x04' << FakeToolBus::Answer::Ack << 1 << QStringList{};
}

// In binary mode a frame's text goes out with its control bytes: their echo,
// late, is not the node's answer to the frame, which follows it.
void BusMasterTest::aLateEchoOfABinaryFrameIsNoAnswer()
{
    QFETCH(char, control);
    QFETCH(FakeToolBus::Answer, answer);
    QFETCH(int, deliveries);
    QFETCH(QStringList, errors);
    BusRig rig(true);
    rig.bus.addNode("20");
    rig.bus.setFrameAnswer("20", answer);
    rig.bus.setRawFrames(true);
    rig.bus.setReceiveLatency(lateEchoMs);
    rig.timeOnlyQuietLine();
    rig.start();
    QTRY_COMPARE_WITH_TIMEOUT(rig.events.count(ServerEvent::LinkUp), 1, kLong);
    rig.thread->setBinaryMode(true);
    const QMixMessage out{"____20WCom01", std::string("A") + control + "B"};
    QVERIFY(rig.thread->send(out));
    const qsizetype at = waitForRun(rig.bus, {"pc: select 20", "bus: ACK", "pc: frame", "pc: ENQ"});
    QVERIFY(at >= 0);
    // Two polls of 20 after the frame: a frame kept would be selected again between them.
    QTRY_VERIFY_WITH_TIMEOUT(rig.bus.trace().mid(at).count(QStringLiteral("pc: poll 20")) >= 2, kLong);
    rig.takePostedEvents();
    QCOMPARE(programTrace(rig.bus).count(QStringLiteral("pc: frame")), 1);
    QCOMPARE(int(rig.bus.delivered("20").size()), deliveries);
    QStringList told;
    for (const auto& event : rig.events.withCode(ServerEvent::ProtocolError))
        told << event.text;
    QCOMPARE(told, errors);
}

VELMORA_TEST_MAIN(BusMasterTest)
#include "tst_bus_master.moc"
