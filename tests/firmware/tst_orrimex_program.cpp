// The built orrimex as a technician starts it: it comes up offscreen and
// SIGTERM, or SIGHUP as its terminal closes, ends it normally.
#include <QProcess>
#include <QTemporaryDir>
#include "tests/support/SigtermHandler.h"
#include "tests/support/TestMain.h"

#include <QtTest>

#include <csignal>

class OrrimexProgramTest : public QObject {
    Q_OBJECT
private slots:
    void startsAndEndsOnATerminationSignal_data();
    void startsAndEndsOnATerminationSignal();
};

void OrrimexProgramTest::startsAndEndsOnATerminationSignal_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void OrrimexProgramTest::startsAndEndsOnATerminationSignal()
{
    QFETCH(int, signalNumber);
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess orrimex;
    orrimex.setProcessEnvironment(environment);
    orrimex.setProcessChannelMode(QProcess::ForwardedChannels);
    orrimex.start(QStringLiteral(ORRIMEX_PROGRAM), {});
    QVERIFY(orrimex.waitForStarted(30000));
    // Sent once the program catches it: before, a loaded machine ended it as a crash.
    QTRY_VERIFY_WITH_TIMEOUT(testsupport::catchesSignal(orrimex.processId(), signalNumber), 30000);
    QCOMPARE(orrimex.state(), QProcess::Running);
    ::kill(pid_t(orrimex.processId()), signalNumber);
    QVERIFY(orrimex.waitForFinished(30000));
    QCOMPARE(orrimex.exitStatus(), QProcess::NormalExit);
    QCOMPARE(orrimex.exitCode(), 0);
}

VELMORA_TEST_GUILESS_MAIN(OrrimexProgramTest)
#include "tst_orrimex_program.moc"
