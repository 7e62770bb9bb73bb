// The programming-box server's window: routing between the hub and the box,
// its own items, the engine's events, the clients, the port prompt, the Q-Talk
// terminal, the link settings dialog, and closing with and without a system tray.
#include "boxserver/MainWindow.h"
#include "boxserver/QBusSettings.h"
#include "boxserver/QBusSettingsDlg.h"
#include "boxserver/SerialThread.h"
#include "boxserver/ServerEvents.h"
#include "base/TerminationSignals.h"
#include "comm/QMixContext.h"
#include "comm/QMixTermDlg.h"
#include "comm/SerialComboBox.h"
#include "comm/UvrTcpServer.h"
#include "comm/UvrTcpSocket.h"
#include "tests/boxserver/BusRig.h"
#include "tests/support/FakeToolBus.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ScreenFit.h"
#include "tests/support/TerminationWhileWaiting.h"
#include "tests/support/TestMain.h"
#include "tests/support/WidgetLookup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolButton>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <csignal>
#include <memory>

using boxserver::MainWindow;
using boxserver::ServerEvent;
using testsupport::child;
using testsupport::FakeToolBus;
using testsupport::ModalAnswerer;

namespace {

// Upper bound in milliseconds for waits that should end far sooner. The QTRY macros poll until
// their condition holds, so a long bound costs nothing when things work and only lengthens a
// failing run.
constexpr int kLong = 15000;

// Listening on port 0 makes the system pick an unused port. The probe closes when it goes out of
// scope, so the port is free again for the window's server. If listen fails, serverPort() returns
// 0.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Clears every stored key first, so values from an earlier test (geometry, another port, another
// link) never reach the next window. The link settings are stored as one compact JSON string under
// "qbus", and the server port under "network".
void storeSettings(const QJsonObject& qbus, quint16 port)
{
    QSettings settings;
    settings.clear();
    settings.setValue(QStringLiteral("qbus"), QString::fromUtf8(QJsonDocument(qbus).toJson(QJsonDocument::Compact)));
    settings.setValue(QStringLiteral("network"), port);
}

// Reads the text of the window's QLabel child with that object name; the tests match on the HTML
// the window puts there.
QString labelText(const MainWindow& window, const char* name)
{
    return child<QLabel>(&window, name)->text();
}

// Returns the raw stored string, not parsed JSON, so a comparison notices any rewrite of the key,
// even one with equal contents.
QString storedQBus()
{
    return QSettings().value(QStringLiteral("qbus")).toString();
}

// The window on a fake bus, with its server on a free port.
struct WindowRig {
    // The fake line the window's engine opens; its trace and programBytes show what the program
    // put on the bus.
    FakeToolBus bus;
    // Chosen when the rig is built, before any window exists, so the constructor can store it as
    // the "network" setting.
    quint16 port = freePort();
    // Empty until open(); resetting it destroys the window, and its terminal with it.
    std::unique_ptr<MainWindow> window;

    // Settings point the engine at the fake bus's port. adjust may rewrite them before they are
    // stored, so the window reads the adjusted form when it is constructed.
    explicit WindowRig(bool master, const std::function<void(QJsonObject&)>& adjust = {})
    {
        QJsonObject qbus = boxtest::rigSettings(bus.portPath(), master);
        if (adjust)
            adjust(qbus);
        storeSettings(qbus, port);
    }
    // Replaces any earlier window. The tray check is handed to MainWindow as given; nullptr leaves
    // the choice to MainWindow.
    MainWindow& open(MainWindow::TrayCheck trayAvailable = nullptr)
    {
        window = std::make_unique<MainWindow>(nullptr, trayAvailable);
        return *window;
    }
    // Counts "pc: wake-up 1" lines in the bus trace. The tests read it as the number of times the
    // engine started as master: 1 after opening, 2 after one restart.
    int wakeUps() const { return int(bus.trace().count(QStringLiteral("pc: wake-up 1"))); }
};

void waitForPort(MainWindow& window)
{
    // The message label takes this text once the engine has opened the fake port; tests that need
    // an open port wait for it first.
    QTRY_VERIFY_WITH_TIMEOUT(labelText(window, "messageLabel").startsWith(QStringLiteral("The tool is connected to")), kLong);
}

bool withTray()
{
    // A tray check that always reports a system tray, whatever the machine has.
    return true;
}

QMixTermDlg* openTerminal()
{
    // The visible top-level terminal dialog, or null when none is open; tests use null to show it
    // is closed or destroyed.
    return testsupport::visibleTopLevel<QMixTermDlg>();
}

// The window's own Q-Talk button, as the operator presses it.
void pressTalkButton(MainWindow& window)
{
    // Finds the button by its action's text, mnemonic '&' included, as the window builds it.
    // Without a match the run stops through qFatal rather than failing a single test.
    for (QToolButton* button : window.findChildren<QToolButton*>()) {
        if (button->defaultAction() && button->defaultAction()->text() == QStringLiteral("&Q-Talk...")) {
            button->click();
            return;
        }
    }
    qFatal("no Q-Talk button");
}

QStringList loggedMessages(const QMixTermDlg& terminal)
{
    // Column 2 of the terminal's table holds each message's text, e.g. "Flow?" for a request and
    // "Flow=1" for its reply.
    const QAbstractItemModel* model = terminal.findChild<QTableView*>()->model();
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, 2).data().toString();
    return texts;
}

void hideToTray(MainWindow& window)
{
    // Hiding, unlike closing, asks no tray question: this is the window's state when it sits in
    // the tray.
    window.hide();
}

// The window system's close is the operator's click on the close button.
void closeByTheOperator(MainWindow& window)
{
    // SynchronousDelivery runs the window's close handling before this call returns, as a real
    // click on the close button would.
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(window.windowHandle());
}

// Wrappers with the plain function signature Waiting needs for its before and wait members.
void askPort(MainWindow& window)
{
    window.askServerPort();
}

void editToolSettings(MainWindow& window)
{
    window.showToolSettings();
}

void saveTerminalLog(MainWindow& window)
{
    // The terminal is shown first so that openTerminal() finds it; its Save dialog is then what
    // waits.
    window.showTerminal();
    openTerminal()->saveLog();
}

bool isTrayQuestion(QWidget* window)
{
    // The tray question is recognised by its exact text alone.
    return qobject_cast<QMessageBox*>(window) && qobject_cast<QMessageBox*>(window)->text() == "Hide application to tray?";
}

// What waits when the signal comes, opened from inside the loop.
struct Waiting {
    // Data row name of terminationSignalEndsWhatWaits.
    const char* name;
    // True gives the window a tray check that reports a tray; false gives one that reports none.
    bool tray;
    void (*before)(MainWindow&);  // the window's state; null for none
    void (*wait)(MainWindow&);    // opens what waits; null for none
    bool (*waits)(QWidget*);      // what the signal comes in
};

// Each entry becomes one data row of terminationSignalEndsWhatWaits, picked by index. Rows with a
// null wait check only the main loop ending; the others also open a modal that the signal must
// end.
const Waiting kWaiting[] = {
    {"nothing open, no tray", false, nullptr, nullptr, nullptr},
    {"nothing open, tray", true, nullptr, nullptr, nullptr},
    {"hidden to the tray", true, hideToTray, nullptr, nullptr},
    {"the operator's tray question", true, nullptr, closeByTheOperator, isTrayQuestion},
    {"port prompt", true, nullptr, askPort, [](QWidget* w) { return qobject_cast<QInputDialog*>(w) != nullptr; }},
    {"port prompt, hidden to the tray", true, hideToTray, askPort,
     [](QWidget* w) { return qobject_cast<QInputDialog*>(w) != nullptr; }},
    {"tool settings", false, nullptr, editToolSettings,
     [](QWidget* w) { return qobject_cast<boxserver::QBusSettingsDlg*>(w) != nullptr; }},
    {"terminal's Save dialog", true, nullptr, saveTerminalLog,
     [](QWidget* w) { return qobject_cast<QFileDialog*>(w) && qobject_cast<QMixTermDlg*>(w->parentWidget()); }},
};

} // namespace

class ServerWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void serverItemsAreAnsweredLocally_data();
    void serverItemsAreAnsweredLocally();
    void vrMasterRestartsOnlyOnAChange();
    void busMessagesGoThroughTheBox();
    void engineEventsAreShown();
    void aRestartTakesTheLinkDown();
    void clientsAreListed();
    void aFullServerShowsOnTheWindowWhileItLasts();
    void thePortPrompt_data();
    void thePortPrompt();
    void aStoredPortZeroListensOnTheDefault();
    void closingWithoutATrayQuits();
    void closingWithATray_data();
    void closingWithATray();
    void placeOfABiggerScreenComesBackWithin();
    void terminationSignalEndsWhatWaits_data();
    void terminationSignalEndsWhatWaits();
    void theTerminalTalksThroughTheBox();

    void settingsDialogShowsTheStoredLink();
    void settingsDialogStoresAndRestartsOnChangesOnly_data();
    void settingsDialogStoresAndRestartsOnChangesOnly();
    void timesOutsideTheirRangeTakeTheNearestBound_data();
    void timesOutsideTheirRangeTakeTheNearestBound();
    void anySettingsShapeReadsAsDefaults_data();
    void anySettingsShapeReadsAsDefaults();
};

void ServerWindowTest::initTestCase()
{
    // The default QSettings() location follows the organisation and application names, so every
    // test here reads and writes the same store. The name and version also make the tray
    // question's title, "zuberan v1.4".
    QCoreApplication::setOrganizationName(QStringLiteral("UVK"));
    QCoreApplication::setApplicationName(QStringLiteral("zuberan"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.4"));
}

void ServerWindowTest::cleanup()
{
    // Tests replace the port lister with a fixed list; this puts real enumeration back so the next
    // test sees the machine's own ports.
    SerialComboBox::listPorts = [] { return enumerateSerialPorts(); };
}

void ServerWindowTest::serverItemsAreAnsweredLocally_data()
{
    // "before" is sent first to set a state; empty means nothing is sent.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("text");
    // The expected local reply; empty means no reply comes and the send returns false.
    QTest::addColumn<QString>("answer");
    // What the status label's BM field must show afterwards: "VDT" for binary mode on, "Std" for
    // off.
    QTest::addColumn<QString>("binaryMode");
    QTest::newRow("queries in any case") << "" << "VR_BINMODE?;vr_master?" << "vr_binmode=0;vr_master=0" << "Std";
    QTest::newRow("1 switches on") << "" << "vr_binmode=1" << "" << "VDT";
    QTest::newRow("01 switches on") << "" << "vr_binmode=01" << "" << "VDT";
    // "/h" marks the value as hexadecimal; 1 in hexadecimal is still 1, so binary mode goes on.
    QTest::newRow("hexadecimal 1 switches on") << "" << "vr_binmode=1/h" << "" << "VDT";
    QTest::newRow("2 switches off") << "vr_binmode=1" << "vr_binmode=2" << "" << "Std";
    QTest::newRow("unreadable switches off") << "vr_binmode=1" << "vr_binmode=on" << "" << "Std";
    QTest::newRow("set, then asked") << "" << "vr_binmode:1 Vr_BinMode?" << "vr_binmode=1" << "VDT";
    QTest::newRow("other items only") << "" << "Flow? vr_binmode! Gama?" << "" << "Std";
}

void ServerWindowTest::serverItemsAreAnsweredLocally()
{
    QFETCH(QString, before);
    QFETCH(QString, text);
    QFETCH(QString, answer);
    QFETCH(QString, binaryMode);
    WindowRig rig(false);
    MainWindow& window = rig.open();
    waitForPort(window);
    QSignalSpy received(qmixInstance(), &QMixContext::received);
    if (!before.isEmpty())
        qmixSendText("____01WCom01", before.toStdString());
    // Per this table, the send is reported as taken exactly when a local reply is due; items
    // answered locally never go to the box.
    QCOMPARE(qmixSendText("____01WCom01", text.toStdString()), !answer.isEmpty());
    if (answer.isEmpty()) {
        QCOMPARE(received.size(), 0);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, kLong);
        // The reply comes from the server's own address "____01vSrv01/<", with all answered items
        // joined by ';' in the order asked.
        QCOMPARE(received[0][0].value<QMixMessage>(), (QMixMessage{"____01vSrv01/<", answer.toStdString()}));
    }
    QVERIFY(labelText(window, "statusLabel").contains(QStringLiteral("BM: <b>%1</b>").arg(binaryMode)));
    // Items the server answers itself are no bus traffic: TX, RX and Errors all stay at 0.
    QCOMPARE(labelText(window, "countersLabel"), QStringLiteral("TX: 0; RX: 0; Errors: 0"));
    // Nothing went to the box.
    QTest::qWait(50);
    QCOMPARE(rig.bus.programBytes(), QByteArray());
}

void ServerWindowTest::vrMasterRestartsOnlyOnAChange()
{
    WindowRig rig(true);
    MainWindow& window = rig.open();
    // Opening as master starts the engine once; that start is the first wake-up.
    QTRY_COMPARE_WITH_TIMEOUT(rig.wakeUps(), 1, kLong);
    qmixSendText("____01WCom01", "vr_master=1");
    // vr_master=1 while already master is no change: after 300 ms there is still one wake-up, so
    // no restart happened.
    QTest::qWait(300);
    QCOMPARE(rig.wakeUps(), 1);
    // Switching to slave restarts without a wake-up, since a slave sends none; the label shows the
    // new mode at once.
    qmixSendText("____01WCom01", "vr_master=0");
    QVERIFY(labelText(window, "statusLabel").contains(QStringLiteral("Mode: <b>Slave</b>")));
    qmixSendText("____01WCom01", "vr_master=1");
    // Back to master is a change, so the engine restarts and wakes the bus a second time.
    QTRY_COMPARE_WITH_TIMEOUT(rig.wakeUps(), 2, kLong);
    QVERIFY(labelText(window, "statusLabel").contains(QStringLiteral("Mode: <b>Master</b>")));
}

void ServerWindowTest::busMessagesGoThroughTheBox()
{
    WindowRig rig(true);
    // Node 20 answers "Flow?" with "Flow=1" and anything else with "?".
    rig.bus.addNode("20", [](const QMixMessage& request) {
        return std::vector<QMixMessage>{{"WCom01MPTx20", request.text == "Flow?" ? "Flow=1" : "?"}};
    });
    MainWindow& window = rig.open();
    QTRY_VERIFY_WITH_TIMEOUT(labelText(window, "statusLabel").startsWith(QStringLiteral("Status: <b>On</b>")), kLong);
    QVERIFY(qmixInstance()->isConnected());
    QSignalSpy received(qmixInstance(), &QMixContext::received);
    QVERIFY(qmixSendText("____20WCom01", "Flow?"));
    // TX is counted when the message is handed to the engine, before any reply, so it reads 1
    // while RX is still 0.
    QCOMPARE(labelText(window, "countersLabel"), QStringLiteral("TX: 1; RX: 0; Errors: 0"));
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, kLong);
    QCOMPARE(received[0][0].value<QMixMessage>(), (QMixMessage{"WCom01MPTx20", "Flow=1"}));
    QCOMPARE(labelText(window, "countersLabel"), QStringLiteral("TX: 1; RX: 1; Errors: 0"));
    // Refused before the box: nothing counted.
    QVERIFY(!qmixSendText("____0AWCom01", "Flow?"));
    QVERIFY(!qmixSendText("____20WCom0", "Flow?"));
    QCOMPARE(labelText(window, "countersLabel"), QStringLiteral("TX: 1; RX: 1; Errors: 0"));
}

void ServerWindowTest::engineEventsAreShown()
{
    WindowRig rig(false);
    MainWindow& window = rig.open();
    waitForPort(window);
    QMixConnection hub;
    QSignalSpy errors(&hub, &QMixConnection::deviceError);
    for (const char* text : {"timeout: RX_PACKET", "tx: received NAK", "timeout: WAIT_RX_END"}) {
        // sendEvent delivers each event synchronously, so the labels can be read right after
        // without waiting.
        ServerEvent event(ServerEvent::ProtocolError, QString::fromLatin1(text));
        // The window logs each protocol error as a critical message with its text; ignoreMessage
        // expects it, and the test fails if it does not come.
        QTest::ignoreMessage(QtCriticalMsg, text);
        QCoreApplication::sendEvent(&window, &event);
    }
    QCOMPARE(labelText(window, "countersLabel"), QStringLiteral("TX: 0; RX: 0; Errors: 3"));
    // Each protocol error also reaches hub connections as deviceError, in order: the second is the
    // NAK.
    QCOMPARE(errors.size(), 3);
    QCOMPARE(errors[1][0].toString(), QStringLiteral("tx: received NAK"));

    // A PortUnavailable with empty text means a search is under way, not an error.
    ServerEvent searching(ServerEvent::PortUnavailable, {});
    QCoreApplication::sendEvent(&window, &searching);
    QCOMPARE(labelText(window, "messageLabel"), QStringLiteral("Looking for available toolboxes..."));
    // With text, the same event is shown as an error in colour, the reason in italics and
    // brackets.
    ServerEvent failed(ServerEvent::PortUnavailable, QStringLiteral("ttyUSB3: No such file or directory"));
    QCoreApplication::sendEvent(&window, &failed);
    const QString shown = labelText(window, "messageLabel");
    QVERIFY2(shown.startsWith(QStringLiteral("<font color=\"#")) && shown.contains(QStringLiteral("<b>Error:</b> Unable to open toolbox"))
                 && shown.endsWith(QStringLiteral("<i>[ttyUSB3: No such file or directory]</i>")),
             qPrintable(shown));

    QSignalSpy state(qmixInstance(), &QMixContext::stateChanged);
    ServerEvent up(ServerEvent::LinkUp, {});
    QCoreApplication::sendEvent(&window, &up);
    QVERIFY(labelText(window, "statusLabel").startsWith(QStringLiteral("Status: <b>On</b>; Mode: <b>Slave</b>; BM: <b>Std</b>; BR: <b>9600</b>")));
    ServerEvent down(ServerEvent::LinkDown, {});
    QCoreApplication::sendEvent(&window, &down);
    QVERIFY(labelText(window, "statusLabel").contains(QStringLiteral(">Off</font>")));
    // Link up and link down each emit stateChanged once: 2 in all.
    QCOMPARE(state.size(), 2);
}

// A restart (here as slave, which no master polls) leaves nothing on the line:
// the window and the bus clients must see the link go down.
void ServerWindowTest::aRestartTakesTheLinkDown()
{
    WindowRig rig(true);
    // With node 20 on the line the master engine brings the link up.
    rig.bus.addNode("20");
    MainWindow& window = rig.open();
    QTRY_VERIFY_WITH_TIMEOUT(labelText(window, "statusLabel").startsWith(QStringLiteral("Status: <b>On</b>")), kLong);
    UvrTcpSocket client;
    QSignalSpy replies(&client, &UvrTcpSocket::receivedMessage);
    client.connectToHost(QHostAddress::LocalHost, rig.port);
    QVERIFY(client.waitForConnected(kLong));
    // A bus client's "busactive?" is answered with 1 while the link is up.
    client.send("quobrin", "busactive?");
    QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 1, kLong);
    QCOMPARE(replies[0][0].toByteArray(), QByteArray("busactive: 1"));

    // vr_master=0 restarts the engine as slave; no master polls it, so the link goes down and
    // clients are told 0.
    qmixSendText("____01WCom01", "vr_master=0");
    QTRY_VERIFY_WITH_TIMEOUT(labelText(window, "statusLabel").contains(QStringLiteral(">Off</font>")), kLong);
    QVERIFY(!qmixInstance()->isConnected());
    client.send("quobrin", "busactive?");
    QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 2, kLong);
    QCOMPARE(replies[1][0].toByteArray(), QByteArray("busactive: 0"));
}

void ServerWindowTest::clientsAreListed()
{
    WindowRig rig(false);
    MainWindow& window = rig.open();
    auto* view = window.findChild<QTableView*>();
    QVERIFY(view);
    UvrTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, rig.port);
    QVERIFY(client.waitForConnected(kLong));
    QTRY_COMPARE_WITH_TIMEOUT(view->model()->rowCount(), 1, kLong);
    const QModelIndex address = view->model()->index(0, 0);
    QCOMPARE(address.data().toString(), QStringLiteral("127.0.0.1 [%1]").arg(client.localPort()));
    // On one line, whole.
    const QFontMetrics metrics = view->fontMetrics();
    QVERIFY2(view->rowHeight(0) < 2 * metrics.height(), qPrintable(QString::number(view->rowHeight(0))));
    // Whole in its cell, the port with it; and in its tool tip, should the column be narrowed.
    QVERIFY2(view->visualRect(address).width() >= view->sizeHintForIndex(address).width(),
             qPrintable(QStringLiteral("%1 of %2 px").arg(view->visualRect(address).width()).arg(view->sizeHintForIndex(address).width())));
    QCOMPARE(address.data(Qt::ToolTipRole).toString(), address.data().toString());
    // The second column stays empty until the client sends; then it shows the name its message was
    // addressed to, here "quobrin".
    QCOMPARE(view->model()->index(0, 1).data().toString(), QString());
    client.send("quobrin", "busactive?");
    QTRY_COMPARE_WITH_TIMEOUT(view->model()->index(0, 1).data().toString(), QStringLiteral("quobrin"), kLong);
    client.disconnectFromHost();
    // Disconnecting removes the row.
    QTRY_COMPARE_WITH_TIMEOUT(view->model()->rowCount(), 0, kLong);
}

// One peer holding every place locks the others out: the window says so, in
// the warning colour, until a client leaves.
void ServerWindowTest::aFullServerShowsOnTheWindowWhileItLasts()
{
    WindowRig rig(false);
    MainWindow& window = rig.open();
    // The label's text while the server has room, compared again once a place is freed.
    const QString running = labelText(window, "serverLabel");
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    const auto connectIdle = [&] {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost(QHostAddress::LocalHost, rig.port);
        return idle.back()->waitForConnected(kLong);
    };
    // Connects in batches of 20, waiting each time until the server counts them all, so the next
    // connection finds exactly as many clients as opened.
    while (qsizetype(idle.size()) < UvrTcpServer::maxClients) {
        for (int i = 0; i < 20 && qsizetype(idle.size()) < UvrTcpServer::maxClients; ++i)
            QVERIFY(connectIdle());
        QTRY_COMPARE_WITH_TIMEOUT(window.server()->clients().size(), qsizetype(idle.size()), kLong);
    }
    // Connection number 101 finds the server full; the server warns once with its port and count.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Bus server on port \\d+: 100 clients"));
    QVERIFY(connectIdle());
    // The server closes the extra connection, so that socket goes back to UnconnectedState.
    QTRY_COMPARE_WITH_TIMEOUT(idle.back()->state(), QAbstractSocket::UnconnectedState, kLong);
    const QString full = labelText(window, "serverLabel");
    QVERIFY2(full.contains(QStringLiteral("serves 100 clients, the most it can: new connections are closed until one "
                                          "leaves (100 of them from 127.0.0.1)")),
             qPrintable(full));
    QVERIFY(full.startsWith(QStringLiteral("<font color=")));

    // Erasing the first socket destroys it, closing its connection and freeing one place; the
    // label returns to its running text.
    idle.erase(idle.begin());
    QTRY_COMPARE_WITH_TIMEOUT(labelText(window, "serverLabel"), running, kLong);
}

void ServerWindowTest::thePortPrompt_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("accepted") << true;
    QTest::newRow("cancelled") << false;
}

void ServerWindowTest::thePortPrompt()
{
    QFETCH(bool, accept);
    WindowRig rig(false);
    MainWindow& window = rig.open();
    // A second free port; only an accepted prompt moves the server there.
    const quint16 other = freePort();
    ModalAnswerer modal;
    if (accept)
        modal.acceptNextInput(QString::number(other));
    else
        modal.rejectNext();
    window.askServerPort();
    QVERIFY(modal.waitAllAnswered());
    // Cancelled keeps the port the rig stored; either way the server, the stored "network" value
    // and the label must agree.
    const quint16 expected = accept ? other : rig.port;
    QCOMPARE(window.server()->serverPort(), expected);
    QCOMPARE(QSettings().value(QStringLiteral("network")).toUInt(), uint(expected));
    QCOMPARE(labelText(window, "serverLabel"), QStringLiteral("The server is running on port: <b>%1</b>").arg(expected));
}

// Port 0 would listen on a random port while discovery announced 0.
void ServerWindowTest::aStoredPortZeroListensOnTheDefault()
{
    WindowRig rig(false);
    // Set after the rig stored its settings, so the window opens with 0 stored as its port.
    QSettings().setValue(QStringLiteral("network"), 0);
    MainWindow& window = rig.open();
    // Another program of the machine may hold the default port: then the error names it.
    QVERIFY2(labelText(window, "serverLabel").contains(QStringLiteral("9020")), qPrintable(labelText(window, "serverLabel")));
}

void ServerWindowTest::closingWithoutATrayQuits()
{
    WindowRig rig(false);
    MainWindow& window = rig.open();
    // Closing needs a shown window; with no tray check the close quits the application loop with
    // 0.
    window.show();
    QTimer::singleShot(0, &window, [&window] { window.close(); });
    QCOMPARE(testsupport::runLoopBounded(&QApplication::exec, 10000), 0);
    // Closing stores the window's geometry.
    QVERIFY(QSettings().contains(QStringLiteral("geometry")));
}

// Left on a 1600x1000 screen with its edges beyond this one's, the window
// comes back on this one with its edges on the screen.
void ServerWindowTest::placeOfABiggerScreenComesBackWithin()
{
    WindowRig rig(false);
    MainWindow& left = rig.open();
    left.show();
    QVERIFY(QTest::qWaitForWindowExposed(&left));
    // Places the window as it would lie on the bigger screen, so its edges go beyond this one's.
    left.setGeometry(testsupport::PlaceOnBiggerScreen);
    // The close stores that geometry.
    QVERIFY(left.close());
    // The first window is destroyed before the second opens, so the second reads only the stored
    // geometry.
    rig.window.reset();
    MainWindow& window = rig.open();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(testsupport::beyondScreen(window), QString());
}

void ServerWindowTest::closingWithATray_data()
{
    QTest::addColumn<bool>("byTheOperator");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("quits");
    QTest::newRow("close button, hide to tray") << true << QMessageBox::Yes << false;
    QTest::newRow("close button, quit") << true << QMessageBox::No << true;
    // Nobody to ask: the window goes to the tray.
    QTest::newRow("closed by the program") << false << QMessageBox::NoButton << false;
}

void ServerWindowTest::closingWithATray()
{
    QFETCH(bool, byTheOperator);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, quits);
    WindowRig rig(false);
    // withTray reports a tray, so a close can hide the window instead of quitting.
    MainWindow& window = rig.open(withTray);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ModalAnswerer modal;
    if (answer != QMessageBox::NoButton)
        modal.clickNext(answer);
    // A program that stays in the tray runs on: the test ends its loop.
    QTimer stillRunning;
    // If the window only goes to the tray, the loop runs on; this timer ends it with 7, which no
    // quit returns, so 0 and 7 tell quitting from staying.
    stillRunning.setSingleShot(true);
    connect(&stillRunning, &QTimer::timeout, qApp, [] { QCoreApplication::exit(7); });
    QTimer::singleShot(0, &window, [&] {
        // The window system's close is the operator's click on the close button.
        if (byTheOperator)
            QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(window.windowHandle());
        else
            window.close();
        // Started after the close, so the second is counted from the close.
        stillRunning.start(1000);
    });
    QCOMPARE(QApplication::exec(), quits ? 0 : 7);
    // ModalAnswerer reports each modal as "title|text"; the title comes from the name and version
    // set in initTestCase.
    const QStringList asked{QStringLiteral("zuberan v1.4|Hide application to tray?")};
    QCOMPARE(modal.seen(), answer != QMessageBox::NoButton ? asked : QStringList());
    QCOMPARE(modal.pending(), 0);
    QVERIFY(!window.isVisible());
    QVERIFY(QSettings().contains(QStringLiteral("geometry")));
    if (!quits) {
        // A click on the tray icon brings the window back.
        auto* tray = window.findChild<QSystemTrayIcon*>();
        QVERIFY(tray->isVisible());
        // Emitting activated with Trigger stands for a click on the tray icon.
        emit tray->activated(QSystemTrayIcon::Trigger);
        QVERIFY(window.isVisible());
    }
}

void ServerWindowTest::terminationSignalEndsWhatWaits_data()
{
    QTest::addColumn<int>("index");
    // One data row per kWaiting entry, named by it and carrying its index.
    for (int i = 0; i < int(std::size(kWaiting)); ++i)
        QTest::addRow("%s", kWaiting[i].name) << i;
}

// A service manager's SIGTERM takes the program's quit, as main connects it: what
// waits returns as Cancel, no window asks to go to the tray, and the loop ends with 0.
void ServerWindowTest::terminationSignalEndsWhatWaits()
{
    QFETCH(int, index);
    const Waiting& waiting = kWaiting[index];
    WindowRig rig(false);
    // Rows without a tray get a check that always reports none, so closing could only quit.
    MainWindow& window = rig.open(waiting.tray ? withTray : [] { return false; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (waiting.before)
        waiting.before(window);
    ModalAnswerer modal;
    TerminationSignals termination;
    // Connected as main connects it: the termination signal quits the application.
    connect(&termination, &TerminationSignals::received, qApp, &QCoreApplication::quit);
    testsupport::terminateWhileWaiting(modal, &window, waiting.waits,
                                       waiting.wait ? std::function<void()>([&] { waiting.wait(window); }) : nullptr);
    // A loop ended by the signal returns 0, like a normal quit.
    QCOMPARE(testsupport::runLoopBounded(&QApplication::exec), 0);
    QCOMPARE(modal.pending(), 0);
    // Any window that ModalAnswerer did not expect, such as a tray question, would be listed here.
    QCOMPARE(testsupport::unexpectedWindows(modal), QStringList());
    QVERIFY(!window.isVisible());
    QVERIFY(!openTerminal());
}

// The terminal logs the hub's traffic from the window's start, also while it
// is closed; its text goes through the box to the tool.
void ServerWindowTest::theTerminalTalksThroughTheBox()
{
    // QPointer turns null when the dialog is destroyed; it is declared outside the block so its
    // destruction can be checked after the window goes.
    QPointer<QMixTermDlg> terminal;
    {
        WindowRig rig(true);
        // Node 20 answers "Flow?" with "Flow=1", anything else with "Flow=?".
        rig.bus.addNode("20", [](const QMixMessage& request) {
            return std::vector<QMixMessage>{{"WCom01MPTx20", request.text == "Flow?" ? "Flow=1" : "Flow=?"}};
        });
        MainWindow& window = rig.open();
        QTRY_VERIFY_WITH_TIMEOUT(labelText(window, "statusLabel").startsWith(QStringLiteral("Status: <b>On</b>")), kLong);
        QSignalSpy received(qmixInstance(), &QMixContext::received);
        QVERIFY(qmixSendText("____20WCom01", "Flow?"));
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, kLong);
        // No terminal is open yet, though the exchange above is already logged for it.
        QVERIFY(!openTerminal());

        pressTalkButton(window);
        terminal = openTerminal();
        QVERIFY(terminal);
        // The log starts with the window: request and reply sent before the terminal opened are
        // there.
        QCOMPARE(loggedMessages(*terminal), (QStringList{"Flow?", "Flow=1"}));
        pressTalkButton(window);
        // A second press shows the same dialog, not another.
        QCOMPARE(openTerminal(), terminal.data());

        // The terminal sends to the node chosen in its combo box.
        terminal->findChild<QComboBox*>()->setCurrentText(QStringLiteral("20"));
        terminal->findChild<QLineEdit*>()->setText(QStringLiteral("Flow?"));
        terminal->sendCommand();
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 2, kLong);
        QCOMPARE(received[1][0].value<QMixMessage>(), (QMixMessage{"WCom01MPTx20", "Flow=1"}));
        // The terminal's own request and its reply are logged after the earlier pair.
        QTRY_COMPARE_WITH_TIMEOUT(loggedMessages(*terminal), (QStringList{"Flow?", "Flow=1", "Flow?", "Flow=1"}), kLong);

        // Closed, it goes; the next one shows the same log.
        terminal->close();
        // Closing destroys the dialog; the QPointer shows it.
        QTRY_VERIFY_WITH_TIMEOUT(!terminal, kLong);
        QVERIFY(qmixSendText("____20WCom01", "Flow?"));
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 3, kLong);
        pressTalkButton(window);
        terminal = openTerminal();
        QVERIFY(terminal);
        // Six entries: three requests and three replies, one pair sent while no terminal existed.
        QCOMPARE(loggedMessages(*terminal).size(), 6);
    }
    // The window takes its terminal along.
    QVERIFY(!terminal);
}

void ServerWindowTest::settingsDialogShowsTheStoredLink()
{
    SerialPortInfo onBoard;
    onBoard.portName = L"ttyS0";
    SerialPortInfo listed;
    listed.portName = L"ttyUSB0";
    // ttyS0 comes first in the list, so automatic choice falls on it.
    SerialComboBox::listPorts = [onBoard, listed] { return std::vector<SerialPortInfo>{onBoard, listed}; };
    struct Case {
        QString device;
        bool custom;
        QString port;
    };
    // A port the system does not list (unplugged, a pseudo-terminal) stays the
    // choice, and listing the ports again (Refresh) changes none.
    for (const Case& c : {Case{"TTYUSB0", true, "ttyUSB0"}, Case{"ttyUSB7", true, "ttyUSB7"}, Case{"", false, "ttyS0"}}) {
        WindowRig rig(false, [&](QJsonObject& qbus) {
            qbus["device"] = c.device;
            // A stored wait_poll of 0 is read as 1, the lowest it may be, so the dialog shows 1.
            qbus["timing"] = QJsonObject{{"wait_poll", 0}};
        });
        MainWindow& window = rig.open();
        bool custom = false;
        bool automatic = false;
        QString port;
        int waitPoll = 0;
        ModalAnswerer modal;
        modal.answerNext([&](QWidget* dialog) {
            custom = child<QRadioButton>(dialog, "custom")->isChecked();
            automatic = child<QRadioButton>(dialog, "automatic")->isChecked();
            auto* picker = dialog->findChild<SerialComboBox*>();
            // The picker's tool button lists the ports again; the port read after it must be
            // unchanged.
            picker->findChild<QToolButton*>()->click();
            port = picker->currentPort();
            waitPoll = child<QSpinBox>(dialog, "WAIT_POLL_ANSWER")->value();
            // Switching to master is a change, so OK stores and restarts.
            child<QCheckBox>(dialog, "master")->setChecked(true);
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        window.showToolSettings();
        QVERIFY(modal.waitAllAnswered());
        QCOMPARE(custom, c.custom);
        QCOMPARE(automatic, !c.custom);
        QCOMPARE(port, c.port);
        QCOMPARE(waitPoll, 1);
        const QJsonObject stored = QJsonDocument::fromJson(storedQBus().toUtf8()).object();
        // In automatic mode the stored device is empty; only a custom port is stored by name.
        QCOMPARE(stored["device"].toString(), c.custom ? c.port : QString());
        QCOMPARE(stored["timing"].toObject()["wait_poll"].toInt(), 1);
        QVERIFY(window.serialThread()->settings().master);
    }
}

void ServerWindowTest::settingsDialogStoresAndRestartsOnChangesOnly_data()
{
    // Each click names a checkbox or spin box by object name, or a push button by its text without
    // '&'.
    QTest::addColumn<QStringList>("clicks");
    // Whether the bus port appears in the port list; an unlisted port must not count as a change.
    QTest::addColumn<bool>("listed");
    QTest::addColumn<bool>("changed");
    QTest::newRow("Baudrate commands alone") << QStringList{"br_change", "OK"} << true << true;
    QTest::newRow("a time-out") << QStringList{"RX_PACKET", "OK"} << true << true;
    QTest::newRow("nothing changed") << QStringList{"OK"} << true << false;
    QTest::newRow("nothing changed, port not listed") << QStringList{"OK"} << false << false;
    QTest::newRow("Restore Defaults, then Cancel") << QStringList{"Restore Defaults", "Cancel"} << true << false;
    QTest::newRow("a change, then Cancel") << QStringList{"br_change", "Cancel"} << true << false;
}

void ServerWindowTest::settingsDialogStoresAndRestartsOnChangesOnly()
{
    QFETCH(QStringList, clicks);
    QFETCH(bool, listed);
    QFETCH(bool, changed);
    WindowRig rig(true);
    SerialPortInfo busPort;
    busPort.portName = rig.bus.portPath().toStdWString();
    // A vector of one or zero copies of the bus port, as listed says.
    SerialComboBox::listPorts = [busPort, listed] { return std::vector<SerialPortInfo>(listed ? 1 : 0, busPort); };
    MainWindow& window = rig.open();
    // The first master start; a restart would make a second wake-up.
    QTRY_COMPARE_WITH_TIMEOUT(rig.wakeUps(), 1, kLong);
    const QString before = storedQBus();
    ModalAnswerer modal;
    modal.answerNext([&](QWidget* dialog) {
        // A checkbox is toggled, a spin box raised by one, and otherwise each push button with
        // that text is clicked.
        for (const QString& click : clicks) {
            if (auto* box = dialog->findChild<QCheckBox*>(click))
                box->toggle();
            else if (auto* spin = dialog->findChild<QSpinBox*>(click))
                spin->setValue(spin->value() + 1);
            else
                for (QAbstractButton* button : dialog->findChildren<QPushButton*>())
                    if (button->text().remove(QLatin1Char('&')) == click)
                        button->click();
        }
    });
    window.showToolSettings();
    QVERIFY(modal.waitAllAnswered());
    // The stored string changes exactly when the dialog ended in OK with a real change.
    QCOMPARE(storedQBus() != before, changed);
    if (changed)
        QTRY_COMPARE_WITH_TIMEOUT(rig.wakeUps(), 2, kLong);
    // Time for a restart that should not happen to show up as an extra wake-up.
    QTest::qWait(200);
    QCOMPARE(rig.wakeUps(), changed ? 2 : 1);
}

// A negative time must never mean "no deadline".
void ServerWindowTest::timesOutsideTheirRangeTakeTheNearestBound_data()
{
    QTest::addColumn<QString>("timing");
    QTest::addColumn<int>("waitPoll");
    QTest::addColumn<int>("acquireMaster");
    // wait_poll takes 1 at the least; acquire_master lies between 1 and 5000.
    QTest::newRow("within") << R"({"wait_poll":8,"acquire_master":1100})" << 8 << 1100;
    // 0 rises to 1; 86400000 falls to 5000.
    QTest::newRow("zero and beyond") << R"({"wait_poll":0,"acquire_master":86400000})" << 1 << 5000;
    // -1 rises to 1 and -5000 rises to 1.
    QTest::newRow("negative") << R"({"wait_poll":-1,"acquire_master":-5000})" << 1 << 1;
    // Fractions are cut toward zero: 7.9 gives 7 and 1.5 gives 1.
    QTest::newRow("fractions are cut") << R"({"wait_poll":7.9,"acquire_master":1.5})" << 7 << 1;
}

void ServerWindowTest::timesOutsideTheirRangeTakeTheNearestBound()
{
    QFETCH(QString, timing);
    QFETCH(int, waitPoll);
    QFETCH(int, acquireMaster);
    const QJsonObject json{{"timing", QJsonDocument::fromJson(timing.toUtf8()).object()}};
    const boxserver::QBusSettings settings = boxserver::QBusSettings::fromJson(json);
    QCOMPARE(settings.waitPoll, waitPoll);
    QCOMPARE(settings.acquireMaster, acquireMaster);
    // Writing the bounded settings out and reading them back gives equal settings.
    QCOMPARE(boxserver::QBusSettings::fromJson(settings.toJson()), settings);
}

// Defaults opened, Restore Defaults, OK: equal settings, no restart, nothing stored.
void ServerWindowTest::anySettingsShapeReadsAsDefaults_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("empty object") << "{}";
    QTest::newRow("not JSON") << "master=true";
    QTest::newRow("an array") << "[1,2]";
    // Every key has a type other than the one read; each falls back to its default.
    QTest::newRow("keys of other types") << R"({"device":7,"master":"yes","br_change":1,"timing":[25]})";
    QTest::newRow("timing of other types") << R"({"timing":{"wait_tx_ack":"25","wait_poll":true}})";
}

void ServerWindowTest::anySettingsShapeReadsAsDefaults()
{
    QFETCH(QString, stored);
    // No ports are listed, so nothing depends on this machine's ports.
    SerialComboBox::listPorts = [] { return std::vector<SerialPortInfo>{}; };
    QSettings().setValue(QStringLiteral("qbus"), stored);
    QSettings().setValue(QStringLiteral("network"), freePort());
    // Built directly with default arguments; it reads the stored shape at construction.
    MainWindow window;
    const boxserver::QBusSettings defaults;
    // Whatever the stored shape, the engine runs with default settings.
    QCOMPARE(window.serialThread()->settings(), defaults);
    ModalAnswerer modal;
    modal.answerNext([](QWidget* dialog) {
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        buttons->button(QDialogButtonBox::RestoreDefaults)->click();
        buttons->button(QDialogButtonBox::Ok)->click();
    });
    window.showToolSettings();
    QVERIFY(modal.waitAllAnswered());
    // Defaults restored over defaults are no change, so even a stored string that is not JSON
    // stays as it was.
    QCOMPARE(storedQBus(), stored);
}

VELMORA_TEST_MAIN(ServerWindowTest)
#include "tst_server_window.moc"
