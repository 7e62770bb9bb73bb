#pragma once

#include "comm/QMixMessage.h"

#include <QByteArray>
#include <QMainWindow>
#include <QPointer>

class QAction;
class QLabel;
class QMenu;
class QMixConnection;
class QMixTermDlg;
class QTableView;
class QTimer;
class MyRecentFileList;
class UvrEthConnection;

namespace testutil {

class ToolDataModel;

// The tool test utility's window: joins the message bus as a client, sends
// the test script's request to one tool every period (or only listens), hands
// the tool's answers to its polls (listening, its every message) to the result
// table and offers the script files, presets, exports and the tool terminal.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // This program's node: polls go from it, and polling takes the answers to it alone.
    static constexpr char ownId[] = "vTst01";

    // Loads `file` (a command-line argument) without adding it to the
    // recent files; empty for a new document.
    explicit MainWindow(const QString& file = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    ToolDataModel* model() const { return document; }
    QTableView* table() const { return tableView; }
    UvrEthConnection* busClient() const { return bus; }

    void pollTool();
    void onMessageReceived(const QMixMessage& message);
    void newFile();
    void openFileDialog();
    void openFile(const QString& path);
    void saveFile();
    void saveFileAs();
    void editProperties();
    void loadPreset(const QString& resourcePath);
    void editConnection();
    void showTerminal();
    void deleteSelectedRows();
    void exportText();
    void exportAverages();
    void exportExcel();
    void updateTitle(bool modified);
    void showParserError(const QString& text);
    // The tool label's icon: whether the bus server reports the tool bus up.
    void showToolBusState(bool connected);
    void showServerAnswers();

    // SIGTERM and SIGINT: every open dialog and question is answered as Cancel and
    // the loops end; runEventLoop then closes the window.
    void quitWithoutQuestion();
    // Runs the program's event loop until it ends; the window and its terminal close
    // only once every dialog's loop has returned. The program's exit status.
    int runEventLoop();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createTable();
    void createStatusBar();
    void connectBus();
    void buildPresetsMenu();
    void restoreSettings();
    void stopPolling();
    bool saveTo(const QString& path);
    QString askExportFile();
    QList<int> selectedRows() const;
    void warn(const QString& title, const QString& text);

    ToolDataModel* document;
    QTableView* tableView = nullptr;
    MyRecentFileList* recentFiles = nullptr;
    UvrEthConnection* bus = nullptr;
    QMixConnection* hub = nullptr;
    QTimer* pollTimer;
    QPointer<QMixTermDlg> terminal;
    QLabel* linkLabel = nullptr;
    QLabel* toolLabel = nullptr;
    QString averagesFile;
    QByteArray destination; // of the last poll step; filters the replies
    QString serverWarning;  // shown while no bus server answers
    bool quittingWithoutQuestion = false;

    QAction* actionConnection = nullptr;
    QAction* actionFileNew = nullptr;
    QAction* actionFileOpen = nullptr;
    QAction* actionFileSave = nullptr;
    QAction* actionFileSaveAs = nullptr;
    QAction* actionFileProps = nullptr;
    QAction* actionStart = nullptr;
    QAction* actionExportCSV = nullptr;
    QAction* actionExportXLS = nullptr;
    QAction* actionTerminal = nullptr;
    QAction* actionDelete = nullptr;
    QAction* actionExportAverages = nullptr;
    QMenu* recentMenu = nullptr;
    QMenu* presetsMenu = nullptr;
};

} // namespace testutil
