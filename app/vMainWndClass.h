/*
 * Holds the pointers to a main window's actions, central views, menus and tool bars, so that
 * window code reaches them as ui->name. setupUi builds them into the given window through the
 * private helpers for actions, the central widget, menus and tool bars; retranslateUi sets their
 * texts again in the current language. None of the pointers has an initializer, so none may be
 * used before setupUi has run. actions() lists every action for code that must handle them all
 * together.
 */
#pragma once

#include <QCoreApplication>
#include <QList>

class QAction;
class QMainWindow;
class QMenu;
class QSplitter;
class QToolBar;
class QVBoxLayout;
class QWidget;
class CompassView;
class PressureView;
class SessionView;
class WaveformView;

// The main window's form: actions, menus, tool bars and the central views.
class vMainWndClass {
    // Gives this class a tr() under the context "vMainWndClass", although it is not a QObject, so
    // that setupUi and retranslateUi can translate texts.
    Q_DECLARE_TR_FUNCTIONS(vMainWndClass)

public:
    QAction* actionSerialConfig;
    QAction* actionSerialToggle;
    QAction* actionFileExit;
    QAction* actionFileNew;
    QAction* actionFileOpen;
    QAction* actionToolTestComm;
    QAction* actionMwdSurveys;
    QAction* actionAbout;
    QAction* actionToolDiag;
    QAction* actionEditMode;
    QAction* actionPsbSample;
    QAction* actionPsbTest;
    QAction* actionLwdSurveys;
    QAction* actionConfigRDP;
    QAction* actionMakeBackup;
    QAction* actionDepthControl;
    QAction* actionSqlConsole;
    QAction* actionEditBitrun;
    QAction* actionEditWell;
    QAction* actionEditDecoder;
    QAction* actionWellReport;
    QAction* actionLwdBHC;
    QAction* actionQBusTerminal;
    QAction* actionDpDiag;
    QAction* actionSetupFilters;
    QAction* actionCalcDAO;
    QAction* actionBIU04;
    QAction* actionDecoderLog;
    QAction* actionCompareSurveys;
    QAction* actionWITS;
    QAction* actionResToolTest;
    QAction* actionQBus;
    QAction* actionDownlink;
    QAction* actionToolGenericVarsTest;
    QAction* actionShowSupportedTools;

    QWidget* centralWidget;
    QVBoxLayout* verticalLayout;
    QSplitter* verSplitter;
    QSplitter* horSplitter;
    PressureView* pressureView;
    CompassView* compassView;
    WaveformView* waveformView;
    SessionView* sessionView;

    QMenu* menuFile;
    QMenu* menuRecentFiles;
    QMenu* menuConnection;
    QMenu* menuSettings;
    QMenu* menuGVmode;
    QMenu* menuLanguage;
    QMenu* menuStyles;
    QMenu* menuDirectional;
    QMenu* menuGamma;
    QMenu* menuTest;
    QMenu* menuAdvanced;
    QMenu* menuHelp;
    QToolBar* tbComm;
    QToolBar* tbSettings;
    QToolBar* tbSample;

    void setupUi(QMainWindow* window);
    void retranslateUi(QMainWindow* window);

    // Every action above, in declaration order.
    const QList<QAction*>& actions() const { return m_actions; }

private:
    // The icon may be left out, as its default is nullptr.
    QAction* makeAction(QMainWindow* window, const char* name, const char* icon = nullptr);
    void buildCentralWidget(QMainWindow* window);
    void buildMenus(QMainWindow* window);
    void buildToolBars(QMainWindow* window);

    // Filled while the actions are made; it backs actions().
    QList<QAction*> m_actions;
};
