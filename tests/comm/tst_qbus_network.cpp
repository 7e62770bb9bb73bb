/*
 * Tests QBusNetwork, which reads a mode, a local port and a remote address from a JSON settings
 * object. It runs a UvrTcpServer that announces its port through discovery, a client connection,
 * or neither. setSettings merges only the given keys into the current settings. Equal effective
 * settings keep existing connections, while a change of mode, port or address replaces them. Tests
 * use real local sockets: free ports from freeTcpPort, peers from BusTestPeers, and QTRY_COMPARE
 * to wait for the event loop to deliver connects and disconnects.
 */
#include "BusTestPeers.h"
#include "comm/QBusNetwork.h"
#include "comm/QBusSettings.h"
#include "comm/UvrEthConnection.h"
#include "comm/UvrTcpServer.h"
#include "tests/support/TestMain.h"

#include <QJsonDocument>
#include <QTcpSocket>
#include <QtTest>

namespace {

QJsonObject json(const char* text)
{
    // Text that fails to parse gives an empty object.
    return QJsonDocument::fromJson(text).object();
}

} // namespace

class TestQBusNetwork : public QObject {
    Q_OBJECT
private slots:
    void settingsValues_data();
    void settingsValues();
    void mergesGivenKeysOnly();
    void unsetKeysServeAsTheDefaults();
    void modeChanges();
    void equalSettingsKeepConnections();
    void portChangeRelistens();
    void aTakenPortIsReportedAndNotAnnounced();
    void aFullServerIsToldOncePerEpisode();
    void clientModeFollowsAddress();
    void knowsItsInstance();
};

// The accessors fall back key by key. A missing value, a value given as text, or a port of 0,
// below 0 or above 65535 gives mode 0, port 9020 and an empty remote. The port default of 9020
// therefore holds even when mode is absent.
void TestQBusNetwork::settingsValues_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("remote");
    QTest::newRow("defaults") << QByteArray(R"({"mode":1,"remote_server":"localhost:9020","local_server":9020})") << 1
                              << 9020 << "localhost:9020";
    QTest::newRow("empty") << QByteArray("{}") << 0 << 9020 << "";
    QTest::newRow("client") << QByteArray(R"({"mode":2,"remote_server":"rig-pc:9100"})") << 2 << 9020
                            << "rig-pc:9100";
    QTest::newRow("port 0") << QByteArray(R"({"local_server":0})") << 0 << 9020 << "";
    QTest::newRow("port out of range") << QByteArray(R"({"local_server":70000})") << 0 << 9020 << "";
    QTest::newRow("negative port") << QByteArray(R"({"local_server":-1})") << 0 << 9020 << "";
    QTest::newRow("port as text") << QByteArray(R"({"local_server":"9100"})") << 0 << 9020 << "";
    QTest::newRow("own port") << QByteArray(R"({"local_server":9100})") << 0 << 9100 << "";
    QTest::newRow("mode as text") << QByteArray(R"({"mode":"2"})") << 0 << 9020 << "";
}

void TestQBusNetwork::settingsValues()
{
    QFETCH(QByteArray, settings);
    const QJsonObject object = QJsonDocument::fromJson(settings).object();
    QTEST(qbus::mode(object), "mode");
    QTEST(int(qbus::listenPort(object)), "port");
    QTEST(qbus::remoteServer(object), "remote");
    QCOMPARE(QBusNetwork::defaultSettings(), json(R"({"mode":1,"remote_server":"localhost:9020","local_server":9020})"));
}

// A fresh network reports mode 0 until setSettings is called, although settings() already holds
// the defaults. setSettings keeps unknown keys such as extra and fills missing keys from the
// defaults.
void TestQBusNetwork::mergesGivenKeysOnly()
{
    QBusNetwork network(nullptr);
    QCOMPARE(network.mode(), 0);
    network.setSettings(json(R"({"mode":0,"extra":true})"));
    QCOMPARE(network.settings(),
             json(R"({"mode":0,"remote_server":"localhost:9020","local_server":9020,"extra":true})"));
}

// The default port itself may be taken on this machine: the settings hold it
// (settingsValues reads it), and the server listens on a free one given alone.
void TestQBusNetwork::unsetKeysServeAsTheDefaults()
{
    QBusNetwork network(nullptr);
    QCOMPARE(network.settings(), QBusNetwork::defaultSettings());
    const quint16 port = freeTcpPort();
    // Only the port is given. The mode comes from the defaults (server), and discovery announces
    // Velmora at that port.
    network.setSettings({{"local_server", port}});
    QCOMPARE(network.mode(), int(qbus::ModeServer));
    QVERIFY(network.server() && network.server()->isListening());
    QCOMPARE(network.server()->serverPort(), port);
    QCOMPARE(network.server()->discovery().services().at("Velmora"), port);
    QVERIFY(!network.client());
}

void TestQBusNetwork::modeChanges()
{
    const quint16 port = freeTcpPort();
    QBusNetwork network(nullptr);
    network.setSettings({{"local_server", port}});
    QVERIFY(network.server());
    TestBusClient connected;
    QVERIFY(connected.connectTo(port));
    QTRY_COMPARE(network.server()->clients().size(), 1);

    // To client: the server and its connections go before the client comes.
    network.setSettings(json(R"({"mode":2})"));
    QCOMPARE(network.mode(), int(qbus::ModeClient));
    QVERIFY(!network.server());
    QVERIFY(network.client());
    // The client takes the remote address left from the defaults.
    QCOMPARE(network.client()->server(), QString("localhost:9020"));
    QTRY_COMPARE(connected.socket.state(), QAbstractSocket::UnconnectedState);

    network.setSettings(json(R"({"mode":0})"));
    QVERIFY(!network.server());
    QVERIFY(!network.client());

    // Back in server mode, the port set earlier is still in the merged settings.
    network.setSettings(json(R"({"mode":1})"));
    QVERIFY(network.server() && network.server()->isListening());
    QCOMPARE(network.server()->serverPort(), port);
}

void TestQBusNetwork::equalSettingsKeepConnections()
{
    const quint16 port = freeTcpPort();
    QBusNetwork network(nullptr);
    network.setSettings({{"local_server", port}});
    UvrTcpServer* server = network.server();
    TestBusClient connected;
    QVERIFY(connected.connectTo(port));
    QTRY_COMPARE(server->clients().size(), 1);

    // Re-applying the settings, in full or as just the same port, must keep the same server
    // object. qWait gives an unwanted disconnect time to show up before the client count is
    // checked.
    network.setSettings(network.settings());
    network.setSettings({{"local_server", port}});
    QCOMPARE(network.server(), server);
    QTest::qWait(50);
    QCOMPARE(server->clients().size(), 1);
    QCOMPARE(connected.socket.state(), QAbstractSocket::ConnectedState);
}

void TestQBusNetwork::portChangeRelistens()
{
    const quint16 first = freeTcpPort();
    QBusNetwork network(nullptr);
    network.setSettings({{"local_server", first}});
    TestBusClient connected;
    QVERIFY(connected.connectTo(first));
    QTRY_COMPARE(network.server()->clients().size(), 1);

    const quint16 second = freeTcpPort();
    // Moving the port makes the server listen and announce on the new port, and the old connection
    // is dropped.
    network.setSettings({{"local_server", second}});
    QCOMPARE(network.server()->serverPort(), second);
    QCOMPARE(network.server()->discovery().services().at("Velmora"), second);
    QTRY_COMPARE(connected.socket.state(), QAbstractSocket::UnconnectedState);
}

// Another program holds the port: the operator is told, and no one is sent there.
void TestQBusNetwork::aTakenPortIsReportedAndNotAnnounced()
{
    QTcpServer other;
    QVERIFY(other.listen(QHostAddress::Any, 0));
    QBusNetwork network(nullptr);
    QSignalSpy failures(&network, &QBusNetwork::serverFailed);
    // serverFailed is emitted once, with the port number in its text. The server object remains
    // but does not listen, and discovery lists nothing.
    network.setSettings({{"local_server", other.serverPort()}});
    QCOMPARE(failures.size(), 1);
    const QString text = failures[0][0].toString();
    QVERIFY2(text.contains(QString::number(other.serverPort())), qPrintable(text));
    QVERIFY(!network.server()->isListening());
    QVERIFY(network.server()->discovery().services().empty());

    const quint16 free = freeTcpPort();
    // Switching to a free port listens and announces without another failure signal.
    network.setSettings({{"local_server", free}});
    QCOMPARE(failures.size(), 1);
    QCOMPARE(network.server()->discovery().services().at("Velmora"), free);
}

// One peer filling the server shuts everyone else out: the operator reads it
// once while it lasts, with the peer, and again when it comes back.
void TestQBusNetwork::aFullServerIsToldOncePerEpisode()
{
    QBusNetwork network(nullptr);
    network.setSettings({{"local_server", freeTcpPort()}});
    QSignalSpy told(&network, &QBusNetwork::serverFailed);
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    const auto connectIdle = [&] {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost(QHostAddress::LocalHost, network.server()->serverPort());
        return idle.back()->waitForConnected(10000);
    };
    // Connects in bursts of at most 20, waiting after each burst until the server has counted them
    // all. Each step starts from a known client count, up to maxClients.
    while (qsizetype(idle.size()) < UvrTcpServer::maxClients) {
        for (int i = 0; i < 20 && qsizetype(idle.size()) < UvrTcpServer::maxClients; ++i)
            QVERIFY(connectIdle());
        QTRY_COMPARE(network.server()->clients().size(), qsizetype(idle.size()));
    }
    // Each connection past the limit is expected to log this warning, and ignoreMessage keeps it
    // from failing the test.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Bus server on port \\d+: 100 clients"));
    // Five extra connections are each closed by the server, yet the operator is told only once.
    for (int i = 0; i < 5; ++i)
        QVERIFY(connectIdle());
    QTRY_COMPARE(idle.back()->state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(told.size(), 1);
    QCOMPARE(told[0][0].toString(), QStringLiteral("The bus server serves 100 clients, the most it can: new connections "
                                                   "are closed until one leaves (100 of them from 127.0.0.1)"));

    // Room again, then full again: a new episode.
    idle.erase(idle.begin());
    QTRY_COMPARE(network.server()->clients().size(), UvrTcpServer::maxClients - 1);
    QVERIFY(connectIdle());
    QTRY_COMPARE(network.server()->clients().size(), UvrTcpServer::maxClients);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Bus server on port \\d+: 100 clients"));
    QVERIFY(connectIdle());
    QTRY_COMPARE(idle.back()->state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(told.size(), 2);
}

void TestQBusNetwork::clientModeFollowsAddress()
{
    TestBusServer remote;
    QVERIFY(remote.start());
    const QString address = QString("127.0.0.1:%1").arg(remote.serverPort());
    QBusNetwork network(nullptr);
    // Mode 2 with the test server's address must connect exactly once.
    network.setSettings({{"mode", 2}, {"remote_server", address}});
    QVERIFY(remote.waitConnections(1));

    // Equal settings do not reconnect.
    network.setSettings({{"mode", 2}, {"remote_server", address}});
    QTest::qWait(1200);
    QCOMPARE(remote.connections.size(), 1);

    TestBusServer other;
    QVERIFY(other.start());
    // Only remote_server is given. Mode 2 stays from the merge, the client connects to the new
    // server and the old connection closes.
    network.setSettings({{"remote_server", QString("127.0.0.1:%1").arg(other.serverPort())}});
    QVERIFY(other.waitConnections(1));
    QTRY_COMPARE(remote.last()->state(), QAbstractSocket::UnconnectedState);
}

// instance() points at the network only while it exists, and is null before and after.
void TestQBusNetwork::knowsItsInstance()
{
    QCOMPARE(QBusNetwork::instance(), nullptr);
    {
        QBusNetwork network(nullptr);
        QCOMPARE(QBusNetwork::instance(), &network);
    }
    QCOMPARE(QBusNetwork::instance(), nullptr);
}

// The test class is declared in this .cpp, so its moc output is included at the end.
VELMORA_TEST_GUILESS_MAIN(TestQBusNetwork)
#include "tst_qbus_network.moc"
