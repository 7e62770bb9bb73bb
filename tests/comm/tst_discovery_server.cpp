/*
 * Sends UDP datagrams through a DiscoveryProbe to a DiscoveryServer on a system-chosen port, then
 * checks which datagrams are answered and what the JSON reply lists. Only datagrams beginning with
 * the exact request bytes are answered, and every queued request gets its own reply. Registered
 * services are listed sorted by name, with one entry per name.
 */
#include "comm/DiscoveryServer.h"
#include "tests/support/DiscoveryProbe.h"
#include "tests/support/TestMain.h"

#include <QtTest>

namespace {
const QByteArray request = R"({"cmd": "discover"})";
}

class TestDiscoveryServer : public QObject {
    Q_OBJECT
private slots:
    void requestPrefix_data();
    void requestPrefix();
    void answersEveryPendingRequest();
    void repliesListServicesByName();
};

void TestDiscoveryServer::requestPrefix_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<bool>("answered");
    QTest::newRow("exact") << request << true;
    QTest::newRow("with more bytes") << (request + R"(, "from": "x"})") << true;
    QTest::newRow("without the space") << QByteArray(R"({"cmd":"discover"})") << false;
    QTest::newRow("other case") << QByteArray(R"({"cmd": "Discover"})") << false;
    // The request is 19 bytes long, so taking 18 cuts off only the closing brace.
    QTest::newRow("truncated") << request.left(18) << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestDiscoveryServer::requestPrefix()
{
    QFETCH(QByteArray, datagram);
    QFETCH(bool, answered);
    // Port 0 lets the system choose a port, and the bound port must then be non-zero.
    DiscoveryServer responder(nullptr, 0);
    QVERIFY(responder.port() != 0);
    responder.registerService("Velmora", 9020);
    testsupport::DiscoveryProbe probe(responder.port());
    QVERIFY(probe.isBound());

    // The marker request follows; replies come in order, so a second reply
    // can only be the answer to the datagram under test.
    probe.send(datagram);
    probe.send(request + "marker");
    const QList<QByteArray> replies = probe.replies(answered ? 2 : 1);
    QCOMPARE(replies.size(), answered ? 2 : 1);
    for (const QByteArray& reply : replies)
        QCOMPARE(reply, QByteArray(R"({"cmd":"found","service":[{"name":"Velmora","port":9020}]})"));
    QTest::qWait(50);
    // A second look after 50 ms must find no reply beyond those expected.
    QCOMPARE(probe.replies(3, 0).size(), answered ? 2 : 1);
}

void TestDiscoveryServer::answersEveryPendingRequest()
{
    DiscoveryServer responder(nullptr, 0);
    testsupport::DiscoveryProbe probe(responder.port());
    // Both datagrams are queued before the responder's event loop runs.
    probe.send(request);
    probe.send(request);
    QCOMPARE(probe.replies(2).size(), 2);
    // With no service registered, the service list is empty.
    QCOMPARE(probe.replies(2).first(), QByteArray(R"({"cmd":"found","service":[]})"));
}

void TestDiscoveryServer::repliesListServicesByName()
{
    DiscoveryServer responder(nullptr, 0);
    responder.registerService("Zuberan", 9030);
    responder.registerService("Velmora", 9020);
    // A second registration of a name replaces its port. The reply sorts by name, so Velmora comes
    // before Zuberan even though it was registered later.
    responder.registerService("Velmora", 9021);
    testsupport::DiscoveryProbe probe(responder.port());
    probe.send(request);
    const QList<QByteArray> replies = probe.replies(1);
    QCOMPARE(replies.size(), 1);
    QCOMPARE(replies.first(),
             QByteArray(R"({"cmd":"found","service":[{"name":"Velmora","port":9021},{"name":"Zuberan","port":9030}]})"));
}

VELMORA_TEST_GUILESS_MAIN(TestDiscoveryServer)
#include "tst_discovery_server.moc"
