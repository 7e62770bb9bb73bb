// Leaving quobrin while something waits: a termination signal with a dialog or a
// question open (of the window or of its terminal) ends the program without a
// question and without a window deleted under a dialog of its own.
#include "base/Settings.h"
#include "base/TerminationSignals.h"
#include "comm/QMixTermDlg.h"
#include "tests/support/FakeToolTransport.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TerminationWhileWaiting.h"
#include "tests/support/TestMain.h"
#include "tests/support/WidgetLookup.h"
#include "testutil/MainWindow.h"
#include "testutil/ToolConfig.h"
#include "testutil/ToolDataModel.h"
#include "testutil/ToolSettingsDlg.h"

#include <QAction>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <csignal>

using testsupport::FakeToolTransport;
using testsupport::ModalAnswerer;
using testutil::MainWindow;

namespace {

void openScript(MainWindow& window)
{
    window.openFileDialog();
}

void editProperties(MainWindow& window)
{
    window.editProperties();
}

void openMissingScript(MainWindow& window)
{
    window.openFile(QStringLiteral("/nonexistent/test.qbs"));
}

void saveTerminalLog(MainWindow& window)
{
    window.showTerminal();
    testsupport::visibleTopLevel<QMixTermDlg>()->saveLog();
}

// What waits when the signal comes, opened from inside the loop.
struct Waiting {
    const char* name;
    void (*wait)(MainWindow&);   // null: nothing waits
    bool (*waits)(QWidget*);     // what the signal comes in
    bool polling;                // a test runs meanwhile
    const char* chosenFile;      // in a file dialog before what waits; null for none
};

bool isTerminals(QWidget* window)
{
    return qobject_cast<QMixTermDlg*>(window->parentWidget()) != nullptr;
}

const Waiting kWaiting[] = {
    {"nothing open", nullptr, nullptr, false, nullptr},
    {"nothing open, test running", nullptr, nullptr, true, nullptr},
    {"Open dialog", openScript, [](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; }, false, nullptr},
    {"properties, test running", editProperties,
     [](QWidget* w) { return qobject_cast<testutil::ToolSettingsDlg*>(w) != nullptr; }, true, nullptr},
    {"warning of a script that cannot be opened", openMissingScript,
     [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; }, false, nullptr},
    {"terminal's Save dialog", saveTerminalLog,
     [](QWidget* w) { return qobject_cast<QFileDialog*>(w) && isTerminals(w); }, false, nullptr},
    {"terminal's warning of a log it cannot save", saveTerminalLog,
     [](QWidget* w) { return qobject_cast<QMessageBox*>(w) && isTerminals(w); }, false, "/nonexistent/log.txt"},
};

} // namespace

class QuobrinLeavingTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("UVK"));
        QCoreApplication::setApplicationName(QStringLiteral("Quobrin"));
        // No bus server: the tests' transport stands in for the tool bus.
        setSettingValue("network", QString());
    }

    void terminationSignalEndsWhatWaits_data();
    void terminationSignalEndsWhatWaits();
};

void QuobrinLeavingTest::terminationSignalEndsWhatWaits_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kWaiting)); ++i)
        QTest::addRow("%s", kWaiting[i].name) << i;
}

// The signal answers what waits as Cancel; the window and its terminal go once
// the loops have returned, asking nothing, and the program's loop ends.
void QuobrinLeavingTest::terminationSignalEndsWhatWaits()
{
    QFETCH(int, index);
    const Waiting& waiting = kWaiting[index];
    QSettings().remove(QStringLiteral("gui/main/geometry"));
    FakeToolTransport tool;
    ModalAnswerer modal;
    MainWindow window;
    window.show();
    if (waiting.polling) {
        testutil::ToolConfig config;
        config.addr = "20";
        config.request = "Xv?";
        config.cols = {"Xv"};
        config.poll_mode = testutil::ToolConfig::Period;
        config.poll_ms = 500;
        window.model()->setConfig(config.toCbor());
        window.findChild<QAction*>(QStringLiteral("actionStart"))->setChecked(true);
    }
    TerminationSignals termination;
    connect(&termination, &TerminationSignals::received, &window, &MainWindow::quitWithoutQuestion);
    if (waiting.wait && waiting.chosenFile)
        modal.chooseNextFile(QString::fromLatin1(waiting.chosenFile));
    testsupport::terminateWhileWaiting(modal, &window, waiting.waits,
                                       waiting.wait ? std::function<void()>([&] { waiting.wait(window); }) : nullptr);
    QCOMPARE(testsupport::runLoopBounded([&] { return window.runEventLoop(); }), 0);
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(testsupport::unexpectedWindows(modal), QStringList());
    QVERIFY(!window.isVisible());
    QVERIFY(!testsupport::visibleTopLevel<QMixTermDlg>());
    QVERIFY(QSettings().contains(QStringLiteral("gui/main/geometry")));
}

VELMORA_TEST_MAIN(QuobrinLeavingTest)
#include "tst_quobrin_leaving.moc"
