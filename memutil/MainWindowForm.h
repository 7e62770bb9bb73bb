/*
 * Declares the code-built form of the main window, with every widget, menu and action as a public
 * raw pointer. setupUi fills the pointers and retranslateUi sets their texts. The form owns
 * nothing itself: the objects are parented to the window that was passed in, so the pointers are
 * valid only while that window lives, and none may be read before setupUi has run.
 */
#pragma once

#include <QCoreApplication>

class QAction;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTableView;
class QToolBar;
class QToolButton;

namespace memutil {

// The memory utility's form: the tool serial and clock row, the file table,
// the actions, menus and tool bar.
class MainWindowForm {
    // Its texts are the window's.
    Q_DECLARE_TR_FUNCTIONS(memutil::MainWindow)

public:
    QAction* actionOpenProject;
    QAction* actionSaveProject;
    QAction* actionCopy;
    QAction* actionCopyAll;
    QAction* actionOpen;
    QAction* actionOpenAll;
    QAction* actionErase;
    QAction* actionEraseAll;
    QAction* actionCloseDelete;
    QAction* actionCloseAll;
    QAction* actionShowMemoryViewer;
    QAction* actionExportAll;
    QAction* actionQuit;
    QAction* actionConnectionSetup;
    QAction* actionAcqureOnStartup;
    QAction* actionAcqureAllDataStatus;
    QAction* actionFormatToolMemory;
    QAction* actionSyncTime;
    QAction* actionAbout;
    QAction* actionCopyMissed;

    QLabel* labelToolSerial;
    QLineEdit* eToolSerial;
    QLabel* labelToolTime;
    QLineEdit* eToolTime;
    QToolButton* btnSyncTime;
    QTableView* fileListView;

    QMenuBar* menuBar;
    QMenu* menu_File;
    QMenu* menu_Command;
    QMenu* menu_Settings;
    QMenu* menu_Help;
    QMenu* menuRecentFiles;
    QMenu* menuRecorder;
    QMenu* menuLanguage;
    QToolBar* mainToolBar;
    QStatusBar* statusBar;

    // Call once, before any member is read; it builds every object and then translates it.
    void setupUi(QMainWindow* window);
    void retranslateUi(QMainWindow* window);

private:
    QAction* makeAction(QMainWindow* window, const char* name);
    void buildCentralWidget(QMainWindow* window);
    void buildMenus(QMainWindow* window);
};

} // namespace memutil
