#include "BusTestPeers.h"
#include "comm/UvrEthConnection.h"
#include "tests/support/TestMain.h"

#include <QtTest>

namespace {

const std::string subscription = "subscribe_tool=1;subscribe_decoder=1;subscribe_pressure=1";
const std::string keepAlive = "alive?;BUSACTIVE?";

QString addressOf(const QTcpServer& server)
{
    return QString("127.0.0.1:%1").arg(server.serverPort());
}

std::string busPayload(const QMixMessage& message)
{
    return "COMM_BUS:" + encodeQMixFrame(message, true);
}

} // namespace

class TestUvrEthConnection : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void subscribesThenKeepsAlive();
    void busActiveReply_data();
    void busActiveReply();
    void carriesToolTraffic();
    void reconnectsAfterServerRestart();
    void emptyAddressStops();
    void emptyAddressEndsAnAttemptUnderWay();
    void reportsUnreachableServer();
    void silentServerCountsAsLost();
    void goingAwayTakesTheBusDownWithIt();

private:
    bool connectWithBusUp();

    std::unique_ptr<TestBusServer> server;
    std::unique_ptr<UvrEthConnection> client;
    std::unique_ptr<QMixConnection> hub;
};

void TestUvrEthConnection::init()
{
    server = std::make_unique<TestBusServer>();
    QVERIFY(server->start());
    client = std::make_unique<UvrEthConnection>("Velmora");
    hub = std::make_unique<QMixConnection>();
}

void TestUvrEthConnection::cleanup()
{
    client.reset();
    server.reset();
    hub.reset();
    QVERIFY(!qmixInstance()->isConnected());
}

// The client connected and subscribed, and told by the server that its bus is up.
bool TestUvrEthConnection::connectWithBusUp()
{
    client->setServer(addressOf(*server));
    if (!server->waitConnections(1) || !server->lastFrames().waitControls(1))
        return false;
    server->last()->send("Velmora", "busactive: 1");
    return QTest::qWaitFor([] { return qmixInstance()->isConnected(); });
}

void TestUvrEthConnection::subscribesThenKeepsAlive()
{
    QCOMPARE(client->server(), QString("localhost:9020"));
    QSignalSpy log(client.get(), &UvrEthConnection::logText);
    // A bare "host:port" as the operator types it; an address, not a name, so
    // that the test needs no name service (a minimal system may lack even "localhost").
    client->setServer(QString("127.0.0.1:%1").arg(server->serverPort()));
    QVERIFY(server->waitConnections(1));
    ReceivedFrames& frames = server->lastFrames();
    QVERIFY(frames.waitControls(1));
    QCOMPARE(frames.controls.first().toStdString(), subscription);
    QCOMPARE(server->last()->peerNodeName(), std::string("Velmora"));
    QVERIFY(frames.waitControls(3));
    QCOMPARE(frames.controls.at(1).toStdString(), keepAlive);
    QCOMPARE(frames.controls.at(2).toStdString(), keepAlive);
    QVERIFY(log.size() >= 2);
    QCOMPARE(log.first().first().toString(), QString("Connecting to [127.0.0.1:%1]...").arg(server->serverPort()));
}

void TestUvrEthConnection::busActiveReply_data()
{
    QTest::addColumn<bool>("before");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("after");
    QTest::newRow("spaces then 1") << false << QByteArray("busactive:   1") << true;
    QTest::newRow("0") << true << QByteArray("busactive: 0") << false;
    QTest::newRow("with version") << false << QByteArray("BUSACTIVE: 1;Ver=\"Velmora 1.0.0\"") << true;
    QTest::newRow("key alone") << true << QByteArray("busactive:") << true;
    QTest::newRow("only spaces") << true << QByteArray("busactive:   ") << true;
    QTest::newRow("other digit") << true << QByteArray("busactive: 2") << false;
    QTest::newRow("other text") << false << QByteArray("subscribe_tool=1") << false;
}

void TestUvrEthConnection::busActiveReply()
{
    client->setServer(addressOf(*server));
    QVERIFY(server->waitConnections(1));
    QVERIFY(server->lastFrames().waitControls(1));
    QFETCH(bool, before);
    server->last()->send("Velmora", before ? "busactive: 1" : "busactive: 0");
    QTRY_COMPARE(qmixInstance()->isConnected(), before);

    QFETCH(QByteArray, reply);
    QSignalSpy received(hub.get(), &QMixConnection::received);
    server->last()->send("Velmora", reply.toStdString());
    // A tool-bus frame behind it shows when the reply has been handled.
    server->last()->send("_ALL_", busPayload({"WCom01MPTx20", "marker"}));
    QVERIFY(received.wait(10000));
    QTEST(qmixInstance()->isConnected(), "after");
}

void TestUvrEthConnection::carriesToolTraffic()
{
    QVERIFY(!client->send({"MPTx20WCom01/?", "Flow?"}));
    client->setServer(addressOf(*server));
    QVERIFY(server->waitConnections(1));
    QTRY_VERIFY(client->isConnected());

    QVERIFY(qmixSend("MPTx20WCom01/?", "Flow?"));
    ReceivedFrames& frames = server->lastFrames();
    QVERIFY(frames.waitBusMessages(1));
    QCOMPARE(frames.busMessages.first().address, "MPTx20WCom01/?");
    QCOMPARE(frames.busMessages.first().text, "Flow?");

    QSignalSpy received(hub.get(), &QMixConnection::received);
    server->last()->send("_ALL_", "COMM_BUS:garbage");
    server->last()->send("_ALL_", busPayload({"WCom01MPTx20", "Flow:On"}));
    QVERIFY(received.wait(10000));
    QCOMPARE(received.size(), 1);
    const auto message = received.first().first().value<QMixMessage>();
    QCOMPARE(message.text, "Flow:On");
    QCOMPARE(message.address, "WCom01MPTx20");
}

void TestUvrEthConnection::reconnectsAfterServerRestart()
{
    QVERIFY(connectWithBusUp());

    const quint16 port = server->serverPort();
    server->dropAll();
    QTRY_VERIFY(!qmixInstance()->isConnected());
    QTRY_VERIFY(!client->isConnected());
    QVERIFY(server->start(port));
    QVERIFY(server->waitConnections(2));
    // A new connection starts with the subscription again.
    QVERIFY(server->lastFrames().waitControls(1));
    QCOMPARE(server->lastFrames().controls.first().toStdString(), subscription);
}

void TestUvrEthConnection::emptyAddressStops()
{
    client->setServer(addressOf(*server));
    QVERIFY(server->waitConnections(1));
    QTRY_VERIFY(client->isConnected());
    client->setServer("");
    QTRY_VERIFY(!client->isConnected());
    QCOMPARE(client->server(), QString());
    QTest::qWait(1500);
    QCOMPARE(server->connections.size(), 1);
}

void TestUvrEthConnection::emptyAddressEndsAnAttemptUnderWay()
{
    // Cleared while the connection is being made, before it is up.
    connect(client.get(), &UvrEthConnection::logText, client.get(), [this](const QString& text) {
        if (text.startsWith("Connecting to"))
            client->setServer("");
    });
    client->setServer(addressOf(*server));
    QTest::qWait(1500);
    QVERIFY(!client->isConnected());
    for (const auto& frames : server->connectionFrames)
        QVERIFY(frames->controls.isEmpty());
}

void TestUvrEthConnection::reportsUnreachableServer()
{
    const QString address = addressOf(*server);
    server->close();
    QSignalSpy errors(client.get(), &UvrEthConnection::logError);
    client->setServer(address);
    QVERIFY(errors.wait(10000));
    QVERIFY(errors.first().first().toString().startsWith("Server ["));
    // It keeps trying and connects once the server is back.
    QVERIFY(server->start(QUrl::fromUserInput(address).port()));
    QVERIFY(server->waitConnections(1));
}

void TestUvrEthConnection::silentServerCountsAsLost()
{
    constexpr int period = 100;
    client->setKeepAlivePeriod(period);
    QSignalSpy errors(client.get(), &UvrEthConnection::logError);
    QVERIFY(connectWithBusUp());

    // The server freezes: its connection stays open, but it answers nothing more.
    UvrTcpSocket* frozen = server->last();
    QVERIFY(server->waitConnections(2));
    QCOMPARE(frozen->state(), QAbstractSocket::UnconnectedState);
    QVERIFY(!qmixInstance()->isConnected());
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().first().toString(), QStringLiteral("Server [127.0.0.1]: no answer for 0.5 s"));

    // A server that answers keeps its client.
    UvrTcpSocket* answering = server->last();
    connect(answering, &UvrTcpSocket::receivedMessage, answering,
            [answering] { answering->send("Velmora", "busactive: 1"); });
    QVERIFY(server->lastFrames().waitControls(int(UvrEthConnection::maxUnansweredKeepAlives) * 3));
    QCOMPARE(server->connections.size(), 2);
    QCOMPARE(answering->state(), QAbstractSocket::ConnectedState);
    QVERIFY(qmixInstance()->isConnected());
}

// A connection that goes away while bytes still wait to leave closes after
// them, no longer connected by then: the bus it reported up goes down with it,
// or the next window would find the hub up and hear of no new connection.
void TestUvrEthConnection::goingAwayTakesTheBusDownWithIt()
{
    QVERIFY(connectWithBusUp());
    QVERIFY(qmixSend("MPTx20WCom01/?", "Flow?")); // still in the socket's buffer
    // As a window closes: stopped, then gone.
    client->stop();
    client.reset();
    QVERIFY(!qmixInstance()->isConnected());
}

VELMORA_TEST_GUILESS_MAIN(TestUvrEthConnection)
#include "tst_uvr_eth_connection.moc"
