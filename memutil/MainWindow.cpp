/*
 * Main window of the memory utility. It shows the DownholeMemory model in a table and keeps
 * settings for language, recorder type, server address, geometry and recent files. Menu actions
 * become tasks started on the ToolConnection. On every selection or connection state change,
 * updateActions decides which file actions are enabled and stores on each the names of the files
 * it would act on; startTask reads them back. Closing asks through maybeSave, unless a close
 * without questions is under way. In that case modified work goes to a recovery file, and the exit
 * code reports a failed write.
 */
#include "memutil/MainWindow.h"

#include "base/LeavingWindows.h"
#include "base/MessageBoxes.h"
#include "base/ModalWaits.h"
#include "base/MyRecentFileList.h"
#include "base/QtTranslation.h"
#include "base/Settings.h"
#include "base/Theme.h"
#include "base/InputDialogs.h"
#include "base/WindowGeometry.h"
#include "comm/QMixContext.h"
#include "comm/QMixWriteGuard.h"
#include "comm/UvrEthConnection.h"
#include "memutil/AbstractTaskHander.h"
#include "memutil/CustomDelegate.h"
#include "memutil/DownholeMemory.h"
#include "memutil/MainWindowForm.h"
#include "memutil/ProjectFiles.h"
#include "memutil/ToolConnection.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QTranslator>

#include <fmt/format.h>

namespace memutil {

namespace {

// Spelt so in the settings files already written.
constexpr QByteArrayView startupAcquireKey = "startup_acqure";
// Setting keys: changing one loses what earlier runs stored under it.
constexpr QByteArrayView languageKey = "language";
constexpr QByteArrayView recorderTypeKey = "recorder_type";
constexpr QByteArrayView networkKey = "network";
constexpr QByteArrayView geometryKey = "gui/main";
constexpr QByteArrayView recentFilesKey = "recent_files";

// The program's own icon theme, whatever the desktop's is.
void useBuiltInIconTheme()
{
    QStringList paths = QIcon::themeSearchPaths();
    // The path is appended only when absent, so repeated calls do not grow the list; the
    // platform's own search paths are kept.
    if (!paths.contains(QStringLiteral(":/icons")))
        paths << QStringLiteral(":/icons");
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(QStringLiteral("tamrisk"));
}

// A stored type the program does not know reads as the default tool.
int storedRecorderType()
{
    bool ok = false;
    const int type = settingValue(recorderTypeKey, 0).toInt(&ok);
    // A stored value that is not a number also falls back to type 0.
    return ok && ToolInfo::isKnownType(type) ? type : 0;
}

QString confirmationTitle(int task)
{
    return task == TaskCloseDeleteFiles ? MainWindow::tr("Close and Delete Tool Files?") : MainWindow::tr("Erase Tool Files?");
}

QString confirmationText(int task)
{
    return task == TaskCloseDeleteFiles ? MainWindow::tr("Do you wish to close and delete the selected files?")
                                        : MainWindow::tr("Do you wish to erase the selected files?");
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , ui(new MainWindowForm)
    , memoryModel(std::make_shared<DownholeMemory>())
{
    registerFileAssociation();
    useBuiltInIconTheme();
    ui->setupUi(this);
    // Acquiring on start-up is on when nothing was stored.
    ui->actionAcqureOnStartup->setChecked(settingValue(startupAcquireKey, true).toBool());
    qtTranslator = new QTranslator(this);
    appTranslator = new QTranslator(this);
    buildLanguageMenu();
    ui->btnSyncTime->setDefaultAction(ui->actionSyncTime);

    // Only the first change while unmodified sets the flag and redraws the title; later changes
    // return early.
    connect(memoryModel.get(), &DownholeMemory::dataChanged, this, [this] {
        if (modified)
            return;
        modified = true;
        updateTitle();
    });
    // The model holds a guarded pointer, not the window. A call made after the window is gone
    // returns an empty string instead of touching a deleted object.
    memoryModel->setKeeper([window = QPointer<MainWindow>(this)] { return window ? window->keepForAnotherTool() : QString(); });
    connection = new ToolConnection(memoryModel, this);
    // Must come before buildRecorderMenu, which checks the entry matching the model's current
    // type.
    memoryModel->toolInfo().setRecorderType(storedRecorderType());
    connect(connection, &ToolConnection::connected, this, &MainWindow::onToolConnected);
    connect(connection, &ToolConnection::message, this, [this](const QString& text) { statusBar()->showMessage(text); });
    connect(connection, &ToolConnection::stateChanged, this, &MainWindow::updateActions);
    connect(connection, &ToolConnection::toolTime, this, &MainWindow::onToolTime);
    buildRecorderMenu();

    netLabel = new QLabel(statusBar());
    netLabel->setObjectName(QStringLiteral("networkLabel"));
    netLabel->setPixmap(QPixmap(QStringLiteral(":/icons/world_link.png")));
    statusBar()->addPermanentWidget(netLabel);
    linkLabel = new QLabel(statusBar());
    linkLabel->setObjectName(QStringLiteral("toolLinkLabel"));
    statusBar()->addPermanentWidget(linkLabel);

    bus = new UvrEthConnection(QCoreApplication::applicationName().toStdString(), this);
    connect(bus, &UvrEthConnection::logText, netLabel, &QLabel::setText);
    connect(bus, &UvrEthConnection::logError, netLabel, &QLabel::setText);
    // A stored server takes precedence; the bus's own server is the default when none is stored.
    bus->setServer(settingValue(networkKey, bus->server()).toString());

    setUpFileTable();
    connectActions();
    // updateActions reads the table's selection model, so it must follow setUpFileTable.
    updateActions();
    restoreWithinScreen(this, settingValue(geometryKey).toByteArray());
    setUpRecentFiles();
    // Reset here so that changes made while setting up do not mark the window modified.
    modified = false;
    updateTitle();
}

MainWindow::~MainWindow()
{
    bus->stop();
    delete bus;
    delete ui;
    delete connection;
    // The translators are taken out of the application before their parent window frees them.
    QCoreApplication::removeTranslator(qtTranslator);
    QCoreApplication::removeTranslator(appTranslator);
}

// The names are shown as they are, in every language, as velmora shows them.
constexpr std::pair<const char*, const char*> languageEntries[] = {{"English", "en"}, {"Russian", "ru"}};

void MainWindow::buildLanguageMenu()
{
    languages = new QActionGroup(this);
    languages->setExclusive(true);
    // English is assumed when no language was stored. A stored code not in the list leaves every
    // entry unchecked and no translation switched here.
    const QString current = settingValue(languageKey, QStringLiteral("en")).toString();
    QAction* chosen = nullptr;
    for (const auto& [name, code] : languageEntries) {
        QAction* entry = ui->menuLanguage->addAction(QLatin1String(name));
        entry->setCheckable(true);
        entry->setData(QLatin1String(code));
        languages->addAction(entry);
        if (QLatin1String(code) == current)
            chosen = entry;
    }
    connect(languages, &QActionGroup::triggered, this, &MainWindow::setLanguage);
    if (chosen)
        setLanguage(chosen);
}

void MainWindow::setLanguage(QAction* entry)
{
    entry->setChecked(true);
    const QString code = entry->data().toString();
    setSettingValue(languageKey, code);
    // If the translation cannot be switched, the entry is unchecked again, but the code stays
    // stored and the texts are still retranslated.
    if (!switchTranslation(*appTranslator, *qtTranslator, QStringLiteral("tamrisk"), code))
        entry->setChecked(false);
    retranslate();
}

// Every open window of the program receives LanguageChange; this one redoes
// its form, its title, the tool types of the Recorder menu and the table's header.
void MainWindow::retranslate()
{
    ui->retranslateUi(this);
    updateTitle();
    const std::map<int, QString> typeNames = ToolInfo::typeNames();
    for (QAction* entry : ui->menuRecorder->actions())
        entry->setText(typeNames.at(entry->data().toInt()));
    // Tells the view to fetch every horizontal header again, so the headers pick up the new
    // language.
    emit memoryModel->headerDataChanged(Qt::Horizontal, 0, memoryModel->columnCount() - 1);
}

void MainWindow::buildRecorderMenu()
{
    auto* types = new QActionGroup(this);
    types->setExclusive(true);
    for (const auto& [type, name] : ToolInfo::typeNames()) {
        QAction* entry = ui->menuRecorder->addAction(name);
        entry->setCheckable(true);
        entry->setData(type);
        entry->setChecked(type == memoryModel->toolInfo().type);
        types->addAction(entry);
    }
    // The choice is stored and applied to the model at once; storedRecorderType reads it back at
    // the next start.
    connect(types, &QActionGroup::triggered, this, [this](QAction* entry) {
        const int type = entry->data().toInt();
        setSettingValue(recorderTypeKey, type);
        memoryModel->toolInfo().setRecorderType(type);
    });
}

void MainWindow::setUpFileTable()
{
    QTableView* view = ui->fileListView;
    view->setModel(memoryModel.get());
    view->setItemDelegate(new CustomDelegate(view));
    view->setTextElideMode(Qt::ElideMiddle);
    view->setWordWrap(false);
    view->horizontalHeader()->setMinimumSectionSize(80);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view->horizontalHeader()->setStretchLastSection(true);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, &MainWindow::showFileMenu);
    // A view has a selection model only after setModel, so this connection must follow it.
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &MainWindow::updateActions);
}

void MainWindow::setUpRecentFiles()
{
    recent = new MyRecentFileList(settingValue(recentFilesKey).toStringList(), this);
    recent->setMenu(ui->menuRecentFiles);
    connect(recent, &MyRecentFileList::selected, this, [this](const QString& path) {
        // Unsaved changes are offered for saving first; if that is refused, the current project
        // stays open.
        if (maybeSave())
            openProject(path);
    });
}

void MainWindow::connectActions()
{
    connect(ui->actionOpenProject, &QAction::triggered, this, &MainWindow::onOpenProject);
    connect(ui->actionSaveProject, &QAction::triggered, this, &MainWindow::saveProject);
    connect(ui->actionQuit, &QAction::triggered, this, &MainWindow::quit);
    connect(ui->actionConnectionSetup, &QAction::triggered, this, &MainWindow::connectionSetup);
    connect(ui->actionAcqureOnStartup, &QAction::toggled, this,
            [](bool on) { setSettingValue(startupAcquireKey, on); });
    connect(ui->actionAcqureAllDataStatus, &QAction::triggered, this, &MainWindow::acquireAllDataStatus);
    connect(ui->actionFormatToolMemory, &QAction::triggered, this, &MainWindow::formatToolMemory);
    connect(ui->actionSyncTime, &QAction::triggered, this, &MainWindow::syncToolTime);
    connect(ui->actionAbout, &QAction::triggered, this, &MainWindow::about);
    connect(ui->actionOpenAll, &QAction::triggered, this, [this] { startTaskOnAll(TaskOpenFiles); });
    connect(ui->actionCopyAll, &QAction::triggered, this, [this] { startTaskOnAll(TaskCopyFiles); });
    connect(ui->actionCloseAll, &QAction::triggered, this, [this] { startTaskOnAll(TaskCloseDeleteFiles); });
    connect(ui->actionEraseAll, &QAction::triggered, this, [this] { startTaskOnAll(TaskEraseFiles); });
    // These five actions share startTask, which tells them apart by the data and property that
    // updateActions sets on each.
    for (QAction* action : {ui->actionCopy, ui->actionOpen, ui->actionErase, ui->actionCloseDelete, ui->actionCopyMissed})
        connect(action, &QAction::triggered, this, &MainWindow::startTask);
    connect(ui->actionShowMemoryViewer, &QAction::triggered, this,
            [this] { showMemoryView(ui->fileListView->currentIndex()); });
    connect(ui->actionExportAll, &QAction::triggered, this, &MainWindow::exportAllFiles);
    connect(ui->fileListView, &QAbstractItemView::doubleClicked, this, &MainWindow::showMemoryView);
}

std::vector<std::string> MainWindow::qualifyingNames(const QModelIndexList& rows, int task) const
{
    std::vector<std::string> names;
    // Rows without an item, and files no longer on the tool, are skipped.
    for (const QModelIndex& row : rows)
        if (const DownholeMemory::Item* item = memoryModel->itemAt(row);
            item && item->onTool && fileQualifiesForTask(item->state(), task))
            names.push_back(item->name);
    return names;
}

QModelIndexList MainWindow::allRows() const
{
    QModelIndexList rows;
    for (int row = 0; row < memoryModel->rowCount(); ++row)
        rows << memoryModel->index(row, 0);
    return rows;
}

void MainWindow::updateActions()
{
    ui->eToolSerial->setText(memoryModel->toolInfo().tool_serial);
    const bool idle = connection->isIdle();
    // Everything that would start its own exchange with the tool is disabled while the connection
    // is busy.
    for (QAction* action : {ui->actionSyncTime, ui->actionAcqureAllDataStatus, ui->actionFormatToolMemory,
                            ui->actionOpenProject, ui->menuRecentFiles->menuAction()})
        action->setEnabled(idle);
    ui->eToolTime->setEnabled(idle);
    const QModelIndexList selected = ui->fileListView->selectionModel()->selectedRows();
    const std::pair<QAction*, int> fileActions[] = {{ui->actionOpen, TaskOpenFiles},
                                                    {ui->actionCopy, TaskCopyFiles},
                                                    {ui->actionCopyMissed, TaskCopyMissedBlocks},
                                                    {ui->actionCloseDelete, TaskCloseDeleteFiles},
                                                    {ui->actionErase, TaskEraseFiles}};
    for (const auto& [action, task] : fileActions) {
        // Each action carries only the selected names that qualify for its task. If one of three
        // selected rows is on the tool and qualifies, the action carries that one name and can be
        // enabled.
        const std::vector<std::string> names = qualifyingNames(selected, task);
        QStringList data;
        for (const std::string& name : names)
            data << QString::fromLatin1(name);
        action->setData(data);
        // The property tells startTask which task the sending action stands for.
        action->setProperty("tamk_task", task);
        action->setEnabled(idle && !names.empty() && ToolConnection::runsTask(task));
    }
    const std::pair<QAction*, int> allFileActions[] = {{ui->actionOpenAll, TaskOpenFiles},
                                                       {ui->actionCopyAll, TaskCopyFiles},
                                                       {ui->actionCloseAll, TaskCloseDeleteFiles},
                                                       {ui->actionEraseAll, TaskEraseFiles}};
    // The "all" actions are enabled without looking at the rows. startTaskOnAll gathers the names
    // when triggered and does nothing if none qualify.
    for (const auto& [action, task] : allFileActions)
        action->setEnabled(idle && ToolConnection::runsTask(task));
}

// Closing or erasing files loses what is on the tool: ask first.
bool MainWindow::confirmFileTask(int task, const std::vector<std::string>& names)
{
    if (task != TaskCloseDeleteFiles && task != TaskEraseFiles)
        return true;
    QStringList list;
    for (const std::string& name : names)
        list << QString::fromLatin1(name).toHtmlEscaped();
    const QString text = confirmationText(task) + QStringLiteral("<br><i>") + list.join(u',') + QStringLiteral("</i>")
        + notKeptLine(names, true);
    auto* box = new QMessageBox(QMessageBox::Question, confirmationTitle(task), text,
                                QMessageBox::Yes | QMessageBox::No, this);
    box->setTextFormat(Qt::RichText);
    // Any answer other than Yes, including dismissing the box, cancels the task.
    return runMessageBox(box) == QMessageBox::Yes;
}

void MainWindow::startTask()
{
    // Only the file actions are connected here; any other sender is ignored.
    const auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    std::vector<std::string> names;
    for (const QString& name : action->data().toStringList())
        names.push_back(name.toLatin1().toStdString());
    const int task = action->property("tamk_task").toInt();
    // The range check refuses a missing property or one holding another task, relying on the file
    // tasks being numbered from TaskOpenFiles to TaskEraseFiles.
    if (names.empty() || task < TaskOpenFiles || task > TaskEraseFiles)
        return;
    if (confirmFileTask(task, names))
        connection->startTask(task, names);
}

void MainWindow::startTaskOnAll(int task)
{
    const std::vector<std::string> names = qualifyingNames(allRows(), task);
    if (!names.empty() && confirmFileTask(task, names))
        connection->startTask(task, names);
}

void MainWindow::acquireAllDataStatus()
{
    connection->startTask(TaskInformation, {});
}

void MainWindow::formatToolMemory()
{
    // Formatting needs the bus up; without it the user is told which server endpoint was used.
    if (!qmixInstance()->isConnected()) {
        showWarning(this, tr("Format Tool Memory"),
                    tr("There is no connection to the tool: no bus server with the tool bus up answers "
                       "at %1. Start zuberan or velmora there, or choose another server.")
                        .arg(bus->serverEndpoint()));
        return;
    }
    std::vector<std::string> names;
    // Walks the rows until itemAt returns null and gathers every file still on the tool, so the
    // question can mention them.
    for (int row = 0; const DownholeMemory::Item* item = memoryModel->itemAt(row); ++row)
        if (item->onTool)
            names.push_back(item->name);
    if (askQuestion(this, tr("Format Tool Memory"),
                     tr("Are you sure you wish to format the tool's memory?") + notKeptLine(names, false),
                     QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The command carries the number from qmixWriteGuardNumber, padded to two digits.
    connection->startTask(TaskSendTexts, {fmt::format("CCod {:02};DmIE!", qmixWriteGuardNumber())});
    // The list is read again after the format, so that it shows what the tool now holds.
    statusBar()->showMessage(tr("Format sent to the tool; reading its file list again..."));
    connection->startTask(TaskInformation, {});
}

void MainWindow::syncToolTime()
{
    if (!qmixIsConnected()) {
        statusBar()->showMessage(tr("No tool is connected: the tool's clock was not set."));
        return;
    }
    // The time is sent as twelve digits, two each from year to second.
    const QString stamp = clock->now().toString(QStringLiteral("yyMMddHHmmss"));
    connection->startTask(TaskSendTexts, {fmt::format("ccod:{:02};Time={}", qmixWriteGuardNumber(), stamp.toStdString())});
}

void MainWindow::connectionSetup()
{
    bool accepted = false;
    const QString address = askText(this, tr("Connection to server"), tr("Address"), bus->server(), &accepted);
    // Cancelling, or leaving the field empty, keeps the current server.
    if (!accepted || address.isEmpty())
        return;
    bus->setServer(address);
    // The address is stored only after the bus has taken it.
    setSettingValue(networkKey, address);
}

void MainWindow::about()
{
    QMessageBox::about(this, tr("About"),
                       QStringLiteral("<h3>%1 %2</h3>%3")
                           .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion(),
                                tr("Downhole memory access utility of the Velmora suite.<br>"
                                   "Reads, copies and erases the recorded files of a tool's memory.")));
}

void MainWindow::onToolConnected(bool isConnected)
{
    linkLabel->setPixmap(QPixmap(isConnected ? QStringLiteral(":/icons/tool_connected.png")
                                             : QStringLiteral(":/icons/tool_not_connected.png")));
    // Acquisition runs by itself only when the option is on, no task is running and no project
    // path is set.
    if (isConnected && ui->actionAcqureOnStartup->isChecked() && connection->isIdle() && projectPath.isEmpty())
        connection->startTask(TaskInformation, {});
    updateActions();
}

void MainWindow::onToolTime(const QDateTime& time)
{
    ui->eToolTime->setText(time.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
}

void MainWindow::showFileMenu(const QPoint& position)
{
    auto* menu = new QMenu(ui->fileListView);
    menu->addActions({ui->actionCopy, ui->actionCopyMissed, ui->actionOpen, ui->actionCloseDelete, ui->actionErase});
    menu->addSeparator();
    if (const DownholeMemory::Item* item = memoryModel->itemAt(ui->fileListView->currentIndex())) {
        // Disabled when the status could not be decoded, since there would be no values to list.
        QAction* status = menu->addAction(tr("&Show file status information..."), this, &MainWindow::showFileStatus);
        status->setEnabled(item->statusKnown);
        menu->addAction(tr("&Export to Text File..."), this, &MainWindow::exportFile);
    }
    execMenu(menu, ui->fileListView->viewport()->mapToGlobal(position));
}

void MainWindow::showFileStatus()
{
    const DownholeMemory::Item* item = memoryModel->itemAt(ui->fileListView->currentIndex());
    if (!item)
        return;
    QString text;
    // One line per decoded status field: its name and its value.
    for (const auto& [name, value] : item->statusValues())
        text += QStringLiteral("%1: %2\n").arg(QString::fromLatin1(name)).arg(value);
    showInformation(this, QString::fromLatin1(item->name), text);
}

void MainWindow::updateTitle()
{
    // An empty projectPath leaves the brackets empty; the star marks unsaved changes.
    setWindowTitle(QStringLiteral("%1 v%2 -[%3]%4")
                       .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion(), projectPath,
                            modified ? QStringLiteral("*") : QString()));
}

void MainWindow::quit()
{
    // Other visible top-level windows are closed first, so the main window closes last.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible())
            window->close();
    close();
}

// Closed from inside a wait, the window would stay open when that wait is its own
// Close question (a close already under way takes no other), so the window goes
// once every wait has returned.
void MainWindow::closeWithoutQuestion()
{
    closingWithoutQuestion = true;
    endAllWaits();
}

int MainWindow::runEventLoop()
{
    // Ended already, while a message of the start-up was up: no loop begins.
    const int code = closingWithoutQuestion ? 0 : QApplication::exec();
    if (closingWithoutQuestion)
        leaveWithoutQuestion();
    // A non-zero code from the event loop takes precedence; otherwise exitStatusCode is returned,
    // which leaveWithoutQuestion sets on failure.
    return code != 0 ? code : exitStatusCode;
}

// Nobody is there to answer a question: the changes, as the waits that returned
// left them, go to a file of their own.
void MainWindow::leaveWithoutQuestion()
{
    // nobodyAsked lives until the method returns, so it spans both the recovery write and the
    // close.
    const WithoutQuestions nobodyAsked;
    // Only unsaved work is written. A failed write, given as an empty path, turns the exit status
    // into a failure.
    if (modified && writeRecoveryProject().isEmpty())
        exitStatusCode = EXIT_FAILURE;
    close();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A close without questions skips the save question; otherwise a refusal keeps the window
    // open.
    if (!closingWithoutQuestion && !maybeSave()) {
        event->ignore();
        return;
    }
    setSettingValue(geometryKey, saveGeometry());
    setSettingValue(recentFilesKey, recent->files());
    // Geometry and recent files are stored before the connection is told to stop and the bus
    // stops.
    connection->startTask(TaskStop, {});
    bus->stop();
    event->accept();
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ThemeChange || event->type() == QEvent::PaletteChange)
        updateDarkTheme(isDarkTheme());
    // Skipped until the language menu has been built.
    if (event->type() == QEvent::LanguageChange && languages)
        retranslate();
    QMainWindow::changeEvent(event);
}

} // namespace memutil
