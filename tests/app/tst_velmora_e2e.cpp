// velmora as an operator runs it: a first start in an empty HOME, the
// receiver link with live pumps, a new project file, a backup, quitting, the
// next start; and the built program ended by SIGTERM, SIGINT or SIGHUP.
#include "base/WindowOpening.h"
#include "app/vMainWnd.h"
#include "comm/Biu03Connection.h"
#include "comm/BiuDevices.h"
#include "comm/ToolScanDlg.h"
#include "project/MwdDatabase.h"
#include "session/SessionManager.h"
#include "tests/support/FakeReceiverBox.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/MudPulseGenerator.h"
#include "tests/support/TestMain.h"

#include <QProcess>
#include <QSettings>
#include <QTimer>
#include <QtTest>

#include <csignal>

using namespace testsupport;

namespace {

constexpr uint32_t kCalibratedSoftware = 0x02030A;
constexpr float kScale = 1.5e-6f;
constexpr float kOffset = 0.125f;

// Pumps off, then on for long enough that the decoder accepts the change.
std::vector<uint32_t> pumpSignal()
{
    MudPulseGenerator generator;
    generator.pumpsOff(5.0);
    generator.rampUp(1.0);
    generator.quiet(900.0);
    return codesForCurrents(generator.samples(), kScale, kOffset);
}

QString shellOutput(const QString& program, const QStringList& arguments, const QString& outputFile = {})
{
    QProcess process;
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool anyLineEndsWith(const QStringList& lines, const QString& text)
{
    return std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.endsWith(text); });
}

} // namespace

class VelmoraEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void operatorSession();
    void programEndsCleanlyOnTerminationSignals_data();
    void programEndsCleanlyOnTerminationSignals();
};

void VelmoraEndToEndTest::operatorSession()
{
    MainWindowFixture::resetHome();
    // Room for a loaded machine to answer; no tool is there to wait for.
    ToolScanTimings timings;
    timings.interfaceBlockMs = timings.otherUnitMs = 5000;
    timings.toolMs = timings.anyToolMs = 20;
    timings.closeDelayMs = 100;
    ToolScanDlg::setTimings(timings);
    const auto standardTimings = qScopeGuard([] { ToolScanDlg::setTimings({}); });
    FakeReceiverBox box;
    QVERIFY(box.isValid());
    box.addUnit(kBiuInterfaceBlock, 0x010000, kCalibratedSoftware);
    box.setCalibrationPayload(FakeReceiverBox::calibrationPayload(kScale, kOffset));
    box.setSignal(pumpSignal());
    box.setFreeRunning(false);
    QSettings().setValue(QStringLiteral("BUI/device"), box.portPath());

    MainWindowFixture f;
    vMainWnd& window = f.window();
    window.show();
    QVERIFY(QFileInfo::exists(MainWindowFixture::defaultProjectFile()));

    // Connect.
    f.trigger("actionSerialToggle");
    QTRY_VERIFY(anyLineEndsWith(f.sessionLines(), QStringLiteral("Connected to ") + box.portPath()));
    QCOMPARE(f.statusLabel("portLabel")->text(), box.portPath());
    // The bus scan after Connect finds the interface block only, and closes.
    QTRY_VERIFY_WITH_TIMEOUT(f.action("actionPsbSample")->isEnabled(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!findTopLevelWindow("ToolScanDlg"), 30000);
    QVERIFY(!f.action("actionPsbTest")->isEnabled());

    // Sampling: the box hands out its signal at about 20 times real time.
    f.trigger("actionPsbSample");
    QVERIFY(f.action("actionPsbSample")->isChecked());
    QTimer pace;
    QObject::connect(&pace, &QTimer::timeout, [&box] { box.produce(50); });
    pace.start(50);
    QTRY_VERIFY_WITH_TIMEOUT(f.playedSounds().contains(QStringLiteral("pumps_on.wav")), 60000);
    QTRY_VERIFY(f.statusText("pumpsLabel").startsWith(QStringLiteral("P-On  00:00:0")));
    QVERIFY(!f.playedSounds().contains(QStringLiteral("pumps_off.wav")));
    pace.stop();

    // New project file, with a window open that the change closes.
    QTemporaryDir dir;
    const QString well7 = dir.filePath(QStringLiteral("well7.db"));
    f.trigger("actionQBus");
    QVERIFY(findTopLevelWindow("QBusNetworkDlg"));
    f.modal().chooseNextFile(well7);
    f.trigger("actionFileNew");
    QVERIFY(f.modal().waitAllAnswered());
    QTRY_VERIFY(!findTopLevelWindow("QBusNetworkDlg"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Velmora v4.59 -[%1]").arg(well7));
    QCOMPARE(window.recentFileList(), QStringList{well7});

    // Backup.
    const QString archive = dir.filePath(QStringLiteral("well7-backup.zip"));
    f.modal().chooseNextFile(archive);
    f.trigger("actionMakeBackup");
    QVERIFY(f.modal().waitAllAnswered());
    const QString extracted = dir.filePath(QStringLiteral("extracted.db"));
    shellOutput(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, QStringLiteral("well7.db")}, extracted);
    QCOMPARE(shellOutput(QStringLiteral("sqlite3"), {extracted, QStringLiteral("PRAGMA integrity_check")}).trimmed(),
             QStringLiteral("ok"));

    // Quit, Yes; the next start opens the same file.
    f.modal().clickNext(QMessageBox::Yes);
    f.trigger("actionFileExit");
    QVERIFY(f.modal().waitAllAnswered());
    QVERIFY(!window.isVisible());
    f.build();
    QCOMPARE(MwdDatabase::instance()->fileName(), well7);
    QCOMPARE(f.window().windowTitle(), QStringLiteral("Velmora v4.59 -[%1]").arg(well7));
    QVERIFY(anyLineEndsWith(f.sessionLines(), QStringLiteral("Database \"well7.db\" is opened")));
}

void VelmoraEndToEndTest::programEndsCleanlyOnTerminationSignals_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM, a service manager") << SIGTERM;
    QTest::newRow("SIGINT, Ctrl+C") << SIGINT;
    QTest::newRow("SIGHUP, the terminal closed") << SIGHUP;
}

void VelmoraEndToEndTest::programEndsCleanlyOnTerminationSignals()
{
    QFETCH(int, signalNumber);
    QTemporaryDir home;
    const QString config = home.filePath(QStringLiteral("config"));
    {
        // No bus server on the machine's port while tests run side by side.
        QSettings settings(config + QStringLiteral("/UVK/Velmora.conf"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("qbus_network"), QStringLiteral(R"({"mode":0})"));
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    QProcess velmora;
    velmora.setProcessEnvironment(environment);
    velmora.start(QStringLiteral(VELMORA_PROGRAM), {});
    QVERIFY(velmora.waitForStarted(10000));
    const QString defaultFile = home.filePath(QStringLiteral("Documents/Velmora/default.db"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(defaultFile).size() > 0, 60000);
    ::kill(pid_t(velmora.processId()), signalNumber);
    QVERIFY(velmora.waitForFinished(60000));
    QCOMPARE(velmora.exitStatus(), QProcess::NormalExit);
    QCOMPARE(velmora.exitCode(), 0);
    // Closed on its way out: one file in the journal's format (header bytes 18
    // and 19 are 2 for a log), nothing beside it.
    QFile closed(defaultFile);
    QVERIFY(closed.open(QIODevice::ReadOnly));
    QCOMPARE(closed.read(20).mid(18), QByteArray("\x01\x01"));
    QVERIFY(!QFile::exists(defaultFile + "-wal") && !QFile::exists(defaultFile + "-shm"));
    // Ended without the quit question, so the window's state was not saved.
    QVERIFY(!QSettings(config + QStringLiteral("/UVK/Velmora.conf"), QSettings::IniFormat)
                 .contains(QStringLiteral("gui/MainWindow/geometry")));
}

VELMORA_TEST_MAIN(VelmoraEndToEndTest)
#include "tst_velmora_e2e.moc"
