/*
 * Starts the bus test server as a child process and reads the TCP and UDP ports it prints. It then
 * checks that a client connected over TCP gets a reply to a query, and that a UDP discovery
 * request lists the service at that TCP port. Closing the server's standard input must then end it
 * normally with exit code 0.
 */
#include "comm/UvrEthConnection.h"
#include "tests/support/DiscoveryProbe.h"
#include "tests/support/TestMain.h"

#include <QProcess>
#include <QtTest>

class TestBusEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void clientReachesToolThroughServerProcess();
};

void TestBusEndToEnd::clientReachesToolThroughServerProcess()
{
    QProcess serverProcess;
    serverProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    serverProcess.start(BUS_TEST_SERVER, {});
    QVERIFY(serverProcess.waitForStarted());
    // The first line of standard output holds the two ports, separated by one space.
    QVERIFY(serverProcess.waitForReadyRead(10000));
    const QList<QByteArray> ports = serverProcess.readLine().trimmed().split(' ');
    QCOMPARE(ports.size(), 2);
    const quint16 tcpPort = ports[0].toUShort();
    const quint16 udpPort = ports[1].toUShort();

    UvrEthConnection client("Velmora");
    QMixConnection hub;
    client.setServer(QString("127.0.0.1:%1").arg(tcpPort));
    QTRY_VERIFY_WITH_TIMEOUT(qmixInstance()->isConnected(), 10000);

    // The spy is attached before sending, so the reply cannot arrive unseen.
    QSignalSpy received(&hub, &QMixConnection::received);
    QVERIFY(qmixSend("MPTx20WCom01/?", "Flow?"));
    QVERIFY(received.wait(10000));
    const auto reply = received.first().first().value<QMixMessage>();
    QCOMPARE(reply.text, "Flow:On");
    QCOMPARE(reply.address, "WCom01MPTx20");

    testsupport::DiscoveryProbe probe(udpPort);
    probe.send(R"({"cmd": "discover"})");
    const QList<QByteArray> replies = probe.replies(1);
    QCOMPARE(replies.size(), 1);
    QCOMPARE(replies.first(),
             QString(R"({"cmd":"found","service":[{"name":"Velmora","port":%1}]})").arg(tcpPort).toUtf8());

    client.stop();
    serverProcess.closeWriteChannel();
    QVERIFY(serverProcess.waitForFinished(10000));
    QCOMPARE(serverProcess.exitStatus(), QProcess::NormalExit);
    QCOMPARE(serverProcess.exitCode(), 0);
}

VELMORA_TEST_GUILESS_MAIN(TestBusEndToEnd)
#include "tst_bus_end_to_end.moc"
