/*
 * Tests the bus server end to end over loopback. Each test gets a fresh server on an ephemeral
 * port and a fresh fake tool transport, which answers the text "Flow?" with "Flow:On".
 * TestBusClient peers send control items and tool-bus frames and collect the replies. Raw
 * StalledClient sockets stand in for peers that subscribe and then stop reading. The tests check
 * control replies and subscription masks, delivery of tool traffic, discovery announcements, the
 * client limit, frame size limits, garbage input, descriptor leaks and the dropping of peers whose
 * replies pile up unread.
 */
#include "BusTestPeers.h"
#include "comm/UvrTcpServer.h"
#include "tests/support/FakeToolTransport.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QtTest>

#include <cerrno>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using testsupport::FakeToolTransport;

namespace {

// Tool-bus request used by several tests; init sets the fake to answer its text with "Flow:On".
const QMixMessage flowRequest{"MPTx20WCom01/?", "Flow?"};

int openFileDescriptors()
{
    // Counts the entries of /proc/self/fd (Linux only). The listing itself may hold a descriptor,
    // so a count is only meaningful compared with another count taken the same way.
    return int(QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

// A client program that subscribes and then never reads again: a plain
// socket with a small receive buffer, outside every event loop.
class StalledClient {
public:
    // A failed connect leaves m_connected false, after which both send methods return false.
    explicit StalledClient(quint16 port) : m_fd(socket(AF_INET, SOCK_STREAM, 0))
    {
        const int bufferSize = 4096;
        // The receive buffer is set before connect so that the small size governs the connection
        // from its start and the peer's unsent data backs up quickly.
        setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &bufferSize, sizeof bufferSize);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The kernel completes the handshake from the listen backlog before the server accepts, so
        // connect can succeed for a client the server later refuses.
        m_connected = ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    // Closing the descriptor is how a test makes the server see this peer leave, as idle.pop_back
    // does.
    ~StalledClient() { ::close(m_fd); }
    // Copying is deleted because the destructor closes the descriptor, and a copy would close it
    // twice.
    StalledClient(const StalledClient&) = delete;
    StalledClient& operator=(const StalledClient&) = delete;

    bool send(const std::string& frame)
    {
        // Blocking send; a partial write counts as failure, so it suits only short frames.
        return m_connected && ::send(m_fd, frame.data(), frame.size(), 0) == ssize_t(frame.size());
    }

    // Sends the whole frame without blocking the event loop, which serves the
    // server meanwhile; false once the server has closed the connection.
    bool sendServed(const std::string& frame)
    {
        size_t sent = 0;
        while (m_connected && sent < frame.size()) {
            // MSG_DONTWAIT keeps the single test thread from blocking while the server it must
            // serve waits to read. MSG_NOSIGNAL turns a write to a closed connection into an error
            // return instead of SIGPIPE.
            const ssize_t count = ::send(m_fd, frame.data() + sent, frame.size() - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (count > 0)
                sent += size_t(count);
            else if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                QCoreApplication::processEvents();
            else
                return false;
        }
        // Reached once the whole frame is out.
        return m_connected;
    }

private:
    int m_fd;
    // Set only by a successful connect in the constructor.
    bool m_connected = false;
};

} // namespace

class TestUvrTcpServer : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void controlReplies_data();
    void controlReplies();
    void busStateKnownAtStart();
    void toolTrafficReachesSubscribers();
    void invalidToolFramesAreDropped();
    void listenAnnouncesPortAndDropsClients();
    void onlyAListenedPortIsAnnounced();
    void clientsBeyondTheLimitAreClosed();
    void refusesOversizeFrames();
    void survivesMisbehavingClient();
    void clientChurnLeavesNothingBehind();
    void dropsAClientThatStopsReading();
    void dropsAClientThatLeavesItsRepliesUnread();

private:
    // Created before the server in init and destroyed after it in cleanup.
    std::unique_ptr<FakeToolTransport> tool;
    std::unique_ptr<UvrTcpServer> server;
};

void TestUvrTcpServer::init()
{
    tool = std::make_unique<FakeToolTransport>(FakeToolTransport::Replies{{"Flow?", "Flow:On"}});
    // The name given here is what ver? reports and what discovery announces.
    server = std::make_unique<UvrTcpServer>("Velmora", nullptr, 0);
    // Port 0 lets the system choose a free port, which serverPort() then reports.
    QVERIFY(server->listen(0));
}

void TestUvrTcpServer::cleanup()
{
    // Tests change the bus state, so cleanup resets it before the server and then the tool are
    // destroyed.
    tool->reportBusConnected(false);
    server.reset();
    tool.reset();
}

// An empty reply means the request gets no reply at all. The mask rows show that tool is 4,
// pressure is 2 and decoder is 1, since all three together give 7.
void TestUvrTcpServer::controlReplies_data()
{
    QTest::addColumn<bool>("busConnected");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<uint>("mask");

    QTest::newRow("state and version") << true << QByteArray("busactive?;ver?")
                                       << QByteArray("busactive: 1;Ver=\"Velmora 1.0.0\"") << 0u;
    QTest::newRow("upper case") << false << QByteArray("BUSACTIVE?") << QByteArray("busactive: 0") << 0u;
    QTest::newRow("keep-alive") << true << QByteArray("alive?;BUSACTIVE?") << QByteArray("busactive: 1") << 0u;
    // The trailing space makes the item unknown, so matching is exact apart from letter case.
    QTest::newRow("trailing space") << true << QByteArray("busactive? ") << QByteArray() << 0u;
    QTest::newRow("alive alone") << true << QByteArray("alive?") << QByteArray() << 0u;
    QTest::newRow("client subscription")
        << false << QByteArray("subscribe_tool=1;subscribe_decoder=1;subscribe_pressure=1")
        << QByteArray("subscribe_tool=1;subscribe_decoder=1;subscribe_pressure=1") << 7u;
    // Any subscribe item sets the bit, and the echo always reads "=1".
    QTest::newRow("value not examined") << false << QByteArray("subscribe_tool=0") << QByteArray("subscribe_tool=1")
                                        << 4u;
    // Empty items and the unknown "x" are skipped, and the item subscribes even without "=1".
    QTest::newRow("empty items and case") << false << QByteArray(";;SUBSCRIBE_PRESSURE;x;")
                                          << QByteArray("subscribe_pressure=1") << 2u;
}

void TestUvrTcpServer::controlReplies()
{
    QFETCH(bool, busConnected);
    QFETCH(QByteArray, request);
    tool->reportBusConnected(busConnected);

    TestBusClient client;
    QVERIFY(client.connectTo(server->serverPort()));
    QVERIFY(client.socket.send("tester", request.toStdString()));
    // Replies keep their order: when only the marker's comes, the request got none.
    QVERIFY(client.socket.send("tester", "ver?"));
    // Replies keep their order, so once the marker has arrived, any reply to the earlier request
    // has already arrived too.
    const QByteArray marker = "Ver=\"Velmora 1.0.0\"";
    QVERIFY(client.received.waitControls(1));
    QFETCH(QByteArray, reply);
    if (!reply.isEmpty())
        QVERIFY(client.received.waitControls(2));
    const QByteArrayList expected = reply.isEmpty() ? QByteArrayList{marker} : QByteArrayList{reply, marker};
    QCOMPARE(client.received.controls, expected);

    QCOMPARE(server->clients().size(), 1);
    QTEST(uint(server->clients().first()->mask()), "mask");
    QCOMPARE(server->clients().first()->peerNodeName(), std::string("tester"));
    QCOMPARE(client.socket.peerNodeName(), std::string("Velmora"));
}

void TestUvrTcpServer::busStateKnownAtStart()
{
    tool->reportBusConnected(true);
    // Created after the bus is reported connected, so it must read the existing state at
    // construction rather than wait for a change.
    UvrTcpServer lateServer("Late", nullptr, 0);
    QVERIFY(lateServer.listen(0));
    TestBusClient client;
    QVERIFY(client.connectTo(lateServer.serverPort()));
    QVERIFY(client.socket.send("tester", "busactive?"));
    QVERIFY(client.received.waitControls(1));
    QCOMPARE(client.received.controls.first(), QByteArray("busactive: 1"));
}

void TestUvrTcpServer::toolTrafficReachesSubscribers()
{
    TestBusClient requester, subscriber, bystander;
    for (TestBusClient* client : {&requester, &subscriber, &bystander})
        QVERIFY(client->connectTo(server->serverPort()));
    subscriber.socket.send("sub", "subscribe_tool=1");
    // Waiting for the echo ensures the subscription is in force before any bus traffic flows.
    QVERIFY(subscriber.received.waitControls(1));

    // Sending tool-bus traffic subscribes the requester without asking.
    QVERIFY(requester.sendBus(flowRequest));
    QVERIFY(requester.received.waitBusMessages(1));
    QCOMPARE(tool->sentMessages().size(), 1);
    QCOMPARE(tool->sentMessages().first().address, flowRequest.address);
    QCOMPARE(tool->sentMessages().first().text, flowRequest.text);
    QCOMPARE(requester.received.busMessages.first().text, "Flow:On");
    QCOMPARE(requester.received.busMessages.first().address, "WCom01MPTx20");
    QCOMPARE(requester.socket.peerNodeName(), std::string("_ALL_"));

    // Later traffic of the tool bus, binary text included, reaches both subscribers.
    const std::string binary("bin\x10\x01\x03" "0000", 10);
    tool->receiveFromBus(QMixMessage{"WCom01MPTx20", binary});
    QVERIFY(requester.received.waitBusMessages(2));
    QVERIFY(subscriber.received.waitBusMessages(2));
    QCOMPARE(subscriber.received.busMessages.last().text, binary);
    // An absence can only be checked within a time bound, so the test waits for stray deliveries
    // to arrive before asserting none did.
    QTest::qWait(50);
    QVERIFY(bystander.received.busMessages.isEmpty());
}

void TestUvrTcpServer::invalidToolFramesAreDropped()
{
    TestBusClient client;
    QVERIFY(client.connectTo(server->serverPort()));
    QVERIFY(client.socket.send("tester", "COMM_BUS:not a frame"));
    QVERIFY(client.socket.send("tester", "BUSCOMM:\x01half"));
    // The older prefix is accepted too; its reply proves the two before were handled.
    QVERIFY(client.socket.send("tester", "BUSCOMM:" + encodeQMixFrame(flowRequest, true)));
    QVERIFY(client.received.waitBusMessages(1));
    // Only the final, well-formed frame reaches the tool.
    QCOMPARE(tool->sentMessages().size(), 1);
    QCOMPARE(server->clients().first()->mask(), std::uint32_t(UvrTcpSocket::SubscribeTool));
}

void TestUvrTcpServer::listenAnnouncesPortAndDropsClients()
{
    QCOMPARE(server->discovery().services().at("Velmora"), server->serverPort());
    TestBusClient client;
    QVERIFY(client.connectTo(server->serverPort()));
    QTRY_COMPARE(server->clients().size(), 1);

    // The spy is created after the client is counted, so it records only the drop.
    QSignalSpy changes(server.get(), &UvrTcpServer::clientsChanged);
    // Listening again closes every client, emits clientsChanged once and replaces the single
    // announcement with the new port.
    QVERIFY(server->listen(0));
    QTRY_COMPARE(client.socket.state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(server->clients().size(), 0);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(server->discovery().services().size(), std::size_t(1));
    QCOMPARE(server->discovery().services().at("Velmora"), server->serverPort());

    server->closeAll();
    QVERIFY(!server->isListening());
}

void TestUvrTcpServer::onlyAListenedPortIsAnnounced()
{
    UvrTcpServer notListening("zuberan", nullptr, 0);
    QVERIFY(notListening.discovery().services().empty());
    // The port another server holds.
    QVERIFY(!notListening.listen(server->serverPort()));
    QVERIFY(notListening.discovery().services().empty());
    QVERIFY(notListening.listen(0));
    QCOMPARE(notListening.discovery().services().at("zuberan"), notListening.serverPort());
    // A failed relisting also withdraws the earlier announcement.
    QVERIFY(!notListening.listen(server->serverPort()));
    QVERIFY(notListening.discovery().services().empty());
    QVERIFY(notListening.listen(0));
    notListening.closeAll();
    // closeAll withdraws the announcement as well.
    QVERIFY(notListening.discovery().services().empty());
}

// A flood of idle connections must leave the program its descriptors: those
// beyond the limit are closed at once, and the clients it serves are still answered.
void TestUvrTcpServer::clientsBeyondTheLimitAreClosed()
{
    // In batches the listening backlog holds: a connect beyond it would wait for the server.
    std::vector<std::unique_ptr<StalledClient>> idle;
    // Batches of 20 at most; each batch must be accepted before the next one is opened.
    while (qsizetype(idle.size()) < UvrTcpServer::maxClients) {
        for (int i = 0; i < 20 && qsizetype(idle.size()) < UvrTcpServer::maxClients; ++i)
            idle.push_back(std::make_unique<StalledClient>(server->serverPort()));
        QTRY_COMPARE(server->clients().size(), qsizetype(idle.size()));
    }
    // Baseline taken with the server exactly full.
    const int descriptors = openFileDescriptors();
    QSignalSpy reached(server.get(), &UvrTcpServer::clientLimitReached);
    QSignalSpy lifted(server.get(), &UvrTcpServer::clientLimitLifted);
    // ignoreMessage makes the warning required: the test fails if it is never logged.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Bus server on port \\d+: 100 clients"));
    std::vector<std::unique_ptr<TestBusClient>> refused;
    for (int i = 0; i < 20; ++i) {
        refused.push_back(std::make_unique<TestBusClient>());
        // Succeeds at the TCP level; the server then closes the connection right away.
        QVERIFY(refused.back()->connectTo(server->serverPort()));
    }
    for (const auto& client : refused)
        QTRY_COMPARE(client->socket.state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(server->clients().size(), UvrTcpServer::maxClients);
    // Once for the episode, naming the peer that fills the server.
    QCOMPARE(reached.size(), 1);
    QCOMPARE(reached[0], (QVariantList{QStringLiteral("127.0.0.1"), int(UvrTcpServer::maxClients)}));
    QCOMPARE(lifted.size(), 0);
    // The refused clients' own sockets are closed too: the server holds none of theirs.
    refused.clear();
    // Dropping back to the baseline shows the server kept no descriptor for any refused
    // connection.
    QTRY_VERIFY(openFileDescriptors() <= descriptors);

    // A served client leaves: there is room again.
    idle.pop_back();
    QTRY_COMPARE(server->clients().size(), UvrTcpServer::maxClients - 1);
    QCOMPARE(lifted.size(), 1);
    TestBusClient served;
    QVERIFY(served.connectTo(server->serverPort()));
    QTRY_COMPARE(server->clients().size(), UvrTcpServer::maxClients);
    QVERIFY(served.socket.state() == QAbstractSocket::ConnectedState);
}

void TestUvrTcpServer::refusesOversizeFrames()
{
    TestBusClient client;
    // Fails because the socket is not yet connected.
    QVERIFY(!client.socket.send("tester", "ver?"));
    QVERIFY(client.connectTo(server->serverPort()));
    // The socket refuses this frame itself and writes nothing (framesOut stays 0). The size limit
    // lies between this payload and the 2,034-byte one below.
    QVERIFY(!client.socket.send("tester", "ver?" + std::string(2100, ';')));
    QCOMPARE(client.socket.framesOut(), std::uint64_t(0));
    QVERIFY(client.socket.send("tester", "ver?" + std::string(2030, ';')));
    QVERIFY(client.received.waitControls(1));
    QCOMPARE(client.socket.framesOut(), std::uint64_t(1));
}

void TestUvrTcpServer::survivesMisbehavingClient()
{
    TestBusClient good;
    QVERIFY(good.connectTo(server->serverPort()));

    QTcpSocket bad;
    bad.connectToHost(QHostAddress::LocalHost, server->serverPort());
    QVERIFY(bad.waitForConnected(3000));
    QTRY_COMPARE(server->clients().size(), 2);
    QByteArray noise;
    // A fixed, repeatable run of arbitrary bytes.
    for (int i = 0; i < 4096; ++i)
        noise += char((i * 7919) % 256);
    bad.write(noise);
    // The next writes are fragments shaped like frame headers, with lengths that are oversized,
    // unfinished or longer than the data that follows.
    bad.write("<x|3000>" + QByteArray(3000, '<'));
    bad.write("<x|");
    bad.write(QByteArray(5000, '|'));
    bad.write("<x|40>COMM_BUS:\x01half a frame");
    // Flushes everything, so the server has the garbage in hand before the good client is checked.
    while (bad.bytesToWrite() > 0)
        QVERIFY(bad.waitForBytesWritten(3000));
    // The good client must still be served while the bad one stays connected.
    QVERIFY(good.sendBus(flowRequest));
    QVERIFY(good.received.waitBusMessages(1));

    bad.abort();
    QTRY_COMPARE(server->clients().size(), 1);
    QVERIFY(good.sendBus(flowRequest));
    QVERIFY(good.received.waitBusMessages(2));
    QCOMPARE(good.received.busMessages.last().text, "Flow:On");
}

void TestUvrTcpServer::clientChurnLeavesNothingBehind()
{
    const int descriptorsBefore = openFileDescriptors();
    for (int round = 0; round < 50; ++round) {
        TestBusClient client;
        QVERIFY(client.connectTo(server->serverPort()));
        QVERIFY(client.socket.send("churn", "ver?"));
        QVERIFY(client.received.waitControls(1));
        // Alternates a reset with an orderly close, so both disconnect paths in the server are
        // exercised.
        if (round % 2)
            client.socket.abort();
        else
            client.socket.disconnectFromHost();
    }
    QTRY_COMPARE(server->clients().size(), 0);
    // Runs pending deleteLater calls so that the dropped sockets are actually destroyed before
    // they are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_COMPARE(server->findChildren<UvrTcpSocket*>().size(), 0);
    // Exact equality: 50 connections must leave no descriptor behind.
    QTRY_COMPARE(openFileDescriptors(), descriptorsBefore);
}

void TestUvrTcpServer::dropsAClientThatStopsReading()
{
    TestBusClient reader;
    QVERIFY(reader.connectTo(server->serverPort()));
    QVERIFY(reader.socket.send("reader", "subscribe_tool=1"));
    QVERIFY(reader.received.waitControls(1));
    StalledClient stalled(server->serverPort());
    QVERIFY(stalled.send(encodeUvrFrame("stalled", "subscribe_tool=1")));
    // The stalled client's subscription has taken effect once its mask is nonzero.
    QTRY_VERIFY(server->clients().size() == 2 && server->clients().last()->mask() != 0);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Bus client stalled at 127.0.0.1:\\d+ dropped: \\d+ bytes wait for it unread$"));
    const std::string text(1000, 'x');
    int sent = 0;
    // Stops as soon as the server drops the stalled peer, or after 10,000 messages of about 1,000
    // bytes each.
    while (server->clients().size() == 2 && sent < 10000) {
        tool->receiveFromBus(QMixMessage{"WCom01MPTx20", text + std::to_string(sent)});
        ++sent;
        if (sent % 50 == 0)
            QCoreApplication::processEvents();   // the reader takes its share meanwhile
    }
    QCOMPARE(server->clients().size(), 1);
    QCOMPARE(server->clients().first()->peerNodeName(), std::string("reader"));
    QVERIFY2(sent < 10000, "the stalled client was never dropped");

    // The reader gets every message, in order, and the bus goes on.
    tool->receiveFromBus(QMixMessage{"WCom01MPTx20", "after"});
    // Every message sent before the drop, plus the one after it, must reach the reader in order;
    // the long timeout covers draining the backlog.
    QVERIFY(reader.received.waitBusMessages(sent + 1, 30000));
    QCOMPARE(reader.received.busMessages.size(), sent + 1);
    for (int i = 0; i < sent; ++i)
        QCOMPARE(reader.received.busMessages[i].text, text + std::to_string(i));
    QCOMPARE(reader.received.busMessages.last().text, "after");
}

// The drop comes while the server reads the client's requests: the socket
// it closed is read no more (before, "QIODevice::read (UvrTcpSocket): device
// not open" followed every such drop).
void TestUvrTcpServer::dropsAClientThatLeavesItsRepliesUnread()
{
    // Any "device not open" warning fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("device not open")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Bus client stalled at 127.0.0.1:\\d+ dropped: \\d+ bytes wait for it unread$"));
    StalledClient stalled(server->serverPort());
    QVERIFY(stalled.send(encodeUvrFrame("stalled", "busactive?")));
    QTRY_VERIFY(server->clients().size() == 1 && server->clients().first()->peerNodeName() == "stalled");
    // What the system would hold for it stays small, so that the backlog is Qt's.
    server->clients().first()->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 4096);
    std::string items;
    for (int i = 0; i < 80; ++i)
        items += "ver?;";
    const std::string request = encodeUvrFrame("stalled", items); // a reply of some 1,600 bytes
    int sent = 0;
    // sendServed runs the event loop while the kernel buffer is full. The loop ends when the
    // server drops the peer, when sending fails, or at the cap.
    while (!server->clients().isEmpty() && sent < 20000 && stalled.sendServed(request))
        ++sent;
    QTRY_VERIFY(server->clients().isEmpty());
    // The drop and any read after it happen in the one turn that read the request.
    QVERIFY2(sent < 20000, "the client was never dropped");
}

VELMORA_TEST_GUILESS_MAIN(TestUvrTcpServer)
#include "tst_uvr_tcp_server.moc"
