/*
 * Builds the main window's whole interface in code, in the manner of a designer form: its actions,
 * the central splitters and views, the menus, the tool bars and the status bar. setupUi creates
 * every action first through makeAction, which names each one and records it in m_actions. It then
 * builds the central widget, the menus and the tool bars, which place those same action objects.
 * retranslateUi runs last because it sets the texts of actions, menus and tool bars, so all of
 * them must already exist. connectSlotsByName then wires the window's slots that follow the
 * on_<objectName>_<signal> pattern to the named objects built here.
 */
#include "app/vMainWndClass.h"

#include "session/CompassView.h"
#include "session/PressureView.h"
#include "session/SessionView.h"
#include "session/WaveformView.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// QIcon::fromTheme looks the name up in the desktop's icon theme; when the current theme has no
// icon of that name, the result is a null icon and the action shows text only.
QIcon themeIcon(const char* name)
{
    return QIcon::fromTheme(QLatin1String(name));
}

// The object names keep saved splitter states valid.
template <class View>
View* namedView(QWidget* parent, const char* name)
{
    // View must be a widget type that can be built from a parent pointer; the parent takes
    // ownership, so the caller never deletes the view.
    auto* view = new View(parent);
    view->setObjectName(QLatin1String(name));
    return view;
}

} // namespace

// Each action is parented to the window, which owns and deletes it. The object name is what
// connectSlotsByName matches slot names against. m_actions ends up holding every action made here,
// in creation order.
QAction* vMainWndClass::makeAction(QMainWindow* window, const char* name, const char* icon)
{
    auto* action = new QAction(window);
    action->setObjectName(QLatin1String(name));
    // A null icon path leaves the icon unset, so the caller can give a theme icon instead, as the
    // File and About actions do.
    if (icon)
        action->setIcon(QIcon(QLatin1String(icon)));
    m_actions.append(action);
    return action;
}

// The window must not be null. A name the caller already gave the window is kept; the default name
// is applied only when it is empty.
void vMainWndClass::setupUi(QMainWindow* window)
{
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("vMainWndClass"));
    window->resize(627, 378);
    window->setWindowIcon(QIcon(QStringLiteral(":/icons/velmora.png")));
    // An empty style sheet clears any sheet the window had, so it follows the application's style.
    window->setStyleSheet(QString());
    window->setToolButtonStyle(Qt::ToolButtonIconOnly);

    actionSerialConfig = makeAction(window, "actionSerialConfig", ":/icons/link-setup.png");
    actionSerialToggle = makeAction(window, "actionSerialToggle", ":/icons/link-connect.png");
    actionFileExit = makeAction(window, "actionFileExit");
    actionFileExit->setIcon(themeIcon("application-exit"));
    actionFileNew = makeAction(window, "actionFileNew");
    actionFileNew->setIcon(themeIcon("document-new"));
    actionFileNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    actionFileOpen = makeAction(window, "actionFileOpen");
    actionFileOpen->setIcon(themeIcon("document-open"));
    actionFileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    actionToolTestComm = makeAction(window, "actionToolTestComm");
    actionMwdSurveys = makeAction(window, "actionMwdSurveys", ":/icons/wellpaths.png");
    // ApplicationShortcut makes F4 work while any window of the program has focus, not only the
    // main window; F5, F2, Ctrl+Q, Ctrl+B and Ctrl+W are set up the same way.
    actionMwdSurveys->setShortcut(QKeySequence(Qt::Key_F4));
    actionMwdSurveys->setShortcutContext(Qt::ApplicationShortcut);
    actionAbout = makeAction(window, "actionAbout");
    actionAbout->setIcon(themeIcon("help-about"));
    actionToolDiag = makeAction(window, "actionToolDiag", ":/icons/scan_tools.png");
    actionEditMode = makeAction(window, "actionEditMode", ":/icons/edit-mode.ico");
    actionEditMode->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    actionEditMode->setShortcutContext(Qt::ApplicationShortcut);
    actionPsbSample = makeAction(window, "actionPsbSample", ":/icons/psb_sampling.png");
    // Checkable, so the action holds an on/off state, and the menu item and tool button that share
    // it both show that state.
    actionPsbSample->setCheckable(true);
    actionPsbTest = makeAction(window, "actionPsbTest", ":/icons/psb_pulse_test.png");
    actionPsbTest->setCheckable(true);
    actionLwdSurveys = makeAction(window, "actionLwdSurveys", ":/icons/lwd_main.png");
    actionLwdSurveys->setShortcut(QKeySequence(Qt::Key_F5));
    actionLwdSurveys->setShortcutContext(Qt::ApplicationShortcut);
    actionConfigRDP = makeAction(window, "actionConfigRDP");
    actionMakeBackup = makeAction(window, "actionMakeBackup");
    actionMakeBackup->setIcon(themeIcon("document-save-as"));
    actionDepthControl = makeAction(window, "actionDepthControl");
    actionDepthControl->setShortcut(QKeySequence(Qt::Key_F2));
    actionDepthControl->setShortcutContext(Qt::ApplicationShortcut);
    actionSqlConsole = makeAction(window, "actionSqlConsole", ":/icons/util_sql.png");
    actionEditBitrun = makeAction(window, "actionEditBitrun", ":/icons/edit-bitrun.ico");
    actionEditBitrun->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    actionEditBitrun->setShortcutContext(Qt::ApplicationShortcut);
    actionEditWell = makeAction(window, "actionEditWell", ":/icons/edit-well.ico");
    actionEditWell->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    actionEditWell->setShortcutContext(Qt::ApplicationShortcut);
    actionEditDecoder = makeAction(window, "actionEditDecoder", ":/icons/edit-system.ico");
    // No shortcut context is set for Ctrl+S, so it keeps Qt's default window context: it fires
    // only while the main window is the active window, unlike the decoder's neighbouring
    // shortcuts.
    actionEditDecoder->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    actionWellReport = makeAction(window, "actionWellReport");
    actionLwdBHC = makeAction(window, "actionLwdBHC");
    actionQBusTerminal = makeAction(window, "actionQBusTerminal", ":/icons/terminal.png");
    actionDpDiag = makeAction(window, "actionDpDiag");
    actionSetupFilters = makeAction(window, "actionSetupFilters");
    actionCalcDAO = makeAction(window, "actionCalcDAO");
    actionBIU04 = makeAction(window, "actionBIU04");
    actionDecoderLog = makeAction(window, "actionDecoderLog");
    actionCompareSurveys = makeAction(window, "actionCompareSurveys");
    actionWITS = makeAction(window, "actionWITS");
    actionResToolTest = makeAction(window, "actionResToolTest");
    actionQBus = makeAction(window, "actionQBus");
    actionDownlink = makeAction(window, "actionDownlink");
    actionToolGenericVarsTest = makeAction(window, "actionToolGenericVarsTest");
    actionShowSupportedTools = makeAction(window, "actionShowSupportedTools");

    // The order matters: menus and tool bars add actions that must already exist, and
    // retranslateUi dereferences menu and tool bar pointers, so calling it earlier would use null
    // pointers.
    buildCentralWidget(window);
    buildMenus(window);
    buildToolBars(window);
    window->setStatusBar(new QStatusBar(window));

    retranslateUi(window);
    // Runs last so that every named child exists when the slots are matched; a child created later
    // would not be connected.
    QMetaObject::connectSlotsByName(window);
}

void vMainWndClass::buildCentralWidget(QMainWindow* window)
{
    centralWidget = new QWidget(window);
    centralWidget->setObjectName(QStringLiteral("centralWidget"));
    // The layout is 6 pixels of spacing with 11-pixel margins, so the splitter fills the central
    // widget up to those margins.
    verticalLayout = new QVBoxLayout(centralWidget);
    verticalLayout->setSpacing(6);
    verticalLayout->setContentsMargins(11, 11, 11, 11);
    // The layout is a vertical splitter. Its top pane is a horizontal splitter holding pressure,
    // compass and session views from left to right, and its bottom pane is the waveform view.
    verSplitter = new QSplitter(Qt::Vertical, centralWidget);
    verSplitter->setObjectName(QStringLiteral("verSplitter"));
    horSplitter = new QSplitter(Qt::Horizontal, verSplitter);
    horSplitter->setObjectName(QStringLiteral("horSplitter"));
    pressureView = namedView<PressureView>(horSplitter, "pressureView");
    compassView = namedView<CompassView>(horSplitter, "compassView");
    // Named by hand rather than through namedView, but given the same kind of fixed object name.
    sessionView = new SessionView(horSplitter);
    sessionView->setObjectName(QStringLiteral("sessionView"));
    // addWidget on a widget that is already a child still places it in the splitter, and the call
    // order fixes the pane order.
    horSplitter->addWidget(pressureView);
    horSplitter->addWidget(compassView);
    horSplitter->addWidget(sessionView);
    verSplitter->addWidget(horSplitter);
    waveformView = namedView<WaveformView>(verSplitter, "waveformView");
    verSplitter->addWidget(waveformView);
    verticalLayout->addWidget(verSplitter);
    window->setCentralWidget(centralWidget);
}

void vMainWndClass::buildMenus(QMainWindow* window)
{
    auto* bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("menuBar"));
    // Each menu is parented to what it hangs from: top-level menus to the bar, submenus to their
    // menu, so each is deleted along with its parent.
    const auto menu = [&](QWidget* parent, const char* name) {
        auto* m = new QMenu(parent);
        m->setObjectName(QLatin1String(name));
        return m;
    };
    menuFile = menu(bar, "menuFile");
    menuRecentFiles = menu(menuFile, "menuRecentFiles");
    menuConnection = menu(bar, "menuConnection");
    menuSettings = menu(bar, "menuSettings");
    menuGVmode = menu(menuSettings, "menuGVmode");
    menuLanguage = menu(menuSettings, "menuLanguage");
    menuStyles = menu(menuSettings, "menuStyles");
    menuDirectional = menu(bar, "menuDirectional");
    menuGamma = menu(bar, "menuGamma");
    menuTest = menu(bar, "menuTest");
    menuAdvanced = menu(menuTest, "menuAdvanced");
    menuHelp = menu(bar, "menuHelp");

    // Only the seven top-level menus go into the bar. The submenus are reached through their
    // menuAction inside a parent menu: recent files under File, the generic-variables mode,
    // language and styles under Settings, and Advanced under Utilities.
    for (QMenu* m : {menuFile, menuConnection, menuSettings, menuDirectional, menuGamma, menuTest, menuHelp})
        bar->addAction(m->menuAction());
    menuFile->addActions({actionFileNew, actionFileOpen, actionMakeBackup});
    menuFile->addSeparator();
    menuFile->addAction(actionWellReport);
    menuFile->addSeparator();
    menuFile->addAction(menuRecentFiles->menuAction());
    menuFile->addSeparator();
    menuFile->addAction(actionFileExit);
    menuConnection->addActions({actionSerialToggle, actionSerialConfig, actionWITS, actionQBus});
    menuConnection->addSeparator();
    menuConnection->addActions({actionPsbSample, actionPsbTest});
    menuSettings->addAction(menuGVmode->menuAction());
    menuSettings->addSeparator();
    menuSettings->addActions({actionEditWell, actionEditBitrun, actionEditDecoder});
    menuSettings->addSeparator();
    menuSettings->addActions({actionSetupFilters, actionDepthControl, actionConfigRDP});
    menuSettings->addSeparator();
    menuSettings->addActions({menuLanguage->menuAction(), menuStyles->menuAction()});
    menuDirectional->addAction(actionMwdSurveys);
    menuDirectional->addSeparator();
    menuDirectional->addAction(actionCompareSurveys);
    menuDirectional->addSeparator();
    menuDirectional->addAction(actionEditMode);
    menuDirectional->addSeparator();
    menuDirectional->addAction(actionDpDiag);
    menuGamma->addAction(actionLwdSurveys);
    menuGamma->addSeparator();
    menuGamma->addAction(actionLwdBHC);
    menuGamma->addSeparator();
    menuGamma->addAction(actionResToolTest);
    menuTest->addActions({actionToolDiag, actionQBusTerminal, actionDecoderLog, actionDownlink, actionToolGenericVarsTest});
    menuTest->addSeparator();
    menuTest->addAction(menuAdvanced->menuAction());
    menuAdvanced->addActions({actionToolTestComm, actionSqlConsole, actionBIU04});
    menuHelp->addActions({actionCalcDAO, actionShowSupportedTools});
    menuHelp->addSeparator();
    menuHelp->addAction(actionAbout);
    window->setMenuBar(bar);
}

void vMainWndClass::buildToolBars(QMainWindow* window)
{
    // Icons are square, iconSize by iconSize. Every bar is added to the top area in call order, so
    // they line up as connection, settings, sampling.
    const auto toolBar = [&](const char* name, int iconSize, std::initializer_list<QAction*> actions) {
        auto* bar = new QToolBar(window);
        bar->setObjectName(QLatin1String(name));
        bar->setIconSize(QSize(iconSize, iconSize));
        for (QAction* action : actions)
            bar->addAction(action);
        window->addToolBar(Qt::TopToolBarArea, bar);
        return bar;
    };
    // The tool bars reuse the menus' QAction objects, so enabling, disabling or checking one
    // changes the menu item and the tool button together. The connection bar uses 16-pixel icons;
    // the other two use 24.
    tbComm = toolBar("tbComm", 16, {actionSerialToggle, actionSerialConfig});
    tbSettings = toolBar("tbSettings", 24, {actionEditWell, actionEditBitrun, actionEditDecoder, actionEditMode});
    tbSample = toolBar("tbSample", 24, {actionPsbSample, actionPsbTest});
}

// As a designer form does, the title is emptied: the window puts back its own.
void vMainWndClass::retranslateUi(QMainWindow* window)
{
    window->setWindowTitle(QString());
    // Every visible string goes through tr, so calling this again after a translator is installed
    // or removed re-labels the whole interface in the new language.
    actionSerialConfig->setText(tr("&Setup..."));
    actionSerialConfig->setIconText(tr("Setup"));
    actionSerialConfig->setToolTip(tr("Serial settings"));
    actionSerialConfig->setStatusTip(tr("Edit serial settings"));
    actionSerialToggle->setText(tr("&Connect"));
    actionSerialToggle->setStatusTip(tr("Toggle connection"));
    actionFileExit->setText(tr("&Quit"));
    actionFileExit->setStatusTip(tr("Quit the application"));
    actionFileNew->setText(tr("&New..."));
    actionFileNew->setStatusTip(tr("Create new database"));
    actionFileOpen->setText(tr("&Open..."));
    actionFileOpen->setStatusTip(tr("Open database file"));
    actionToolTestComm->setText(tr("&Comm. Test..."));
    actionToolTestComm->setStatusTip(tr("Communication test"));
    actionMwdSurveys->setText(tr("&Surveys..."));
    actionMwdSurveys->setStatusTip(tr("Edit surveys"));
    actionAbout->setText(tr("&About Velmora"));
    actionToolDiag->setText(tr("&Diagnostics..."));
    actionToolDiag->setIconText(tr("Diagnostics"));
    actionToolDiag->setToolTip(tr("Diagnostics"));
    actionEditMode->setText(tr("&MWD Configuration..."));
    actionEditMode->setIconText(tr("MWD Configuration"));
    actionEditMode->setToolTip(tr("MWD Configuration"));
    actionEditMode->setStatusTip(tr("Edit MWD Configuration"));
    actionPsbSample->setText(tr("&Sampling"));
    actionPsbSample->setIconText(tr("Sampling"));
    actionPsbSample->setToolTip(tr("Sampling"));
    actionPsbSample->setStatusTip(tr("Decode data from pressure sensor"));
    actionPsbTest->setText(tr("&Pulse test"));
    actionPsbTest->setIconText(tr("Pulse Test"));
    actionPsbTest->setToolTip(tr("Pulse Test"));
    actionPsbTest->setStatusTip(tr("Decode data from tool"));
    // The Logging surveys item has the same text as the Directional one; only its menu and status
    // tip tell them apart.
    actionLwdSurveys->setText(tr("&Surveys..."));
    actionLwdSurveys->setStatusTip(tr("Edit LWD data"));
    actionConfigRDP->setText(tr("&Remote Display RDP..."));
    actionMakeBackup->setText(tr("Make &Backup..."));
    actionMakeBackup->setStatusTip(tr("Make Backup file for current database"));
    actionDepthControl->setText(tr("&Depth Control..."));
    actionSqlConsole->setText(tr("&SQL console..."));
    actionEditBitrun->setText(tr("&Bitruns..."));
    actionEditBitrun->setToolTip(tr("Bitruns settings"));
    actionEditBitrun->setStatusTip(tr("Edit Bitruns settings"));
    actionEditWell->setText(tr("&Well..."));
    actionEditWell->setToolTip(tr("Well settings"));
    actionEditWell->setStatusTip(tr("Edit Well settings"));
    actionEditDecoder->setText(tr("&Decoder..."));
    actionEditDecoder->setToolTip(tr("Decoder settings"));
    actionEditDecoder->setStatusTip(tr("Edit Decoder settings"));
    actionWellReport->setText(tr("&Well report..."));
    actionLwdBHC->setText(tr("&Borehole correction..."));
    actionQBusTerminal->setText(tr("&QBus Tool Communication..."));
    actionQBusTerminal->setStatusTip(tr("QBus Tool Communication"));
    actionDpDiag->setText(tr("&Diagnostic Tests..."));
    actionDpDiag->setStatusTip(tr("Run Diagnostic Tests"));
    actionSetupFilters->setText(tr("&Filters..."));
    actionSetupFilters->setIconText(tr("Filters"));
    actionSetupFilters->setToolTip(tr("Setup decoder filters"));
    actionSetupFilters->setStatusTip(tr("Setup decoder filters"));
    actionCalcDAO->setText(tr("&Calculate DAO"));
    actionBIU04->setText(tr("&BIU04..."));
    actionBIU04->setToolTip(tr("BIU04"));
    actionDecoderLog->setText(tr("Decoder &Log..."));
    actionCompareSurveys->setText(tr("&Compare surveys..."));
    actionWITS->setText(tr("WITS..."));
    actionResToolTest->setText(tr("&Resistivity tool test..."));
    actionQBus->setText(tr("QBus..."));
    // The icon text is a literal, not a translation, so it stays "QBus" in every language while
    // the menu text is translated.
    actionQBus->setIconText(QStringLiteral("QBus"));
    actionDownlink->setText(tr("&Downlink Procedures..."));
    actionToolGenericVarsTest->setText(tr("Tool Generic Vars Test..."));
    actionShowSupportedTools->setText(tr("&Supported tools..."));
    actionShowSupportedTools->setToolTip(tr("Information about supported tools"));

    // Menu titles are set here rather than at creation, so they too follow a language change.
    menuFile->setTitle(tr("&File"));
    menuRecentFiles->setTitle(tr("&Recent Files"));
    menuConnection->setTitle(tr("&Connection"));
    menuSettings->setTitle(tr("&Settings"));
    menuGVmode->setTitle(tr("&Generics Variables mode"));
    menuLanguage->setTitle(tr("&Language"));
    menuStyles->setTitle(tr("St&yles"));
    menuDirectional->setTitle(tr("&Directional"));
    menuGamma->setTitle(tr("&Logging"));
    menuTest->setTitle(tr("&Utilities"));
    menuAdvanced->setTitle(tr("&Advanced"));
    menuHelp->setTitle(tr("&Help"));
    // Tool bar window titles are the names QMainWindow lists in its context menu for showing and
    // hiding tool bars.
    tbComm->setWindowTitle(tr("Connection"));
    tbSettings->setWindowTitle(tr("Settings"));
    tbSample->setWindowTitle(tr("Sampling"));
}
