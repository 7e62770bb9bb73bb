// The signals that end a program (a service manager's SIGTERM, Ctrl+C, a terminal
// or session that ends) reach the GUI thread; one read before anything listens is
// remembered; a signal the program was started to ignore (nohup) stays ignored.
#include "base/TerminationSignals.h"
#include "tests/support/TestMain.h"

#include <QSignalSpy>
#include <QtTest>

#include <csignal>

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
        const auto before = handlerOf(signalNumber);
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
        // The handler before it comes back.
        QVERIFY(handlerOf(signalNumber) == before);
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
