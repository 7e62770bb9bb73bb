// The five programs as built, ended from outside: a termination signal that comes
// before the program could have set up anything, and one that follows another at
// once (into the teardown the first began), end it as a handled signal does, with
// its own status, never as a crash.
#include "tests/support/SigtermHandler.h"
#include "tests/support/TestMain.h"

#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <pthread.h>

namespace {

struct Program {
    const char* name;
    const char* path;
    const char* settingsFile; // under the configuration folder
    void (*configure)(QSettings&);
};

const Program kPrograms[] = {
    // No bus server on the machine's port while tests run side by side.
    {"velmora", VELMORA_PROGRAM, "UVK/Velmora.conf",
     [](QSettings& s) { s.setValue(QStringLiteral("qbus_network"), QStringLiteral(R"({"mode":0})")); }},
    {"quobrin", QUOBRIN_PROGRAM, "UVK/Quobrin.conf", [](QSettings& s) { s.setValue(QStringLiteral("network"), QString()); }},
    {"tamrisk", TAMRISK_PROGRAM, "UVK/Tamrisk.conf", [](QSettings& s) { s.setValue(QStringLiteral("network"), QString()); }},
    // Its bus server on a port no other test takes.
    {"zuberan", ZUBERAN_PROGRAM, "UVK/zuberan.conf",
     [](QSettings& s) {
         QTcpServer probe;
         probe.listen(QHostAddress::LocalHost, 0);
         s.setValue(QStringLiteral("network"), probe.serverPort());
     }},
    {"orrimex", ORRIMEX_PROGRAM, "UVK/Orrimex.conf", nullptr},
};

// The program's own environment: a HOME and settings of the test's.
QProcessEnvironment programEnvironment(const QTemporaryDir& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    return environment;
}

} // namespace

class TerminationSignalsEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void aSignalEndsEveryProgramAsAHandledOne_data();
    void aSignalEndsEveryProgramAsAHandledOne();
};

void TerminationSignalsEndToEndTest::aSignalEndsEveryProgramAsAHandledOne_data()
{
    QTest::addColumn<int>("index");
    // True: SIGTERM blocked as it was started, pending from its first instruction.
    // False: SIGHUP once it catches it, then SIGTERM at once, into the teardown the first began.
    QTest::addColumn<bool>("beforeItsStart");
    for (int i = 0; i < int(std::size(kPrograms)); ++i) {
        QTest::addRow("%s, SIGTERM before its start", kPrograms[i].name) << i << true;
        QTest::addRow("%s, SIGHUP and SIGTERM at once", kPrograms[i].name) << i << false;
    }
}

void TerminationSignalsEndToEndTest::aSignalEndsEveryProgramAsAHandledOne()
{
    QFETCH(int, index);
    QFETCH(bool, beforeItsStart);
    const Program& program = kPrograms[index];
    QTemporaryDir home;
    if (program.configure) {
        QSettings settings(home.filePath(QStringLiteral("config/")) + QLatin1String(program.settingsFile),
                           QSettings::IniFormat);
        program.configure(settings);
    }
    QProcess process;
    process.setProcessEnvironment(programEnvironment(home));
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    if (beforeItsStart) {
        // In the child, before it runs the program: a signal sent from now on waits.
        process.setChildProcessModifier([] {
            sigset_t termination;
            sigemptyset(&termination);
            for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP})
                sigaddset(&termination, signalNumber);
            pthread_sigmask(SIG_BLOCK, &termination, nullptr);
        });
    }
    process.start(QString::fromUtf8(program.path), {});
    QVERIFY(process.waitForStarted(30000));
    const pid_t pid = pid_t(process.processId());
    if (beforeItsStart) {
        ::kill(pid, SIGTERM);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::catchesSignal(pid, SIGTERM), 60000);
        ::kill(pid, SIGHUP);
        ::kill(pid, SIGTERM);
    }
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

VELMORA_TEST_GUILESS_MAIN(TerminationSignalsEndToEndTest)
#include "tst_termination_signals_e2e.moc"
