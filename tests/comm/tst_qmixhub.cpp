/*
 * Checks the QMixContext hub that connects transports to listeners. Each QMixDeviceHandler built
 * in a test joins the hub and leaves when destroyed. A send is offered to every joined transport,
 * and the hub reports connection state, received messages and errors through QMixConnection
 * relays. FakeTransport records what it is sent and raises bus events on request, while
 * FramedTransport encodes and parses real frame bytes so a request and reply can be checked end to
 * end. Because the hub is one shared instance, tests that link a transport up link it down again,
 * and a static object checks at exit that nothing reaches the hub once it is gone.
 */
#include "comm/QMixContext.h"
#include "comm/QMixFrame.h"
#include "comm/QMixValue.h"

#include "tests/support/TestMain.h"
#include "tests/support/TestPrinters.h"

#include <QtTest>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// A transport that records what it is offered and reports what a test tells it to.
class FakeTransport : public QMixDeviceHandler {
public:
    // accepts sets what send reports, so a test can make the transport refuse.
    explicit FakeTransport(bool accepts = true) : m_accepts(accepts) {}

    bool send(const QMixMessage& message) override
    {
        // Every offered message is recorded, whether or not it is accepted.
        sent.push_back(message);
        return m_accepts;
    }

    // These let a test raise the events a real transport would raise on its own.
    void fromBus(const QMixMessage& message) { deliver(message); }
    void fail(const QString& text) { reportError(text); }
    void link(bool up) { setConnected(up); }

    std::vector<QMixMessage> sent;

private:
    bool m_accepts;
};

// Speaks the real frame bytes, as a serial or TCP transport does.
class FramedTransport : public QMixDeviceHandler {
public:
    bool send(const QMixMessage& message) override
    {
        // The encoded frame, binary form allowed, is appended to wire in place of a device write.
        wire += encodeQMixFrame(message, true);
        return true;
    }

    void receiveBytes(const std::string& bytes)
    {
        for (char c : bytes) {
            // feed returns true once a frame ends, good or bad.
            if (!m_parser.feed(static_cast<unsigned char>(c)))
                continue;
            if (m_parser.error == QMixFrameOk)
                deliver(m_parser.message());
            else
                reportError(QStringLiteral("parser error: ") + QString::fromLatin1(qmixFrameErrorText(m_parser.error)));
            // Resetting after each frame makes the next bytes start a new frame in non-raw mode.
            m_parser.reset(false);
        }
    }

    std::string wire;

private:
    QMixFrameParser m_parser;
};

const QMixMessage kRequest{"____2#WCom01/?", "Flow?"};

// Built before main, so destroyed after the hub: whatever it does then must
// neither crash nor reach the hub (a crash fails the test run at exit).
struct LateAtExit {
    ~LateAtExit()
    {
        // By the time this destructor runs the hub must already be gone, so both lookups must
        // report none.
        if (QMixContext::instance() || qmixInstance())
            std::abort();
        // With no hub, building a relay and a transport and raising every event must do nothing
        // harmful.
        QMixConnection relay;
        FakeTransport transport;
        transport.fromBus(kRequest);
        transport.link(true);
        transport.fail("late");
        // Sending must fail, and the loose transport must not even be offered the message.
        if (qmixSendMessage(kRequest) || !transport.sent.empty())
            std::abort();
    }
} g_lateAtExit;

} // namespace

class TestQMixHub : public QObject {
    Q_OBJECT
private slots:
    void noTransportTakesNothing()
    {
        // No transport exists here, so the send fails and transmitted never fires.
        QSignalSpy transmitted(qmixInstance(), &QMixContext::transmitted);
        QVERIFY(!qmixSend(kRequest.address, kRequest.text));
        QCOMPARE(transmitted.count(), 0);
    }

    void everyTransportIsOffered()
    {
        FakeTransport refusing(false);
        FakeTransport accepting(true);
        QSignalSpy transmitted(qmixInstance(), &QMixContext::transmitted);

        // A send succeeds if any transport accepts it; the refusing one is still offered the
        // message, and transmitted fires once per send, not once per transport.
        QVERIFY(qmixSendText(kRequest.address, kRequest.text));
        QCOMPARE(refusing.sent, std::vector<QMixMessage>{kRequest});
        QCOMPARE(accepting.sent, std::vector<QMixMessage>{kRequest});
        QCOMPARE(transmitted.count(), 1);
        QCOMPARE(transmitted.at(0).at(0).value<QMixMessage>(), kRequest);
    }

    void allRefusingMeansNotSent()
    {
        FakeTransport a(false);
        FakeTransport b(false);
        QSignalSpy transmitted(qmixInstance(), &QMixContext::transmitted);
        // With every transport refusing, both are still offered the message, but the send fails
        // and transmitted stays silent.
        QVERIFY(!qmixSendMessage(kRequest));
        QCOMPARE(a.sent.size() + b.sent.size(), std::size_t(2));
        QCOMPARE(transmitted.count(), 0);
    }

    void destroyedTransportLeaves()
    {
        FakeTransport staying;
        auto leaving = std::make_unique<FakeTransport>();
        leaving->link(true);
        // Destroying a transport removes it from the hub, so the later send reaches only staying.
        leaving.reset();
        QVERIFY(qmixSendMessage(kRequest));
        QCOMPARE(staying.sent.size(), std::size_t(1));
        {
            // A transport built and destroyed without linking leaves the connected flag alone.
            FakeTransport last;
        }
        QVERIFY(qmixInstance()->isConnected()); // the flag stays as last reported
        // Links down so the shared hub ends this test disconnected.
        staying.link(false);
    }

    void stateChangesOncePerChange()
    {
        FakeTransport first;
        FakeTransport second;
        QSignalSpy changes(qmixInstance(), &QMixContext::stateChanged);
        // The hub counts as connected while any transport is up: repeated or extra ups emit
        // nothing new, and only the last transport going down emits false.
        first.link(true);
        first.link(true);
        second.link(true);
        QCOMPARE(changes.count(), 1);
        QVERIFY(qmixInstance()->isConnected());
        QVERIFY(qmixIsConnected());
        second.link(false);
        first.link(false);
        QCOMPARE(changes.count(), 2);
        QVERIFY(!qmixIsConnected());
        QCOMPARE(changes.at(1).at(0).toBool(), false);
    }

    void connectionRelaysEverySignal()
    {
        FakeTransport transport;
        // The relay forwards the hub's received, transmitted, stateChanged and deviceError
        // signals, each once per event.
        QMixConnection relay;
        QSignalSpy received(&relay, &QMixConnection::received);
        QSignalSpy transmitted(&relay, &QMixConnection::transmitted);
        QSignalSpy state(&relay, &QMixConnection::stateChanged);
        QSignalSpy errors(&relay, &QMixConnection::deviceError);

        const QMixMessage reply{"WCom01MWDx20", "Flow:1"};
        transport.fromBus(reply);
        qmixSendMessage(kRequest);
        transport.link(true);
        transport.fail("master is down");
        transport.link(false);

        QCOMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).value<QMixMessage>(), reply);
        QCOMPARE(transmitted.count(), 1);
        QCOMPARE(state.count(), 2);
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("master is down"));
    }

    void deliveryCrossesThreads()
    {
        FakeTransport transport;
        QMixConnection relay; // lives in this thread
        QThread* receivedIn = nullptr;
        QMixMessage got;
        std::vector<bool> states;
        connect(&relay, &QMixConnection::received, this, [&](const QMixMessage& message) {
            receivedIn = QThread::currentThread();
            got = message;
        });
        connect(&relay, &QMixConnection::stateChanged, this, [&](bool up) { states.push_back(up); });

        // The control bytes in the text must cross the thread unchanged.
        const QMixMessage reply{"WCom01MWDx20", "Flow:1\x10\x03"s};
        // Events raised on the worker reach the relay through queued calls, so the handlers run
        // only when this thread's event loop spins.
        std::unique_ptr<QThread> worker(QThread::create([&] {
            transport.link(true);
            transport.fromBus(reply);
            transport.link(false);
        }));
        worker->start();
        QVERIFY(worker->wait(5000));
        QVERIFY(!receivedIn); // queued, not yet run
        // QTRY_VERIFY spins the event loop until the queued call has run.
        QTRY_VERIFY(receivedIn);
        QCOMPARE(receivedIn, QThread::currentThread());
        QCOMPARE(got, reply);
        // Both state changes arrive in the order they were raised.
        QCOMPARE(states, (std::vector<bool>{true, false}));
    }

    void requestAndReplyEndToEnd()
    {
        FramedTransport transport;
        QMixConnection listener;
        QSignalSpy received(&listener, &QMixConnection::received);

        QVERIFY(qmixSend("____2#WCom01/?", "RxDT?"));
        // The wire holds exactly one frame; it stays in plain form because the text has no DLE.
        QCOMPARE(transport.wire, "\x01____2#WCom01/?\x02RxDT?\x03" "0304"s);

        // The tool's answer arrives one byte at a time.
        transport.receiveBytes("\x01WCom01MWDx20\x02RxDT:30\x03" "F588"s);
        QCOMPARE(received.count(), 1);
        const QMixMessage reply = received.at(0).at(0).value<QMixMessage>();
        // The reply's source half is the tool MWDx20, which the wildcard id matches.
        QVERIFY(qmixSourceMatches(reply.address, "____2#"));
        // The key lookup ignores case: rxdt finds RxDT.
        QCOMPARE(qmixValue(parseQMixCommands(reply.text), "rxdt"), QMixValue(30));
    }

    void damagedReplyBecomesAnError()
    {
        FramedTransport transport;
        QMixConnection listener;
        QSignalSpy received(&listener, &QMixConnection::received);
        QSignalSpy errors(&listener, &QMixConnection::deviceError);
        // This is the earlier frame with 31 in place of 30 but the same checksum, so it no longer
        // matches and the hub reports an error instead of a message.
        transport.receiveBytes("\x01WCom01MWDx20\x02RxDT:31\x03" "F588"s);
        QCOMPARE(received.count(), 0);
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("parser error: Checksum not match"));
    }
};

VELMORA_TEST_GUILESS_MAIN(TestQMixHub)
#include "tst_qmixhub.moc"
