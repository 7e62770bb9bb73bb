// The built zuberan as the rig runs it: its box on a FakeToolBus line, a bus
// client in this process that asks node 20 through it, a line that goes away,
// and SIGTERM.
#include "comm/QMixContext.h"
#include "comm/UvrEthConnection.h"
#include "tests/support/FakeToolBus.h"
#include "tests/support/TestMain.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <unistd.h>

using testsupport::BusElement;
using testsupport::FakeToolBus;

namespace {

// Bound in ms for every wait that should end as soon as its event comes; it is wide so that a
// loaded machine does not fail the test.
constexpr int kLong = 30000;

// Listening on port 0 lets the system pick an unused loopback port; the probe server is destroyed
// on return, which frees that port for zuberan to listen on.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// CPU time of a process in ms, from /proc.
qint64 processCpuMs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The command name in field 2 sits in parentheses and may hold spaces, so splitting starts
    // past the last ')' and its space: field 3 becomes index 0, and utime and stime, fields 14 and
    // 15, are indices 11 and 12.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const qint64 ticks = fields.value(11).toLongLong() + fields.value(12).toLongLong();
    // Clock ticks are turned into ms: 50 ticks at 100 ticks per second give 500 ms.
    return ticks * 1000 / sysconf(_SC_CLK_TCK);
}

// Describes up to count elements starting at index from, clipped at the end of the vector, so a
// short tail gives a shorter list.
QStringList describe(const std::vector<BusElement>& elements, size_t from, size_t count)
{
    QStringList lines;
    for (size_t i = from; i < std::min(elements.size(), from + count); ++i)
        lines << elements[i].describe();
    return lines;
}

} // namespace

class ZuberanEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void clientReachesANodeThroughTheBox();
};

void ZuberanEndToEndTest::clientReachesANodeThroughTheBox()
{
    FakeToolBus bus;
    QVERIFY(bus.isValid());
    bus.addNode("20", [](const QMixMessage& request) {
        return std::vector<QMixMessage>{{"WCom01MPTx20", request.text == "Flow?" ? "Flow=1" : "?"}};
    });

    QTemporaryDir home;
    const QString config = home.filePath(QStringLiteral("config"));
    const quint16 port = freePort();
    {
        // Written under the directory that XDG_CONFIG_HOME will name for zuberan; the block ends
        // before the start, so the settings are flushed to disk first.
        QSettings settings(config + QStringLiteral("/UVK/zuberan.conf"), QSettings::IniFormat);
        const QJsonObject qbus{{"device", bus.portPath()}, {"master", true},
                               // Times wide enough for a loaded machine: a late end would lose the reply.
                               {"timing", QJsonObject{{"wait_poll", 100}, {"wait_tx_ack", 2000}, {"wait_rx_end", 2000}}}};
        settings.setValue(QStringLiteral("qbus"), QString::fromUtf8(QJsonDocument(qbus).toJson(QJsonDocument::Compact)));
        settings.setValue(QStringLiteral("network"), port);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess zuberan;
    zuberan.setProcessEnvironment(environment);
    zuberan.setProcessChannelMode(QProcess::ForwardedChannels);
    zuberan.start(QStringLiteral(ZUBERAN_PROGRAM), {});
    QVERIFY(zuberan.waitForStarted(kLong));

    // The box is woken and polled from 28; node 20 answers, so the bus is up.
    UvrEthConnection client("e2e");
    client.setKeepAlivePeriod(200);
    client.setServer(QStringLiteral("127.0.0.1:%1").arg(port));
    QTRY_VERIFY_WITH_TIMEOUT(qmixInstance()->isConnected(), kLong);
    const std::vector<BusElement> opening = bus.programElements();
    QCOMPARE(describe(opening, 0, 3), (QStringList{"wake-up 1", "wake-up 2", "poll 28"}));

    QSignalSpy received(qmixInstance(), &QMixContext::received);
    // Counting the elements first lets the search below skip the opening wake-ups and polls and
    // find the frame carrying this request.
    const size_t before = bus.elements().size();
    QVERIFY(qmixSendText("____20WCom01/?", "Flow?"));
    QTRY_COMPARE_WITH_TIMEOUT(bus.delivered("20").size(), size_t(1), kLong);
    const std::vector<BusElement> all = bus.elements();
    size_t frameAt = before;
    while (frameAt < all.size() && !(all[frameAt].fromProgram && all[frameAt].kind == BusElement::Frame))
        ++frameAt;
    QVERIFY(frameAt < all.size());
    // The frame must be preceded by the select of node 20 and its ACK, and followed by an ENQ and
    // its ACK.
    QCOMPARE(describe(all, frameAt - 2, 5), (QStringList{"select 20", "ACK", "frame", "ENQ", "ACK"}));
    QCOMPARE(all[frameAt].bytes, QByteArray("\x01____20WCom01/?\x02" "Flow?\x03" "1B4A"));
    QTRY_VERIFY_WITH_TIMEOUT(!received.isEmpty(), kLong);
    const auto reply = received.takeFirst()[0].value<QMixMessage>();
    QVERIFY(qmixSourceMatches(reply.address, "____20"));
    QCOMPARE(reply.text, std::string("Flow=1"));

    // The server's own item, answered without the box.
    QVERIFY(qmixSendText("____01WCom01", "vr_binmode?"));
    QTRY_VERIFY_WITH_TIMEOUT(!received.isEmpty(), kLong);
    QCOMPARE(received.takeFirst()[0].value<QMixMessage>(), (QMixMessage{"____01vSrv01/<", "vr_binmode=0"}));

    // The line goes away: the link goes down, and zuberan waits between its tries.
    bus.hangUp();
    QTRY_VERIFY_WITH_TIMEOUT(!qmixInstance()->isConnected(), 3000);
    // With the line gone, zuberan's CPU time over one idle second must stay under 500 ms, so its
    // reconnect tries cannot be a busy loop.
    const qint64 cpuBefore = processCpuMs(zuberan.processId());
    QTest::qWait(1000);
    const qint64 cpu = processCpuMs(zuberan.processId()) - cpuBefore;
    QVERIFY2(cpu < 500, qPrintable(QString::number(cpu)));

    ::kill(pid_t(zuberan.processId()), SIGTERM);
    // SIGTERM's default action would make QProcess report CrashExit, so these checks need zuberan
    // to catch the signal and exit with code 0.
    QVERIFY(zuberan.waitForFinished(kLong));
    QCOMPARE(zuberan.exitStatus(), QProcess::NormalExit);
    QCOMPARE(zuberan.exitCode(), 0);
}

VELMORA_TEST_MAIN(ZuberanEndToEndTest)
#include "tst_zuberan_e2e.moc"
