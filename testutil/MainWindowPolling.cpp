// The window's traffic: polling the tool, taking its messages, the bus
// server's address and the tool terminal.
#include "testutil/MainWindow.h"

#include "base/Settings.h"
#include "base/InputDialogs.h"
#include "comm/QMixContext.h"
#include "comm/QMixTermDlg.h"
#include "comm/UvrEthConnection.h"
#include "testutil/ToolDataModel.h"

#include <QAction>
#include <QLabel>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>

namespace testutil {

namespace {

constexpr QByteArrayView networkKey = "network";
constexpr auto defaultServer = "localhost:9020";

} // namespace

void MainWindow::connectBus()
{
    bus = new UvrEthConnection("Quobrin", this);
    bus->setServer(settingValue(networkKey, QString::fromLatin1(defaultServer)).toString());
    connect(bus, &UvrEthConnection::logText, linkLabel, &QLabel::setText);
    connect(bus, &UvrEthConnection::logText, this, &MainWindow::showServerAnswers);
    connect(bus, &UvrEthConnection::logError, linkLabel, &QLabel::setText);
    hub = new QMixConnection(this);
    connect(hub, &QMixConnection::received, this, &MainWindow::onMessageReceived);
    connect(hub, &QMixConnection::stateChanged, this, &MainWindow::showToolBusState);
}

void MainWindow::showToolBusState(bool connected)
{
    const char* icon = connected ? ":/icons/link-connect.png" : ":/icons/tool_not_connected.png";
    toolLabel->setPixmap(QIcon(QLatin1StringView(icon)).pixmap(16, 16));
    toolLabel->setToolTip(connected ? tr("The tool bus is connected") : tr("The tool bus is not connected"));
}

// Once a server answers, the warning that none does is no longer true.
void MainWindow::showServerAnswers()
{
    if (!bus->isConnected() || serverWarning.isEmpty())
        return;
    if (statusBar()->currentMessage() == serverWarning)
        statusBar()->showMessage(tr("The bus server at %1 answers.").arg(bus->serverEndpoint()));
    serverWarning.clear();
}

void MainWindow::pollTool()
{
    pollTimer->stop();
    if (!actionStart->isChecked())
        return;
    // The requests go out all the same and arrive once a server answers; till then the operator is told.
    if (!bus->isConnected()) {
        const QString server = bus->serverEndpoint();
        serverWarning = server.isEmpty() ? tr("No bus server is chosen: choose one under Connection.")
                                         : tr("No bus server answers at %1: start zuberan or velmora there, "
                                              "or choose another server under Connection.")
                                               .arg(server);
        statusBar()->showMessage(serverWarning);
    }
    const ToolConfig& config = document->toolConfig();
    destination = config.destination();
    if (config.poll_mode != ToolConfig::Period)
        return;
    qmixSendText((destination + ownId + "/?").toStdString(), config.request.toStdString());
    pollTimer->start(std::max(config.poll_ms, ToolConfig::minPollMs));
}

void MainWindow::onMessageReceived(const QMixMessage& message)
{
    if (!actionStart->isChecked() || !qmixSourceMatches(message.address, destination.toStdString()))
        return;
    // The bus carries the tool's answers to every requester; a poll's rows are
    // the answers to its own requests, not another program's.
    if (document->toolConfig().poll_mode == ToolConfig::Period && !qmixDestinationMatches(message.address, ownId))
        return;
    const QScrollBar* scroll = tableView->verticalScrollBar();
    const bool following = scroll->value() == scroll->maximum();
    document->addReply(QByteArray::fromStdString(message.text));
    if (following)
        tableView->scrollToBottom();
}

void MainWindow::editConnection()
{
    bool ok = false;
    const QString address = askText(this, tr("Connection to server"), tr("Address"), bus->server(), &ok);
    if (!ok || address.isEmpty())
        return;
    bus->setServer(address);
    setSettingValue(networkKey, address);
}

void MainWindow::showTerminal()
{
    if (!terminal)
        terminal = new QMixTermDlg;
    terminal->show();
    terminal->raise();
    terminal->activateWindow();
}

} // namespace testutil
