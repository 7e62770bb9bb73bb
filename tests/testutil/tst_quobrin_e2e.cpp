// The tool test utility end to end: a bus server process whose tool answers
// the directional probe's request, the window polling it over TCP, the test
// saved and reopened, and the built program ended by SIGTERM or SIGHUP.
#include "base/Settings.h"
#include "comm/QMixContext.h"
#include "tests/support/TestMain.h"
#include "testutil/MainWindow.h"
#include "testutil/ToolDataModel.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/SigtermHandler.h"

#include <QAction>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using testsupport::ModalAnswerer;
using testutil::MainWindow;
using testutil::ToolDataModel;

namespace {

const char dirRequest[] = "Ax?;Ay?;Az?;Mx?;My?;Mz?;Temp?;AcqS!";
const char dirReply[] = "Ax:0;Ay:0.6;Az:0.8;Mx:0.2;My:0;Mz:0.4;Temp:25";

// Finds the column by its header text and reads that row's cell as a double. If no header matches,
// it returns NaN, which no QCOMPARE against a number accepts, so a renamed column fails the check
// instead of reading another column.
double value(const ToolDataModel& model, int row, const QString& column)
{
    for (int c = 0; c < model.columnCount(); ++c)
        if (model.headerData(c, Qt::Horizontal).toString() == column)
            return model.index(row, c).data().toDouble();
    return qQNaN();
}

// These are the four values expected from the one fixed reply the server gives. Every poll gets
// that same reply, so every row must show the same values.
void verifyDirectionalRow(const ToolDataModel& model, int row)
{
    QCOMPARE(value(model, row, QStringLiteral("Inc")), 36.87);
    QCOMPARE(value(model, row, QStringLiteral("HSg")), 90.0);
    QCOMPARE(value(model, row, QStringLiteral("Gt")), 1.0);
    QCOMPARE(value(model, row, QStringLiteral("Bt")), 0.447);
}

} // namespace

class QuobrinEndToEndTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    QString savedTest;

private slots:
    // These names and this version decide where QSettings keeps the program's settings and what
    // the window title reads.
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("UVK"));
        QCoreApplication::setApplicationName(QStringLiteral("Quobrin"));
        QCoreApplication::setApplicationVersion(QStringLiteral("1.3"));
    }

    void pollsTheToolThroughTheBusServer()
    {
        QProcess server;
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The server gets two arguments: the request it waits for and the reply it answers that
        // request with.
        server.start(QStringLiteral(BUS_TEST_SERVER), {QString::fromLatin1(dirRequest), QString::fromLatin1(dirReply)});
        QVERIFY(server.waitForStarted());
        // The server prints a line whose first space-separated field is its port. Wait up to 10 s
        // for it. A missing or unparsable field gives 0, which the check below rejects.
        QVERIFY(server.waitForReadyRead(10000));
        const quint16 port = server.readLine().trimmed().split(' ').value(0).toUShort();
        QVERIFY(port > 0);
        // The address is set before the window is made, so the window's bus link goes to this
        // server.
        setSettingValue("network", QStringLiteral("127.0.0.1:%1").arg(port));

        ModalAnswerer modal;
        MainWindow window;
        window.loadPreset(QStringLiteral(":/config/dir poll.qbs"));
        QCborMap config = window.model()->config();
        // The preset's period is replaced by one second, so three rows arrive in about two
        // seconds. The gap check below is built on that period.
        config[QStringLiteral("poll_ms")] = 1000;
        window.model()->setConfig(config);
        // Waits up to 10 s for the bus link, so the start below does not send before the server is
        // there.
        QTRY_VERIFY_WITH_TIMEOUT(qmixInstance()->isConnected(), 10000);

        window.findChild<QAction*>(QStringLiteral("actionStart"))->setChecked(true);
        // Three rows are needed because the timing check compares the first and third rows, which
        // are two periods apart.
        QTRY_VERIFY_WITH_TIMEOUT(window.model()->rowCount() >= 3, 20000);
        window.findChild<QAction*>(QStringLiteral("actionStart"))->setChecked(false);
        const ToolDataModel& model = *window.model();
        for (int row = 0; row < model.rowCount(); ++row) {
            QVERIFY(!model.isMarked(row));
            verifyDirectionalRow(model, row);
        }
        // The UserRole of column 0 holds each row's time stamp.
        const QDateTime first = model.index(0, 0).data(Qt::UserRole).toDateTime();
        const QDateTime third = model.index(2, 0).data(Qt::UserRole).toDateTime();
        // Two periods apart, less what a coarse timer (5 %) and the replies' own delays take off.
        QVERIFY2(first.msecsTo(third) >= 1700, qPrintable(QString::number(first.msecsTo(third))));

        // The path is kept in a member because the signal test runs later and opens this file.
        // QtTest runs slots in declared order.
        savedTest = dir.filePath(QStringLiteral("dir poll run.qbs"));
        modal.chooseNextFile(savedTest);
        window.saveFileAs();
        QVERIFY(modal.waitAllAnswered());

        MainWindow reopened;
        reopened.openFile(savedTest);
        // Every cell, times and raw replies included, must come back the same from the file.
        QCOMPARE(reopened.model()->rowCount(), model.rowCount());
        for (int row = 0; row < model.rowCount(); ++row)
            for (int column = 0; column < model.columnCount(); ++column)
                QCOMPARE(reopened.model()->index(row, column).data(), model.index(row, column).data());

        // The script without its Gt line: nothing gives or computes the column Gt any
        // more, so every stored row is marked.
        QCborMap withoutGt = reopened.model()->config();
        QByteArray script = withoutGt.value(QStringLiteral("expr")).toByteArray();
        // Removes from the start of the Gt line through its newline. For example, "Gt := x\n" at
        // offset 10 with its newline at 17 removes 17 - 10 + 1 = 8 bytes.
        const qsizetype gtLine = script.indexOf("Gt :=");
        QVERIFY(gtLine >= 0);
        script.remove(gtLine, script.indexOf('\n', gtLine) - gtLine + 1);
        withoutGt[QStringLiteral("expr")] = script;
        // Setting the config again recomputes the stored rows under the shortened script.
        reopened.model()->setConfig(withoutGt);
        for (int row = 0; row < model.rowCount(); ++row)
            QVERIFY(reopened.model()->isMarked(row));

        // Closing the server's input lets it end, and waitForFinished allows that 10 s.
        server.closeWriteChannel();
        QVERIFY(server.waitForFinished(10000));
    }

    void theProgramOpensATestAndEndsOnATerminationSignal_data()
    {
        // Each row runs the test once with that signal number.
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void theProgramOpensATestAndEndsOnATerminationSignal()
    {
        QFETCH(int, signalNumber);
        // This test needs the file saved by the poll test. If that test failed, this one stops
        // here.
        QVERIFY(!savedTest.isEmpty());
        QTemporaryDir home;
        const QString config = home.filePath(QStringLiteral("config"));
        // Writes the program's settings file inside the temporary home with an empty network
        // address, so the started program opens without a bus server.
        QSettings(config + QStringLiteral("/UVK/Quobrin.conf"), QSettings::IniFormat)
            .setValue(QStringLiteral("network"), QString());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // HOME and XDG_CONFIG_HOME point into the temporary directory, so the program's QSettings
        // uses the file written above and no other. The offscreen platform lets it run without a
        // display.
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess quobrin;
        quobrin.setProcessEnvironment(environment);
        quobrin.setProcessChannelMode(QProcess::ForwardedChannels);
        quobrin.start(QStringLiteral(QUOBRIN_PROGRAM), {savedTest});
        QVERIFY(quobrin.waitForStarted(10000));
        // Sends the signal only once the program catches it. Sent earlier, the default action
        // would end the program abnormally, and the exit status check would fail.
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::catchesSignal(quobrin.processId(), signalNumber), 30000);
        ::kill(pid_t(quobrin.processId()), signalNumber);
        QVERIFY(quobrin.waitForFinished(60000));
        // A normal exit with code 0 shows the signal was turned into an orderly quit.
        QCOMPARE(quobrin.exitStatus(), QProcess::NormalExit);
        QCOMPARE(quobrin.exitCode(), 0);
        // Closed as the window closes: its state was stored, the file not listed.
        const QSettings stored(config + QStringLiteral("/UVK/Quobrin.conf"), QSettings::IniFormat);
        QVERIFY(stored.contains(QStringLiteral("gui/main/geometry")));
        // The recent list stays empty because a file given on the command line is not listed.
        QCOMPARE(stored.value(QStringLiteral("recent")).toStringList(), QStringList());
    }
};

VELMORA_TEST_MAIN(QuobrinEndToEndTest)
#include "tst_quobrin_e2e.moc"
