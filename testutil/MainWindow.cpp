/*
 * Main window of a tool document: actions, menus, toolbar, status icons and a table over one
 * ToolDataModel, with the recent files, geometry and layout read from settings at construction and
 * written back on close. The constructor builds its parts in a fixed order, since menus take the
 * actions, the recent list takes the menu, and the table takes the delete and export actions. A
 * single-shot timer and the Start toggle both lead to pollTool. runEventLoop wraps the application
 * loop so a quit requested by quitWithoutQuestion closes the window only after every wait has
 * returned.
 */
#include "testutil/MainWindow.h"

#include "base/LeavingWindows.h"
#include "base/MessageBoxes.h"
#include "base/MyRecentFileList.h"
#include "base/Settings.h"
#include "base/WindowGeometry.h"
#include "comm/QMixContext.h"
#include "comm/QMixTermDlg.h"
#include "testutil/ToolDataModel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

namespace testutil {

namespace {

// Keys read in the constructor and written again in closeEvent.
constexpr QByteArrayView recentKey = "recent";
constexpr QByteArrayView geometryKey = "gui/main/geometry";
constexpr QByteArrayView layoutKey = "gui/main/layout";
// How long, in milliseconds, a parser error stays in the status bar.
constexpr int parserErrorMs = 2000;
constexpr int headerSectionWidth = 60;

QAction* makeAction(QObject* parent, const char* objectName, const QString& text, const char* icon = nullptr,
                    const QKeySequence& shortcut = {})
{
    auto* action = new QAction(text, parent);
    // The object name lets the action be found by name; without an icon none is set, and an empty
    // shortcut leaves none.
    action->setObjectName(QLatin1StringView(objectName));
    if (icon)
        action->setIcon(QIcon(QLatin1StringView(icon)));
    action->setShortcut(shortcut);
    return action;
}

QLabel* iconLabel(const char* icon, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(QIcon(QLatin1StringView(icon)).pixmap(16, 16));
    return label;
}

} // namespace

MainWindow::MainWindow(const QString& file, QWidget* parent)
    : QMainWindow(parent)
    , document(new ToolDataModel(this))
    , pollTimer(new QTimer(this))
{
    pollTimer->setObjectName(QStringLiteral("pollTimer"));
    // Single shot: each start fires one timeout into pollTool.
    pollTimer->setSingleShot(true);
    resize(800, 600);
    createActions();
    createMenus();
    connect(document, &ToolDataModel::parserError, this, &MainWindow::showParserError);
    connect(document, &ToolDataModel::changed, this, &MainWindow::updateTitle);

    // The recent list needs recentMenu, which createMenus has made by now.
    recentFiles = new MyRecentFileList(settingValue(recentKey).toStringList(), this);
    recentFiles->setMenu(recentMenu);
    connect(recentFiles, &MyRecentFileList::selected, this, &MainWindow::openFile);
    // Runs after createMenus, as the saved layout can only be applied to a toolbar that already
    // exists.
    restoreSettings();

    createStatusBar();
    connectBus();
    connect(pollTimer, &QTimer::timeout, this, &MainWindow::pollTool);
    createTable();
    buildPresetsMenu();
    // Sets the first title, unmodified.
    updateTitle(false);

    if (!file.isEmpty()) {
        QString error;
        // The absolute path keeps the file name independent of the current directory.
        const QString path = QFileInfo(file).absoluteFilePath();
        if (!document->load(path, &error))
            statusBar()->showMessage(tr("Cannot open '%1': %2").arg(path, error));
    }
}

// The terminal is a window of its own: it must not outlive the bus it talks through.
MainWindow::~MainWindow()
{
    // The hub reports the bus down as it closes: by then this window is no longer one.
    hub->disconnect(this);
    delete terminal;
}

void MainWindow::createActions()
{
    actionConnection = makeAction(this, "actionConnection", tr("&Connection..."), ":/icons/world_link.png");
    actionFileNew = makeAction(this, "actionFileNew", tr("&New..."), ":/icons/file-new.png", QKeySequence(tr("Ctrl+N")));
    actionFileOpen = makeAction(this, "actionFileOpen", tr("&Open..."), ":/icons/file-open.png", QKeySequence(tr("Ctrl+O")));
    actionFileSave = makeAction(this, "actionFileSave", tr("&Save"), ":/icons/file-save.png", QKeySequence(tr("Ctrl+S")));
    actionFileSaveAs = makeAction(this, "actionFileSaveAs", tr("Save &As..."), ":/icons/file-save-as.png");
    actionFileProps = makeAction(this, "actionFileProps", tr("&Properties..."), ":/icons/file-setup.png");
    actionStart = makeAction(this, "actionStart", tr("&Start"), ":/icons/play.png");
    // Checkable, and toggled in both directions calls pollTool.
    actionStart->setCheckable(true);
    actionExportCSV = makeAction(this, "actionExportCSV", tr("Export to &CSV-File..."), ":/icons/csv-export.png");
    actionExportXLS = makeAction(this, "actionExportXLS", tr("Export to &Excel"), ":/icons/xls-export.png");
    actionTerminal = makeAction(this, "actionTerminal", tr("&Terminal..."));
    // The platform's standard delete key.
    actionDelete = makeAction(this, "actionDelete", tr("&Delete"), ":/icons/tbl-record-del.png", QKeySequence::Delete);
    actionExportAverages = makeAction(this, "actionExportAverages", tr("Export averaged values to CSV-file..."));

    connect(actionConnection, &QAction::triggered, this, &MainWindow::editConnection);
    connect(actionFileNew, &QAction::triggered, this, &MainWindow::newFile);
    connect(actionFileOpen, &QAction::triggered, this, &MainWindow::openFileDialog);
    connect(actionFileSave, &QAction::triggered, this, &MainWindow::saveFile);
    connect(actionFileSaveAs, &QAction::triggered, this, &MainWindow::saveFileAs);
    connect(actionFileProps, &QAction::triggered, this, &MainWindow::editProperties);
    connect(actionStart, &QAction::toggled, this, &MainWindow::pollTool);
    connect(actionExportCSV, &QAction::triggered, this, &MainWindow::exportText);
    connect(actionExportXLS, &QAction::triggered, this, &MainWindow::exportExcel);
    connect(actionTerminal, &QAction::triggered, this, &MainWindow::showTerminal);
    connect(actionDelete, &QAction::triggered, this, &MainWindow::deleteSelectedRows);
    connect(actionExportAverages, &QAction::triggered, this, &MainWindow::exportAverages);
}

void MainWindow::createMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(actionFileNew);
    file->addAction(actionFileOpen);
    recentMenu = file->addMenu(tr("&Recent Files"));
    file->addAction(actionFileSave);
    file->addAction(actionFileSaveAs);
    file->addSeparator();
    file->addAction(actionFileProps);
    file->addSeparator();
    // Left empty here; buildPresetsMenu fills it at the end of construction.
    presetsMenu = file->addMenu(QIcon(QStringLiteral(":/icons/file-presets.png")), tr("&Presets"));

    QMenu* data = menuBar()->addMenu(tr("&Data"));
    data->addAction(actionStart);
    data->addSeparator();
    data->addAction(actionExportCSV);
    data->addAction(actionExportXLS);

    QMenu* settings = menuBar()->addMenu(tr("&Settings"));
    settings->addAction(actionConnection);
    settings->addSeparator();
    settings->addAction(actionTerminal);

    QToolBar* tools = addToolBar(tr("Tools"));
    // saveState and restoreState match toolbars by object name, so this name ties the saved layout
    // to the bar.
    tools->setObjectName(QStringLiteral("mainToolBar"));
    tools->addAction(actionFileOpen);
    tools->addAction(actionFileSave);
    tools->addAction(actionFileProps);
    tools->addSeparator();
    tools->addAction(actionStart);
    tools->addAction(actionExportCSV);
    tools->addAction(actionExportXLS);
}

void MainWindow::createTable()
{
    tableView = new QTableView(this);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setModel(document);
    tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableView->horizontalHeader()->setDefaultSectionSize(headerSectionWidth);
    tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    tableView->horizontalHeader()->setStretchLastSection(true);
    // The view shows its own actions, Delete and the averages export, as its context menu.
    tableView->setContextMenuPolicy(Qt::ActionsContextMenu);
    tableView->addAction(actionDelete);
    tableView->addAction(actionExportAverages);
    setCentralWidget(tableView);
}

void MainWindow::createStatusBar()
{
    linkLabel = iconLabel(":/icons/world_link.png", this);
    linkLabel->setObjectName(QStringLiteral("linkLabel"));
    toolLabel = iconLabel(":/icons/tool_not_connected.png", this);
    toolLabel->setObjectName(QStringLiteral("toolLabel"));
    statusBar()->addPermanentWidget(linkLabel);
    statusBar()->addPermanentWidget(toolLabel);
}

void MainWindow::restoreSettings()
{
    // An empty or invalid saved value leaves restoreState without effect.
    restoreWithinScreen(this, settingValue(geometryKey).toByteArray());
    restoreState(settingValue(layoutKey).toByteArray());
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The terminal is deleted before the settings are written.
    delete terminal;
    setSettingValue(recentKey, recentFiles->files());
    setSettingValue(geometryKey, saveGeometry());
    setSettingValue(layoutKey, saveState());
    // The close itself is always accepted here.
    event->accept();
}

void MainWindow::quitWithoutQuestion()
{
    // Read by runEventLoop once the application loop has returned.
    quittingWithoutQuestion = true;
    endAllWaits();
}

// Closed from inside a wait, the window would delete its terminal under the
// terminal's own dialog: it closes once every wait has returned.
int MainWindow::runEventLoop()
{
    const int code = QApplication::exec();
    if (quittingWithoutQuestion) {
        const WithoutQuestions nobodyAsked;
        // A WithoutQuestions object is held for the whole close() call.
        close();
    }
    return code;
}

void MainWindow::updateTitle(bool modified)
{
    setWindowTitle(QStringLiteral("%1 v%2 -[%3]%4")
                       .arg(QApplication::applicationName(), QApplication::applicationVersion(),
                            document->fileName(), modified ? QStringLiteral("*") : QString()));
}

void MainWindow::showParserError(const QString& text)
{
    statusBar()->showMessage(text, parserErrorMs);
}

void MainWindow::warn(const QString& title, const QString& text)
{
    // The warning box uses this window as its parent.
    showWarning(this, title, text);
}

} // namespace testutil
