// The signals that end a program (a service manager's SIGTERM, Ctrl+C, a terminal
// or session that ends) reach the GUI thread; one read before anything listens is
// remembered; a signal the program was started to ignore (nohup) stays ignored; one
// blocked as it was started is taken; and once caught they stay caught, so that one
// during the teardown ends nothing by itself.
#include "base/TerminationSignals.h"
#include "tests/support/TestMain.h"

#include <QSignalSpy>
#include <QtTest>

#include <csignal>
#include <pthread.h>

namespace {

// How the process handles the signal now.
void (*handlerOf(int signalNumber))(int)
{
    struct sigaction action = {};
    sigaction(signalNumber, nullptr, &action);
    return action.sa_handler;
}

} // namespace

class TerminationSignalsTest : public QObject {
    Q_OBJECT
private slots:
    void eachSignalReachesTheGuiThread_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void eachSignalReachesTheGuiThread()
    {
        QFETCH(int, signalNumber);
        {
            TerminationSignals termination;
            QCOMPARE(termination.arrived(), 0);
            // Read while nothing listens (a window being built): remembered.
            ::raise(signalNumber);
            QVERIFY(QTest::qWaitFor([&] { return termination.arrived() != 0; }));
            QCOMPARE(termination.arrived(), signalNumber);
            QSignalSpy received(&termination, &TerminationSignals::received);
            ::raise(SIGTERM);
            QVERIFY(received.wait());
            QCOMPARE(received.first().first().toInt(), SIGTERM);
            QCOMPARE(termination.arrived(), signalNumber);
        }
        // Still caught once it went: the teardown it began goes on.
        QVERIFY(handlerOf(signalNumber) != SIG_DFL && handlerOf(signalNumber) != SIG_IGN);
    }

    // A second signal comes as the program tears down what caught the first: it ends
    // nothing by itself (this test goes on), and a listener made afterwards still has it.
    void aSignalAfterTheListenerWentIsNoCrash()
    {
        {
            TerminationSignals termination;
        }
        ::raise(SIGTERM);
        ::raise(SIGHUP);
        TerminationSignals next;
        QSignalSpy received(&next, &TerminationSignals::received);
        QVERIFY(QTest::qWaitFor([&] { return received.size() == 2; }));
        QCOMPARE(received.at(0).at(0).toInt(), SIGTERM);
        QCOMPARE(received.at(1).at(0).toInt(), SIGHUP);
    }

    // Started with the signals blocked (a launcher's thread, a service wrapper), the
    // program takes one sent meanwhile once it catches them.
    void aSignalBlockedAsTheProgramStartedIsTakenOnceCaught()
    {
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGINT);
        QCOMPARE(pthread_sigmask(SIG_BLOCK, &blocked, nullptr), 0);
        ::raise(SIGINT);
        catchTerminationSignals();
        sigset_t now;
        QCOMPARE(pthread_sigmask(SIG_BLOCK, nullptr, &now), 0);
        QVERIFY(!sigismember(&now, SIGINT));
        TerminationSignals termination;
        QVERIFY(QTest::qWaitFor([&] { return termination.arrived() != 0; }));
        QCOMPARE(termination.arrived(), SIGINT);
    }

    // Started under nohup, a terminal that closes does not end the program.
    void aSignalIgnoredAtTheStartStaysIgnored()
    {
        const auto before = ::signal(SIGHUP, SIG_IGN);
        {
            TerminationSignals termination;
            QVERIFY(handlerOf(SIGHUP) == SIG_IGN);
            QVERIFY(handlerOf(SIGTERM) != SIG_DFL);
            ::raise(SIGHUP);
            QSignalSpy received(&termination, &TerminationSignals::received);
            ::raise(SIGTERM);
            QVERIFY(received.wait());
            QCOMPARE(received.size(), 1);
            QCOMPARE(received.first().first().toInt(), SIGTERM);
        }
        QVERIFY(handlerOf(SIGHUP) == SIG_IGN);
        ::signal(SIGHUP, before);
    }
};

VELMORA_TEST_GUILESS_MAIN(TerminationSignalsTest)
#include "tst_termination_signals.moc"
