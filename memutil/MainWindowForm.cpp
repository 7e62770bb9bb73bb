/*
 * Builds the main window's widgets in code, the way a generated form class would. setupUi creates
 * every action first, then the central widget, then the menus and tool bar that place those
 * actions, then the status bar, and last calls retranslateUi to give them all their texts. The
 * order matters: buildMenus and retranslateUi dereference action and widget pointers that only the
 * earlier steps fill in. retranslateUi only sets texts, so calling it again refreshes them without
 * rebuilding anything. Every action and widget is parented to the window or one of its
 * descendants, so Qt deletes them with the window.
 */
#include "memutil/MainWindowForm.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace memutil {

namespace {

// Looks the image up by name in the current icon theme; QIcon::fromTheme gives a null icon when
// the theme has none, so such an action just shows no image.
QIcon themeIcon(const char* name)
{
    return QIcon::fromTheme(QLatin1String(name));
}

// The all-files actions show the theme's larger image.
QIcon largeThemeIcon(const char* name)
{
    // Fixes the 32 by 32 rendering as the icon's only pixmap, so a menu that wants a smaller size
    // shrinks that image rather than taking the theme's small one.
    return QIcon(themeIcon(name).pixmap(32, 32));
}

} // namespace

// The window is the action's parent and deletes it. The object name lets code find the action with
// findChild. The caller sets the icon, shortcut and check state; the texts come later from
// retranslateUi.
QAction* MainWindowForm::makeAction(QMainWindow* window, const char* name)
{
    auto* action = new QAction(window);
    action->setObjectName(QLatin1String(name));
    return action;
}

void MainWindowForm::setupUi(QMainWindow* window)
{
    window->setObjectName(QStringLiteral("MainWindow"));
    window->resize(825, 458);

    // All of these must exist before buildMenus and retranslateUi run, because both use every one
    // of these pointers.
    actionOpenProject = makeAction(window, "actionOpenProject");
    actionOpenProject->setIcon(themeIcon("document-open"));
    // Qt::CTRL is the Command key on macOS, so these shortcuts follow each platform's usual open
    // and save keys.
    actionOpenProject->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    actionSaveProject = makeAction(window, "actionSaveProject");
    actionSaveProject->setIcon(themeIcon("document-save"));
    actionSaveProject->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    actionCopy = makeAction(window, "actionCopy");
    actionCopy->setIcon(themeIcon("go-down"));
    actionCopyAll = makeAction(window, "actionCopyAll");
    // Each all-files action reuses its single-file twin's theme image at the larger size, so the
    // two entries of a pair look related but distinct.
    actionCopyAll->setIcon(largeThemeIcon("go-down"));
    actionOpen = makeAction(window, "actionOpen");
    actionOpen->setIcon(themeIcon("play-green"));
    actionOpenAll = makeAction(window, "actionOpenAll");
    actionOpenAll->setIcon(largeThemeIcon("play-green"));
    actionErase = makeAction(window, "actionErase");
    actionErase->setIcon(themeIcon("edit-clear"));
    actionEraseAll = makeAction(window, "actionEraseAll");
    actionEraseAll->setIcon(largeThemeIcon("edit-clear"));
    actionCloseDelete = makeAction(window, "actionCloseDelete");
    actionCloseDelete->setIcon(themeIcon("process-stop"));
    actionCloseAll = makeAction(window, "actionCloseAll");
    actionCloseAll->setIcon(largeThemeIcon("process-stop"));
    actionShowMemoryViewer = makeAction(window, "actionShowMemoryViewer");
    actionExportAll = makeAction(window, "actionExportAll");
    actionQuit = makeAction(window, "actionQuit");
    // Unlike the other icons, this one comes from the application's resources rather than the
    // theme, so it shows even where the theme lacks such an image.
    actionQuit->setIcon(QIcon(QStringLiteral(":/icons/application-exit.png")));
    actionConnectionSetup = makeAction(window, "actionConnectionSetup");
    actionAcqureOnStartup = makeAction(window, "actionAcqureOnStartup");
    // Checkable, so each trigger flips its state instead of running a command once.
    actionAcqureOnStartup->setCheckable(true);
    actionAcqureAllDataStatus = makeAction(window, "actionAcqureAllDataStatus");
    actionAcqureAllDataStatus->setIcon(themeIcon("view-refresh"));
    actionFormatToolMemory = makeAction(window, "actionFormatToolMemory");
    actionSyncTime = makeAction(window, "actionSyncTime");
    actionAbout = makeAction(window, "actionAbout");
    actionCopyMissed = makeAction(window, "actionCopyMissed");

    // Widgets before menus, and retranslateUi last, because it writes into the labels, button and
    // menus that these two calls create.
    buildCentralWidget(window);
    buildMenus(window);
    // Qt shows each action's status tip here while the pointer rests on its menu entry.
    statusBar = new QStatusBar(window);
    statusBar->setObjectName(QStringLiteral("statusBar"));
    window->setStatusBar(statusBar);
    retranslateUi(window);
}

// Top row: the tool serial and tool time fields with the sync button. The file table below it
// takes the spare height, since the row's widgets do not grow vertically.
void MainWindowForm::buildCentralWidget(QMainWindow* window)
{
    auto* central = new QWidget(window);
    central->setObjectName(QStringLiteral("centralWidget"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(11, 11, 11, 11);

    auto* toolRow = new QHBoxLayout;
    labelToolSerial = new QLabel(central);
    eToolSerial = new QLineEdit(central);
    eToolSerial->setObjectName(QStringLiteral("eToolSerial"));
    // Read-only: the user can select and copy the text but cannot edit it.
    eToolSerial->setReadOnly(true);
    // With the buddy set, the label's & mnemonic from retranslateUi (Alt+S for "Tool &Serial",
    // Alt+T for "&Time") moves focus to the field.
    labelToolSerial->setBuddy(eToolSerial);
    labelToolTime = new QLabel(central);
    eToolTime = new QLineEdit(central);
    eToolTime->setObjectName(QStringLiteral("eToolTime"));
    eToolTime->setReadOnly(true);
    labelToolTime->setBuddy(eToolTime);
    btnSyncTime = new QToolButton(central);
    btnSyncTime->setObjectName(QStringLiteral("btnSyncTime"));
    toolRow->addWidget(labelToolSerial);
    toolRow->addWidget(eToolSerial);
    toolRow->addWidget(labelToolTime);
    toolRow->addWidget(eToolTime);
    toolRow->addWidget(btnSyncTime);
    // The trailing stretch keeps the row packed at the left when the window widens.
    toolRow->addStretch();
    layout->addLayout(toolRow);

    fileListView = new QTableView(central);
    fileListView->setObjectName(QStringLiteral("fileListView"));
    layout->addWidget(fileListView);
    // setCentralWidget gives ownership of the central widget to the window.
    window->setCentralWidget(central);
}

// Creates the four top-level menus and three submenus, then fills them with the actions from
// setupUi. The recent-projects, recorder and language submenus stay empty here, for the window to
// fill.
void MainWindowForm::buildMenus(QMainWindow* window)
{
    menuBar = new QMenuBar(window);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    // Each menu is parented to the widget it hangs from, so deleting the bar or a parent menu
    // deletes its submenus too.
    const auto menu = [](QWidget* parent, const char* name) {
        auto* m = new QMenu(parent);
        m->setObjectName(QLatin1String(name));
        return m;
    };
    menu_File = menu(menuBar, "menu_File");
    menu_Command = menu(menuBar, "menu_Command");
    menu_Settings = menu(menuBar, "menu_Settings");
    menu_Help = menu(menuBar, "menu_Help");
    menuRecentFiles = menu(menu_File, "menuRecentFiles");
    menuRecorder = menu(menu_Settings, "menuRecorder");
    menuLanguage = menu(menu_Settings, "menuLanguage");
    window->setMenuBar(menuBar);

    // The order of these menu actions fixes the bar's order (File, Command, Settings, Help),
    // whatever order the menus were created in.
    menuBar->addActions({menu_File->menuAction(), menu_Command->menuAction(), menu_Settings->menuAction(),
                         menu_Help->menuAction()});
    // The File menu puts each single-file action next to its all-files twin, with a separator
    // between pairs.
    menu_File->addActions({actionOpenProject, actionSaveProject});
    menu_File->addSeparator();
    menu_File->addAction(menuRecentFiles->menuAction());
    menu_File->addSeparator();
    menu_File->addActions({actionCopy, actionCopyAll});
    menu_File->addSeparator();
    menu_File->addActions({actionOpen, actionOpenAll});
    menu_File->addSeparator();
    menu_File->addActions({actionErase, actionEraseAll});
    menu_File->addSeparator();
    menu_File->addActions({actionCloseDelete, actionCloseAll});
    menu_File->addSeparator();
    menu_File->addActions({actionShowMemoryViewer, actionExportAll});
    menu_File->addSeparator();
    menu_File->addAction(actionQuit);
    menu_Settings->addActions({actionConnectionSetup, menuRecorder->menuAction()});
    menu_Settings->addSeparator();
    menu_Settings->addAction(menuLanguage->menuAction());
    menu_Settings->addSeparator();
    menu_Settings->addAction(actionAcqureOnStartup);
    menu_Command->addActions({actionAcqureAllDataStatus, actionFormatToolMemory});
    menu_Command->addSeparator();
    menu_Command->addAction(actionSyncTime);
    menu_Help->addAction(actionAbout);

    // The tool bar holds only the single-file actions, which act on the selected rows; the
    // all-files actions appear only in the File menu.
    mainToolBar = new QToolBar(window);
    mainToolBar->setObjectName(QStringLiteral("mainToolBar"));
    window->addToolBar(Qt::TopToolBarArea, mainToolBar);
    mainToolBar->addActions({actionCopy, actionOpen, actionErase, actionCloseDelete});
}

// Only texts change here; object names, icons and shortcuts stay as setupUi made them. tr resolves
// in the MainWindow context declared in the header.
void MainWindowForm::retranslateUi(QMainWindow*)
{
    // The & marks the mnemonic letter, and the trailing ellipsis shows that a dialog follows.
    actionOpenProject->setText(tr("Open &project..."));
    actionOpenProject->setStatusTip(tr("Open project"));
    actionSaveProject->setText(tr("&Save project..."));
    actionSaveProject->setStatusTip(tr("Save project"));
    actionCopy->setText(tr("&Copy"));
    actionCopy->setStatusTip(tr("Copy selected files to project"));
    actionCopyAll->setText(tr("Copy All Files"));
    actionCopyAll->setStatusTip(tr("Copy all opened files"));
    actionOpen->setText(tr("&Open"));
    actionOpen->setStatusTip(tr("Open selected file"));
    actionOpenAll->setText(tr("Open All Files"));
    actionOpenAll->setStatusTip(tr("Open all closed files"));
    actionErase->setText(tr("&Erase"));
    actionErase->setStatusTip(tr("Erase selected files"));
    actionEraseAll->setText(tr("Erase All Files"));
    actionEraseAll->setStatusTip(tr("Erase all opened files"));
    actionCloseDelete->setText(tr("Close/&Delete"));
    actionCloseDelete->setStatusTip(tr("Close and delete selected files"));
    actionCloseAll->setText(tr("Close/Delete All Files"));
    actionCloseAll->setStatusTip(tr("Close and delete all opened files"));
    actionShowMemoryViewer->setText(tr("Show Memory Viewer"));
    actionExportAll->setText(tr("&Export All Files..."));
    actionQuit->setText(tr("&Quit"));
    actionQuit->setStatusTip(tr("Quit from application"));
    actionConnectionSetup->setText(tr("&Connection..."));
    actionAcqureOnStartup->setText(tr("&Acquire on startup"));
    actionAcqureOnStartup->setToolTip(tr("Acquire all data status on startup"));
    actionAcqureAllDataStatus->setText(tr("&Acquire All Data Status"));
    actionFormatToolMemory->setText(tr("&Format Tool Memory"));
    actionSyncTime->setText(tr("&Sync Tool Time"));
    // The icon text and the button text are literal "..." outside tr, so they are the same in
    // every language.
    actionSyncTime->setIconText(QStringLiteral("..."));
    actionAbout->setText(tr("&About..."));
    actionCopyMissed->setText(tr("Copy Only &Missed Blocks"));

    labelToolSerial->setText(tr("Tool &Serial"));
    labelToolTime->setText(tr("&Time"));
    btnSyncTime->setText(QStringLiteral("..."));
    menu_File->setTitle(tr("&File"));
    menu_Command->setTitle(tr("&Command"));
    menu_Settings->setTitle(tr("&Settings"));
    menu_Help->setTitle(tr("&Help"));
    menuRecentFiles->setTitle(tr("&Recent Projects"));
    menuRecorder->setTitle(tr("&Recorder"));
    menuLanguage->setTitle(tr("&Language"));
}

} // namespace memutil
