/*
 * Builds the box server's tray-resident window. Actions feed both a tray menu and tool buttons; a
 * UvrTcpServer is created and its clients are shown through a ClientTableModel; a SerialThread is
 * started with the stored bus settings before the server listens on the stored port. The
 * construction order matters: actions come before the tray menu that lists them, the server before
 * the model and layout that use it, and the thread before updateStatus, which does nothing while
 * the thread is null. The settings actions write back to the thread and the settings store. A
 * close either hides the window to the tray or quits, and the destructor stops the thread, closes
 * the clients and takes the hub's transport away.
 */
#include "boxserver/MainWindow.h"

#include "base/InputDialogs.h"
#include "base/MessageBoxes.h"
#include "base/ModalWaits.h"
#include "base/Settings.h"
#include "base/Theme.h"
#include "base/WindowGeometry.h"
#include "boxserver/ClientTableModel.h"
#include "boxserver/QBusSettings.h"
#include "boxserver/QBusSettingsDlg.h"
#include "boxserver/SerialThread.h"
#include "comm/QMixTermDlg.h"
#include "comm/QMixTerminalModel.h"
#include "comm/UvrTcpServer.h"
#include "comm/UvrTcpSocket.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace boxserver {

namespace {

// These are the settings keys for the listening port and the saved window geometry.
constexpr char networkKey[] = "network";
constexpr char geometryKey[] = "geometry";
// The server is given this node name when it is built.
constexpr char serverNodeName[] = "vpb";

QIcon connectedIcon()
{
    return QIcon(QStringLiteral(":/images/connect.png"));
}

QIcon disconnectedIcon()
{
    return QIcon(QStringLiteral(":/images/disconnect.png"));
}

// A stored 0 would listen on a random port while discovery announced 0.
std::uint16_t storedServerPort()
{
    bool ok = false;
    const uint port = settingValue(networkKey, uvrDefaultServerPort).toUInt(&ok);
    // A stored value that is not a number, or lies outside 1 to 65535, falls back to the default.
    // For example, "70000" yields uvrDefaultServerPort.
    return ok && port >= 1 && port <= 65535 ? std::uint16_t(port) : uvrDefaultServerPort;
}

QToolButton* toolButtonFor(QAction* action, QWidget* parent)
{
    // The button takes its text, icon and trigger from the action, so the window and the tray menu
    // share one action.
    auto* button = new QToolButton(parent);
    button->setDefaultAction(action);
    return button;
}

} // namespace

MainWindow::MainWindow(QWidget* parent, TrayCheck trayAvailable)
    : QDialog(parent)
{
    // The window may be hidden to the tray. Without this, hiding the last visible window would end
    // the program.
    QApplication::setQuitOnLastWindowClosed(false);
    createActions();
    createTray();
    tcpServer = new UvrTcpServer(serverNodeName, this);
    clientModel = new ClientTableModel(tcpServer, this);
    connect(tcpServer, &UvrTcpServer::clientLimitReached, this, &MainWindow::showClientLimit);
    connect(tcpServer, &UvrTcpServer::clientLimitLifted, this, &MainWindow::showServerRunning);
    createLayout();

    // The window starts disconnected until a LinkUp server event calls setConnected.
    trayIcon->setIcon(disconnectedIcon());
    trayIcon->setToolTip(tr("Disconnected"));
    setWindowIcon(disconnectedIcon());
    // countersLabel already exists here, because createLayout ran just above.
    updateCounters();

    thread = new SerialThread(storedQBusSettings(), this);
    thread->start(QThread::HighestPriority);
    // The server listens only after the thread exists. serverLabel then shows either the running
    // port or the error.
    setServerPort(storedServerPort());

    updateStatus();
    // Without a system tray (some desktops, offscreen) the window is the only way in.
    if (trayAvailable ? trayAvailable() : QSystemTrayIcon::isSystemTrayAvailable())
        trayIcon->show();
    // The saved geometry is applied but kept within the available screens.
    restoreWithinScreen(this, settingValue(geometryKey).toByteArray());
    setWindowTitle(QStringLiteral("%1 v%2").arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion()));
    // Only the model is made here; the terminal dialog is made on first use.
    terminalModel = new QMixTerminalModel(this);
}

MainWindow::~MainWindow()
{
    // The thread is stopped first and every client socket is then closed. The terminal was made
    // without a parent, so it is deleted here; if it is already gone, the QPointer is null.
    thread->stop();
    tcpServer->closeAll();
    delete terminal;
    // The hub's one transport leaves: nothing reaches the bus any more.
    QMixDeviceHandler::setConnected(false);
}

void MainWindow::createActions()
{
    talkAction = new QAction(tr("&Q-Talk..."), this);
    talkAction->setIcon(QIcon(QStringLiteral(":/icons/terminal.png")));
    exitAction = new QAction(tr("E&xit"), this);
    toolAction = new QAction(tr("&Tool..."), this);
    // The icon text "..." makes the tool buttons beside the labels show only dots.
    toolAction->setIconText(QStringLiteral("..."));
    serverAction = new QAction(tr("&Server..."), this);
    serverAction->setIconText(QStringLiteral("..."));
    connect(talkAction, &QAction::triggered, this, &MainWindow::showTerminal);
    connect(exitAction, &QAction::triggered, this, &MainWindow::quitApplication);
    connect(toolAction, &QAction::triggered, this, &MainWindow::showToolSettings);
    connect(serverAction, &QAction::triggered, this, &MainWindow::askServerPort);
}

void MainWindow::createTray()
{
    trayMenu = new QMenu(this);
    trayMenu->addAction(talkAction);
    trayMenu->addSeparator();
    trayMenu->addAction(toolAction);
    trayMenu->addAction(serverAction);
    trayMenu->addSeparator();
    trayMenu->addAction(exitAction);
    trayIcon = new QSystemTrayIcon(this);
    trayIcon->setContextMenu(trayMenu);
    // Only a click or a double click brings the window back; the context click opens the menu set
    // above.
    connect(trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            showNormal();
    });
}

void MainWindow::createLayout()
{
    messageLabel = new QLabel(this);
    messageLabel->setObjectName(QStringLiteral("messageLabel"));
    auto* messageRow = new QHBoxLayout;
    messageRow->addWidget(messageLabel);
    messageRow->addWidget(toolButtonFor(toolAction, this));
    messageRow->addStretch();

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    statusLabel = new QLabel(frame);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    countersLabel = new QLabel(frame);
    countersLabel->setObjectName(QStringLiteral("countersLabel"));
    auto* talkButton = toolButtonFor(talkAction, frame);
    talkButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(statusLabel, 0, 0);
    grid->addWidget(countersLabel, 1, 0);
    grid->addWidget(talkButton, 0, 1, 2, 1, Qt::AlignRight);

    serverLabel = new QLabel(this);
    serverLabel->setObjectName(QStringLiteral("serverLabel"));
    auto* serverRow = new QHBoxLayout;
    serverRow->addWidget(serverLabel);
    serverRow->addWidget(toolButtonFor(serverAction, this));
    serverRow->addStretch();

    clientView = new QTableView(this);
    clientView->setModel(clientModel);
    clientView->horizontalHeader()->hide();
    clientView->horizontalHeader()->setStretchLastSection(true);
    // An address is one line: "127.0.0.1 [50412]" wrapped at its space in a
    // column sized before it.
    clientView->setWordWrap(false);
    // This sizing covers the rows the model took in at construction. Rows added later are measured
    // by the handler below.
    clientView->resizeColumnsToContents();
    clientView->resizeRowsToContents();
    // Only the new rows are measured: sizing every row at each connection
    // made a crowd of clients cost the square of its number.
    connect(clientModel, &QAbstractItemModel::rowsInserted, clientView, [this](const QModelIndex&, int first, int last) {
        for (int row = first; row <= last; ++row) {
            // The grid line takes a pixel of the cell's width.
            const int addressWidth = clientView->sizeHintForIndex(clientModel->index(row, 0)).width()
                                     + (clientView->showGrid() ? 1 : 0);
            if (addressWidth > clientView->columnWidth(0))
                clientView->setColumnWidth(0, addressWidth);
            clientView->resizeRowToContents(row);
        }
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(messageRow);
    layout->addWidget(frame);
    layout->addLayout(serverRow);
    layout->addWidget(clientView);
}

void MainWindow::setConnected(bool isConnected)
{
    // The flag is stored before updateStatus, which reads it.
    connected = isConnected;
    updateStatus();
    const QIcon icon = isConnected ? connectedIcon() : disconnectedIcon();
    const QString tip = isConnected ? tr("Connected") : tr("Disconnected");
    trayIcon->setIcon(icon);
    trayIcon->setToolTip(tip);
    setWindowIcon(icon);
    QMixDeviceHandler::setConnected(isConnected);
    // The tray balloon stays for 10,000 ms, that is 10 seconds.
    trayIcon->showMessage(QStringLiteral("QBus"), tip, QSystemTrayIcon::Information, 10000);
}

void MainWindow::updateStatus()
{
    if (!thread)
        return;
    // "Off" is coloured for the current theme while "On" stays plain. For example: "Status: On;
    // Mode: Slave; BM: VDT; BR: " followed by the baud rate.
    const QString on = connected ? QStringLiteral("On") : coloredText(isDarkTheme(), QStringLiteral("Off"));
    statusLabel->setText(QStringLiteral("Status: <b>%1</b>; Mode: <b>%2</b>; BM: <b>%3</b>; BR: <b>%4</b>")
                             .arg(on, thread->settings().master ? QStringLiteral("Master") : QStringLiteral("Slave"),
                                  thread->binaryMode() ? QStringLiteral("VDT") : QStringLiteral("Std"))
                             .arg(thread->baudRate()));
}

void MainWindow::updateCounters()
{
    countersLabel->setText(QStringLiteral("TX: %1; RX: %2; Errors: %3").arg(txCount).arg(rxCount).arg(errorCount));
}

void MainWindow::setServerPort(std::uint16_t port)
{
    // On failure the label names the requested port and appends the server's error text,
    // HTML-escaped so it is shown as text.
    if (tcpServer->listen(port)) {
        showServerRunning();
        return;
    }
    const QString failure = coloredText(isDarkTheme(), tr("<b>Error:</b> Unable to start the server on port %1:").arg(port));
    serverLabel->setText(QStringLiteral("%1 <i>[%2]</i>").arg(failure, tcpServer->errorString().toHtmlEscaped()));
}

void MainWindow::showServerRunning()
{
    // This also serves clientLimitLifted, which brings the label back to the port line.
    serverLabel->setText(tr("The server is running on port: <b>%1</b>").arg(tcpServer->serverPort()));
}

// Shown while it lasts; a client that leaves makes room and the label plain again.
void MainWindow::showClientLimit(const QString& busiestPeer, int itsClients)
{
    // Only the peer text comes from outside, so it is the only argument escaped before it goes
    // into the rich-text label.
    serverLabel->setText(coloredText(isDarkTheme(),
                                     tr("The server on port %1 serves %2 clients, the most it can: new connections "
                                        "are closed until one leaves (%3 of them from %4)")
                                         .arg(tcpServer->serverPort())
                                         .arg(UvrTcpServer::maxClients)
                                         .arg(itsClients)
                                         .arg(busiestPeer.toHtmlEscaped())));
}

void MainWindow::showTerminal()
{
    // The QPointer turns null when the dialog is deleted, so a new dialog is made in that case.
    if (!terminal)
        terminal = new QMixTermDlg(nullptr, terminalModel);
    terminal->show();
    terminal->raise();
    terminal->activateWindow();
}

void MainWindow::showToolSettings()
{
    // Settings are compared as JSON. A cancelled dialog, or one closed with nothing changed,
    // touches neither the thread nor the store.
    const QJsonObject before = thread->settings().toJson();
    const std::optional<QJsonObject> after =
        modalAnswer(new QBusSettingsDlg(before, this), [](const QBusSettingsDlg& dialog) { return dialog.settings(); });
    if (!after || *after == before)
        return;
    thread->setSettings(*after);
    storeQBusSettings(*after);
    updateStatus();
}

void MainWindow::askServerPort()
{
    bool ok = false;
    // The stored port is offered as the default, within the same 1 to 65535 range that
    // storedServerPort accepts. A cancelled prompt leaves ok false.
    const int port = askInt(this, tr("Server"), tr("Port:"), storedServerPort(), 1, 65535, &ok);
    if (!ok)
        return;
    // The port is stored before listening, so a port that fails to open is still the one tried at
    // the next start.
    setSettingValue(networkKey, port);
    setServerPort(std::uint16_t(port));
}

void MainWindow::quitApplication()
{
    QCoreApplication::quit();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The geometry is saved on every close, whether the window then hides or quits.
    setSettingValue(geometryKey, saveGeometry());
    if (!trayIcon->isVisible()) {
        // No tray to come back from: closing ends the program.
        event->accept();
        quitApplication();
        return;
    }
    // Only a user's close of a visible window asks the question. A close from code, or of a hidden
    // window, is simply accepted.
    if (event->spontaneous() && isVisible()) {
        const auto answer = askQuestion(this, windowTitle(), tr("Hide application to tray?"),
                                         QMessageBox::Yes | QMessageBox::No);
        // Gone with the window, the question is cancelled: the program goes on.
        if (answer == QMessageBox::NoButton)
            return;
        if (answer == QMessageBox::Yes) {
            hide();
            event->ignore();
            return;
        }
        // A "No" answer quits the program, and the event is then accepted below.
        quitApplication();
    }
    event->accept();
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ThemeChange) {
        // The status line is rebuilt so that its coloured "Off" matches the new palette.
        updateDarkTheme(isDarkTheme());
        updateStatus();
    }
    QDialog::changeEvent(event);
}

} // namespace boxserver
