#pragma once

#include "comm/QMixContext.h"

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <string_view>

class QAction;
class QLabel;
class QMenu;
class QMixTermDlg;
class QMixTerminalModel;
class QSystemTrayIcon;
class QTableView;
class UvrTcpServer;

namespace boxserver {

class ClientTableModel;
class SerialThread;

// The programming-box server's window, at home in the system tray. It is the
// one transport of this program's message hub: what the bus clients send
// goes to the box, except the server's own items vr_binmode and vr_master,
// which it answers itself; what the box receives goes to the clients. It
// shows the link, the counters and the clients.
class MainWindow : public QDialog, public QMixDeviceHandler {
    Q_OBJECT
public:
    // Whether the desktop has a system tray to live in.
    using TrayCheck = bool (*)();

    // The tray check is for tests; by default the desktop is asked.
    explicit MainWindow(QWidget* parent = nullptr, TrayCheck trayAvailable = nullptr);
    ~MainWindow() override;

    // The hub offers every message to be sent.
    bool send(const QMixMessage& message) override;
    // Answers the server's own items; true when an answer was produced.
    bool handleServerCommand(std::string_view text);

    void setConnected(bool connected);
    void setServerPort(std::uint16_t port);
    void updateStatus();
    void updateCounters();

    // The actions: Q-Talk, Tool, Server and Exit.
    void showTerminal();
    void showToolSettings();
    void askServerPort();
    void quitApplication();

    SerialThread* serialThread() const { return thread; }
    UvrTcpServer* server() const { return tcpServer; }

protected:
    void customEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createActions();
    void createTray();
    void createLayout();
    void showServerEvent(int code, const QString& text);
    void showServerRunning();
    void showClientLimit(const QString& busiestPeer, int itsClients);

    QAction* talkAction = nullptr;
    QAction* toolAction = nullptr;
    QAction* serverAction = nullptr;
    QAction* exitAction = nullptr;
    QMenu* trayMenu = nullptr;
    QSystemTrayIcon* trayIcon = nullptr;
    QLabel* messageLabel = nullptr;
    QLabel* statusLabel = nullptr;
    QLabel* countersLabel = nullptr;
    QLabel* serverLabel = nullptr;
    QTableView* clientView = nullptr;
    ClientTableModel* clientModel = nullptr;
    SerialThread* thread = nullptr;
    UvrTcpServer* tcpServer = nullptr;
    QMixTerminalModel* terminalModel = nullptr;
    QPointer<QMixTermDlg> terminal;

    bool connected = false;
    unsigned txCount = 0;
    unsigned rxCount = 0;
    unsigned errorCount = 0;
};

} // namespace boxserver
