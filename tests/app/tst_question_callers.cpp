// Every caller of a modal question (a value asked, a file chosen, a message, a
// dialog of its own, a menu) reads a cancel caused by its window going while
// the question waits, and touches nothing of that window after it: the window
// is deleted from inside the question, and nothing may be read or freed
// through it afterwards (the address sanitizer stops the test at the first
// such touch). The question goes with its window, and the step asks nothing
// more.
#include "app/vMainWnd.h"
#include "base/EditableTableView.h"
#include "base/Settings.h"
#include "base/myPenEditBox.h"
#include "boxserver/MainWindow.h"
#include "comm/QMixTermDlg.h"
#include "comm/ToolRdpConfigDlg.h"
#include "comm/charts/Biu04CalibrateDlg.h"
#include "comm/charts/Biu04TestDlg.h"
#include "decoder/PressureDecoder.h"
#include "decoder/PressureSettings.h"
#include "decoder/gui/DigitizeToolBar.h"
#include "decoder/gui/MwdToolConfigDlg.h"
#include "decoder/gui/PressureSettingsDlg.h"
#include "downhole/ResKorvetBhcWidget.h"
#include "downhole/well/SensorCoefficientModel.h"
#include "downhole/well/TensorClbModelDlg.h"
#include "downhole/well/ToolDpTestDlg.h"
#include "downhole/well/ToolGenVarsTestDlg.h"
#include "logs/LwdMainWindow.h"
#include "logs/WellReportDlg.h"
#include "logs/las/LasFileDialog.h"
#include "logs/lwdTableView.h"
#include "logs/plot/PlotterWindow.h"
#include "memutil/MainWindow.h"
#include "project/MwdRecord.h"
#include "project/MwdSurveys.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "project/gui/BitrunEditDlg.h"
#include "project/gui/MwdTableSchemaEditDlg.h"
#include "project/gui/VarlogDlg.h"
#include "project/gui/WellEditDlg.h"
#include "session/CompassView.h"
#include "session/DepthController.h"
#include "session/DepthDlg.h"
#include "session/SessionManager.h"
#include "session/SessionView.h"
#include "session/WitsConnection.h"
#include "session/WitsSettingsDlg.h"
#include "testutil/MainWindow.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ManualSessionClock.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/RecordingLogger.h"
#include "tests/support/TestMain.h"
#include "tests/support/WidgetLookup.h"
#include "tests/wellpath/WellpathFixture.h"
#include "wellpath/gui/wpCompareProfiles.h"
#include "wellpath/gui/wpMainWindow.h"
#include "wellpath/gui/wpSurveyTableView.h"
#include "wellpath/wpSurveyTrack.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTcpServer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace testsupport;

namespace {

// The project the windows show, the answers, and what stays while the window
// that asks goes: the BIU04 window under its calibration, the session whose
// samples the Digitize bar records, the depth controller of Depth Control,
// the main window of the program.
struct Bench {
    // Declared first, so it is destroyed last: C++ destroys members in reverse order, so the main
    // window fixture, decoder, settings, connections and session all go before the temporary
    // project they were opened on.
    TempProject project;
    // Answers every modal window the steps open; the "before" steps and the test body register
    // their answers here, and its record of what it saw is printed when a check fails.
    ModalAnswerer modal;
    // Set only by openDigitizeBar; held here so the session stays alive when the bar built on its
    // digitize links is deleted.
    std::unique_ptr<SessionManager> session;
    // Owns the BIU04 window that the calibration dialog is parented to; only the calibration is
    // returned and dropped, so this window stays until the bench is destroyed.
    std::unique_ptr<QWidget> kept;
    // Set only by openDepth; the Depth Control dialog gets a raw pointer to it, so the controller
    // stays alive after the dialog is deleted.
    std::unique_ptr<depth::DepthController> depth;
    // Set only by openWits; the settings dialog gets a raw pointer to it.
    std::unique_ptr<WitsConnection> wits;
    // Set only by openPressureSettings; the settings dialog edits this object through a raw
    // pointer.
    std::unique_ptr<PressureSettings> pressure;
    // Set only by openToolConfiguration; the configuration editor gets a raw pointer to it through
    // setDecoder.
    std::unique_ptr<PressureDecoder> decoder;
    // Declared last, so it is destroyed first of the members; it is non-null only for rows that
    // open the main window, and dropWindow checks it to choose how the window is deleted.
    std::unique_ptr<MainWindowFixture> main;
};

// What the operator reads of a modal window: its title, and the text of a
// message box, the label of an input or a progress.
QString shownText(QWidget* window)
{
    // The title always comes first. For a message box titled "Delete" whose text starts "Are you
    // sure to delete", the result starts "Delete|Are you sure to delete". A Caller's question is
    // matched against that by prefix. A window of no listed kind gives its title alone. An input
    // with an empty title gives "|" and its label, which is why "|Calculation" can match.
    QString shown = window->windowTitle();
    // The casts are tried in turn and at most one suffix is added, so "|" appears at most once.
    if (auto* box = qobject_cast<QMessageBox*>(window))
        shown += u'|' + box->text();
    else if (auto* input = qobject_cast<QInputDialog*>(window))
        shown += u'|' + input->labelText();
    else if (auto* progress = qobject_cast<QProgressDialog*>(window))
        shown += u'|' + progress->labelText();
    // A window that is none of the three kinds gives its bare title.
    return shown;
}

// Shows the window and handles pending events, so the window is laid out and visible before a step
// reads its children or geometry. The same pointer is returned so open functions can end with it.
QWidget* shown(QWidget* window)
{
    window->show();
    QCoreApplication::processEvents();
    return window;
}

// The operator's context menu on a widget, as the keyboard's menu key opens it.
void openContextMenu(QWidget* widget)
{
    // The point is in the widget's own coordinates; the event takes both that point and its global
    // position.
    const QPoint centre = widget->rect().center();
    // The Keyboard reason matches the menu key, which opens the menu at the widget's centre and
    // not under a mouse pointer.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, centre, widget->mapToGlobal(centre));
    // sendEvent delivers at once, so a menu that the widget's handler runs with exec runs inside
    // this call.
    QApplication::sendEvent(widget, &event);
}

// Every '&' is removed, so "&New..." compares equal to "New...".
QString withoutMnemonic(QString text)
{
    return text.remove(u'&');
}

// Searches every QAction below the widget, at any depth, and returns the first one whose text
// matches after mnemonics are dropped. A QMenu can be passed too, since it is a QWidget.
QAction* actionNamed(const QWidget* window, const QString& text)
{
    for (QAction* action : window->findChildren<QAction*>()) {
        if (withoutMnemonic(action->text()) == text)
            return action;
    }
    // qFatal ends the whole process, not just the row, and never returns, so the function needs no
    // return after it.
    qFatal("no action %s", qPrintable(text));
}

// Clicks the button of that text (without '&') or tool tip.
void press(const QWidget* window, const QString& text)
{
    // The first button in findChildren order whose text (without '&') or tool tip equals the text
    // is clicked. Text and tool tip are tried on each button before moving to the next.
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (withoutMnemonic(button->text()) == text || button->toolTip() == text) {
            // click() emits its signals at once, so a dialog opened by the button runs modally
            // before press returns.
            button->click();
            return;
        }
    }
    // A missing button stops the whole test binary, as in actionNamed.
    qFatal("no button %s", qPrintable(text));
}

// On the way to the question: the dialog of that title is accepted, or has
// `step` done in it (which may open the next dialog and wait in it).
void inDialog(Bench& b, const QString& title, std::function<void(QWidget*)> step)
{
    // The predicate needs an exact title match, unlike the test's own question, which matches a
    // prefix of title and text.
    b.modal.answerNext([title](QWidget* w) { return w->windowTitle() == title; }, std::move(step));
}

void acceptDialog(Bench& b, const QString& title)
{
    // The matched window is taken as a QDialog and accepted, which lets the caller go on to its
    // next step.
    inDialog(b, title, [](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); });
}

void pressInDialog(Bench& b, const QString& title, const QString& button)
{
    // The button is looked up inside the dialog when it appears, not now, since the dialog does
    // not exist yet.
    inDialog(b, title, [button](QWidget* w) { press(w, button); });
}

// A file that cannot be written: its folder is missing.
QString unwritable(const Bench& b, const QString& name)
{
    // The name lands under a "missing" subfolder of the project. Nothing here creates that folder,
    // so a write to this path fails and the caller shows its refusal.
    return b.project.path(QStringLiteral("missing/") + name);
}

// --- Logging While Drilling: a logging table of three rows and the window's own plot.

constexpr int LwdRows = 3;

QWidget* openLwd(Bench&)
{
    // Adds a logging table named "Gamma" with the arguments 20 and a single "GR" column, and gets
    // back its track id.
    const int trackId = TempProject::addLoggingTable(QStringLiteral("Gamma"), 20, {"GR"});
    // The table is fetched by that id through the shared table registry.
    MwdTable* table = MwdTables::instance()->table(trackId);
    if (!table)
        qFatal("no logging table");
    // LwdRows default records, filled below. The count is also how lwdTable tells this table apart
    // from the window's other tabs.
    QList<MwdRecord> rows(LwdRows);
    for (int i = 0; i < rows.size(); ++i) {
        // Column 0 rises by 10 per row (1.7e9, 1.7e9+10, 1.7e9+20) and column 1 counts 100, 101,
        // 102, so the rows are distinct and ordered.
        rows[i].values[0] = 1.7e9 + 10 * i;
        rows[i].values[1] = 100 + i;
    }
    // The rows are stored before the window is built, so the window opens with them in place.
    if (!table->appendRecords(rows))
        qFatal("no rows");
    return shown(new LwdMainWindow);
}

PlotterWindow* lwdPlot(QWidget* lwd)
{
    // Takes the first PlotterWindow found anywhere under the LWD window.
    return lwd->findChild<PlotterWindow*>();
}

lwdTableView* lwdTable(QWidget* lwd)
{
    // Walks the tabs and picks the first table view whose model has exactly LwdRows rows.
    QTabWidget* tabs = qobject_cast<LwdMainWindow*>(lwd)->tabWidget();
    for (int i = 0; i < tabs->count(); ++i) {
        auto* view = qobject_cast<lwdTableView*>(tabs->widget(i));
        if (view && view->model()->rowCount() == LwdRows) {
            // The tab is made current so that later steps, such as its context menu or a
            // selection, act on a visible table.
            tabs->setCurrentWidget(view);
            return view;
        }
    }
    // qFatal does not return, so no return value is needed after it.
    qFatal("no table of the rows");
}

void chooseOtherScale(Bench&, QWidget* lwd)
{
    // The scale combo is reached directly through a PlotterWindow member.
    QComboBox* scales = lwdPlot(lwd)->scaleCombo;
    // Emitting activated stands for the operator's choice: setCurrentIndex would emit only
    // currentIndexChanged, and activated is what a user pick sends. The last entry is taken.
    emit scales->activated(scales->count() - 1);
}

void plotMenu(Bench&, QWidget* lwd)
{
    // The window's own widget menu is opened for the plot at the centre of the window's geometry.
    qobject_cast<LwdMainWindow*>(lwd)->showWidgetMenu(lwdPlot(lwd), lwd->geometry().center());
}

void tableTabMenu(Bench&, QWidget* lwd)
{
    // The same menu as for the plot, but for the logging table, where the Delete and Manage
    // columns entries are found.
    qobject_cast<LwdMainWindow*>(lwd)->showWidgetMenu(lwdTable(lwd), lwd->geometry().center());
}

void tableMenuOnEveryRow(Bench&, QWidget* lwd)
{
    lwdTableView* view = lwdTable(lwd);
    // All three rows are selected before the menu opens, so the row entries (relocation, export)
    // act on a selection that is not empty.
    view->selectAll();
    openContextMenu(view);
}

lwdTableView* everyRowSelected(QWidget* lwd)
{
    lwdTableView* view = lwdTable(lwd);
    // selectAll alone may leave no current index.
    view->selectAll();
    // NoUpdate moves the current index to row 0, column 1 without changing the selection, so every
    // row stays selected.
    view->selectionModel()->setCurrentIndex(view->model()->index(0, 1), QItemSelectionModel::NoUpdate);
    return view;
}

void importLas(Bench& b, QWidget* lwd)
{
    // A small LAS text is written into the project folder and then imported.
    const QString las = b.project.path(QStringLiteral("gamma.las"));
    QFile file(las);
    // write returns -1 on failure, so the check "<= 0" catches both a failed and an empty write.
    if (!file.open(QIODevice::WriteOnly)
        || file.write("~V\nVERS. 2.0 :\nWRAP. NO :\n~W\nNULL. -999.25 :\n~C\nDEPT.M :\nGR.API :\n~A\n1000 11\n") <= 0)
        qFatal("no LAS file");
    // Closed before the import, so the data is flushed when the dialog reads the file.
    file.close();
    // Imports through the static entry with a file given, which skips the file question and shows
    // the file's import dialog.
    las::LasFileDialog::importLasFile(lwd, las);
}

void importMemoryDump(Bench&, QWidget* lwd)
{
    // Text that the test's own wording says no reader is sure of, so the import has to ask the
    // operator for the manufacturer.
    QByteArray dump("a dump no reader is sure of\n");
    // The QBuffer reads the array in place; both live on this stack frame and outlast the call.
    QBuffer device(&dump);
    device.open(QIODevice::ReadOnly);
    // The device is passed opened, as the read-only buffer.
    qobject_cast<LwdMainWindow*>(lwd)->importMemoryFile(&device, QStringLiteral("dump"));
}

// The plot's settings, a column added and chosen.
void newPlotColumn(QWidget* settings)
{
    // The first column item is made current so "Add new column" has a place to insert next to.
    auto* tree = settings->findChild<QTreeWidget*>();
    tree->setCurrentItem(tree->topLevelItem(0));
    // The new column becomes current, which lets the caller's next action (such as "Add
    // curves...") act on it.
    actionNamed(settings, QStringLiteral("Add new column"))->trigger();
}

// --- Directional: an operator's path of two stations, shown.

track_id_t operatorPath()
{
    // A survey track of two directional stations named "Mine". The stations go from 100 to 200 and
    // grow in their other two values as well.
    wpSurveyTrack* track = trackOf({directional(100, 1, 10), directional(200, 2, 20)}, QStringLiteral("Mine"));
    if (!track)
        qFatal("no path");
    // Only the id is returned; the window looks the track up again by that id.
    return track->trackId();
}

QWidget* openPaths(Bench&)
{
    // Created with no path chosen; the window shows what the database holds.
    return shown(new wpMainWindow);
}

void showPath(QWidget* paths, track_id_t path)
{
    // The path must exist before the window opens, which is why openOperatorPath creates it first.
    wpSurveyTableView* view = qobject_cast<wpMainWindow*>(paths)->tableOf(path);
    if (!view)
        qFatal("no table of the path");
    // The first tab widget under the window holds the path tables; the path's table is made
    // current so later steps find it through currentPath.
    paths->findChild<QTabWidget*>()->setCurrentWidget(view);
}

QWidget* openOperatorPath(Bench& b)
{
    // Created before the window, so the window lists it when built.
    const track_id_t path = operatorPath();
    QWidget* paths = openPaths(b);
    showPath(paths, path);
    return paths;
}

wpSurveyTableView* currentPath(QWidget* paths)
{
    // Returns null if the current tab is no survey table view.
    return qobject_cast<wpSurveyTableView*>(paths->findChild<QTabWidget*>()->currentWidget());
}

void pasteStations(Bench&, QWidget* paths)
{
    // One station line, deeper than both existing ones, so the paste has data to import and asks
    // for the north reference.
    QApplication::clipboard()->setText(QStringLiteral("300 3 30\n"));
    currentPath(paths)->pasteAction()->trigger();
}

// Two paths to compare, the operator's chosen second.
QWidget* openCompare(Bench&)
{
    // Called only for its side effect of adding a second path; the id is not needed.
    operatorPath();
    auto* compare = new wpCompareProfiles;
    shown(compare);
    // Looked up by object name. An empty list is allowed, and the second combo then keeps its
    // default.
    const QList<QComboBox*> tracks = compare->findChildren<QComboBox*>(QStringLiteral("cbTrack2"));
    // The last entry is chosen, which the comment above calls the operator's path.
    if (!tracks.isEmpty())
        tracks.first()->setCurrentIndex(tracks.first()->count() - 1);
    return compare;
}

// --- Depth Control on a controller of its own, without a receiver box.

QWidget* openDepth(Bench& b)
{
    // The controller is built with a null first argument (the comment above says without a
    // receiver box), a recording logger and a manual clock, and it is kept in the bench past the
    // dialog.
    b.depth = std::make_unique<depth::DepthController>(nullptr, std::make_shared<RecordingLogger>(), manualSessionClock());
    // The dialog gets a raw pointer to the controller the bench owns.
    return shown(new depth::DepthDlg(b.depth.get()));
}

// --- The other windows.

QWidget* openCompass(Bench&)
{
    return shown(new CompassView);
}

QWidget* openBiu04(Bench&)
{
    // Both constructor arguments are null.
    return shown(new Biu04TestDlg(nullptr, nullptr));
}

// Its Additional functions menu.
void biu04Function(QWidget* biu04, const QString& text)
{
    // Searches every tool button that carries a menu and triggers the first action with exactly
    // this text. Mnemonics are not stripped here, unlike in actionNamed.
    for (QToolButton* button : biu04->findChildren<QToolButton*>()) {
        if (button->menu()) {
            for (QAction* action : button->menu()->actions()) {
                if (action->text() == text) {
                    action->trigger();
                    return;
                }
            }
        }
    }
    // Reached only when no menu holds that text.
    qFatal("no function %s", qPrintable(text));
}

// The calibration of the voltage channel, over the BIU04 window that stays.
QWidget* openCalibration(Bench& b)
{
    // Not shown; it serves only as the parent and channel source for the calibration.
    auto* biu04 = new Biu04TestDlg(nullptr, nullptr);
    // Owned by the bench, so dropping the calibration dialog leaves this window alive.
    b.kept.reset(biu04);
    // Channel 1 is calibrated, which the comment above names the voltage channel. Only the
    // calibration dialog is returned, and only it is deleted by the test.
    return shown(new Biu04TestDlg::CalibrateDlg(biu04->channel(1), biu04));
}

QWidget* openDigitizeBar(Bench& b)
{
    // The session gets its own recording logger; the bar below is built from its digitize links.
    b.session = std::make_unique<SessionManager>(std::make_shared<RecordingLogger>());
    return shown(new DigitizeToolBar(b.session->digitizeLinks()));
}

QWidget* openRemoteDisplay(Bench&)
{
    // Both constructor arguments are null.
    return shown(new ToolRdpConfigDlg(nullptr, nullptr));
}

QWidget* openPressureSettings(Bench& b)
{
    b.pressure = std::make_unique<PressureSettings>();
    // The second argument is a callback that always returns 12.0.
    return shown(new PressureSettingsDlg(b.pressure.get(), [] { return 12.0; }));
}

QWidget* openWits(Bench& b)
{
    // The connection is built on a recording logger and kept by the bench past the dialog.
    b.wits = std::make_unique<WitsConnection>(std::make_shared<RecordingLogger>());
    return shown(new WitsSettingsDlg(b.wits.get()));
}

QWidget* openWellEditor(Bench&)
{
    return shown(new WellEditDlg);
}

// "MWD Configuration" on a decoder whose well holds `tensor`.
QWidget* openToolConfiguration(Bench& b, const QByteArray& tensor)
{
    // The logger is given a "tensor" value in raw form before the decoder is built on it, so the
    // decoder's well already holds it.
    auto logger = std::make_shared<RecordingLogger>();
    logger->setValue("tensor", tensor, AbstractLogger::Raw);
    // Owned by the bench, so deleting the editor leaves the decoder alive.
    b.decoder = std::make_unique<PressureDecoder>(logger);
    auto* editor = new MwdToolConfigDlg;
    // The decoder is given after construction, before the editor is shown.
    editor->setDecoder(b.decoder.get());
    return shown(editor);
}

// A sensor model file, chosen at the next file question.
void chooseSensorModel(Bench& b)
{
    // The file is filled with the text of sensormodel::downloadRequest(), so the dialog finds a
    // model it can load.
    const QString model = b.project.path(QStringLiteral("sensors.mdl"));
    QFile file(model);
    // write returns -1 on failure; "<= 0" also rejects an empty request.
    if (!file.open(QIODevice::WriteOnly) || file.write(sensormodel::downloadRequest().c_str()) <= 0)
        qFatal("no sensor model");
    // Only the next file question gets this answer; the steps that follow trigger "File..." to
    // consume it.
    b.modal.chooseNextFile(model);
}

// An entry of a menu of the window's menu bar.
QAction* menuEntry(const QWidget* window, const QString& menu, const QString& entry)
{
    // Scans the menu bar's top-level actions and matches the title without its mnemonic. An action
    // that has no menu is skipped even if its text matches.
    for (QAction* title : window->findChild<QMenuBar*>()->actions()) {
        if (withoutMnemonic(title->text()) == menu && title->menu())
            return actionNamed(title->menu(), entry);
    }
    // Reached when no top-level menu of that title exists.
    qFatal("no menu %s", qPrintable(menu));
}


// Two runs, the current one and another (the last run cannot be deleted).
QWidget* openBitRuns(Bench&)
{
    // The current bit run is set from an empty value before a second run is added.
    TempProject::setCurrentBitRun({});
    // The INSERT ... SELECT adds a run numbered 2 for each row of the well table, so the project's
    // well gets a second run.
    if (!sqlExec(QStringLiteral("INSERT INTO br (wlId, brNo) SELECT wlId, 2 FROM wl")))
        qFatal("no second run");
    auto* runs = new BitrunEditDlg;
    shown(runs);
    // The first row is selected, so the delete button acts on a run that is not the last one left.
    child<QTableView>(runs, "tvBitruns")->selectRow(0);
    return runs;
}

QWidget* openZuberan(Bench&)
{
    // Listening on port 0 makes the system pick a free port, which is then written to the settings
    // for the window to use.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        qFatal("no free port");
    QSettings settings;
    // The bus setting names a device path that does not exist, so the window does not reach a real
    // device.
    settings.setValue(QStringLiteral("qbus"), QStringLiteral(R"({"device":"/nonexistent/velmora-box"})"));
    settings.setValue(QStringLiteral("network"), probe.serverPort());
    // The probe is closed before the window is built, so the port is free again.
    probe.close();
    return shown(new boxserver::MainWindow);
}

QWidget* openTamrisk(Bench&)
{
    // The network setting is cleared to an empty string before the window reads it.
    QSettings().setValue(QStringLiteral("network"), QString());
    return shown(new memutil::MainWindow);
}

QWidget* openQuobrin(Bench&)
{
    // Same as for openTamrisk: the network setting is emptied first.
    QSettings().setValue(QStringLiteral("network"), QString());
    return shown(new testutil::MainWindow);
}

// The program's main window, in the test's home, on the bench's project.
QWidget* openMain(Bench& b)
{
    // The test's home is reset before the fixture is built, so one row's main window leaves
    // nothing for the next.
    MainWindowFixture::resetHome();
    b.main = std::make_unique<MainWindowFixture>();
    // The bench's project database is opened, with false as the second argument.
    b.main->window().openDatabase(b.project.filePath(), false);
    // The window is owned by the fixture; dropWindow recognises this address and lets the fixture
    // delete it.
    return &b.main->window();
}

void mainAction(Bench& b, const char* name)
{
    // The action is looked up by its object name, such as "actionAbout", through the fixture.
    b.main->action(name)->trigger();
}

// A caller of a question, reached as the operator reaches it.
struct Caller {
    // Also the row name in the data-driven test, so each name must be unique among the callers.
    const char* name;
    const char* question;                 // what it asks, "title|text" (the start of it)
    QWidget* (*open)(Bench&);             // the window that asks, shown
    void (*before)(Bench&);               // the answers on the way to the question; null for none
    void (*ask)(Bench&, QWidget* window); // the step that asks
};

void menuToNew(Bench& b)
{
    // Only the next menu gets this answer, which triggers its "New..." entry.
    b.modal.triggerNextMenu({"New..."});
}

void menuToRename(Bench& b)
{
    // The same menu as for New, answered with its "Rename..." entry.
    b.modal.triggerNextMenu({"Rename..."});
}

// A LAS file is shown before its track is named.
void acceptLasFile(Bench& b)
{
    // Matched by class name through inherits, since the title is not used here; the dialog is
    // accepted so the import goes on to ask for the track name.
    b.modal.answerNext([](QWidget* w) { return w->inherits("las::LasFileDialog"); },
                       [](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); });
}

// One row per caller. The question field is a prefix of shownText, so "Save File" matches any
// window titled that way, and "Export|" needs at least the separator after the title.
const Caller kCallers[] = {
    // Logging While Drilling
    {"LWD plot's other scale", "Enter scale|Scale 1 :", openLwd, nullptr, chooseOtherScale},
    {"LWD New", "New|Name", openLwd, menuToNew, plotMenu},
    {"LWD Rename", "Rename|Name", openLwd, menuToRename, plotMenu},
    {"LWD Delete", "Delete|Are you sure to delete", openLwd,
     [](Bench& b) { b.modal.triggerNextMenu({"Delete..."}); }, tableTabMenu},
    {"LWD Manage columns", "Manage columns", openLwd,
     [](Bench& b) { b.modal.triggerNextMenu({"Manage columns..."}); }, tableTabMenu},
    {"LWD table's relocation", "Relocate Section|Offset By:", openLwd,
     [](Bench& b) { b.modal.triggerNextMenu({"Relocate selection..."}); }, tableMenuOnEveryRow},
    {"LWD table's time-to-depth export", "Export Bit Depth|Offset to bit:", openLwd,
     [](Bench& b) { b.modal.triggerNextMenu({"Additionally", "Export", "Time-to-Depth Text File..."}); },
     tableMenuOnEveryRow},
    {"LWD record New", "New survey", openLwd, nullptr, [](Bench&, QWidget* lwd) { lwdTable(lwd)->newRecord(); }},
    {"LWD record Edit", "Edit survey", openLwd, nullptr,
     [](Bench&, QWidget* lwd) { lwdTable(lwd)->editRecord(lwdTable(lwd)->model()->index(0, 1)); }},
    {"LWD depth interpolation", "Interpolation", openLwd, nullptr,
     [](Bench&, QWidget* lwd) { everyRowSelected(lwd)->interpolateDepth(); }},
    {"LWD depth interpolation's overwrite question", "Interpolation|The interval selected already contains", openLwd,
     [](Bench& b) { acceptDialog(b, QStringLiteral("Interpolation")); },
     [](Bench&, QWidget* lwd) { everyRowSelected(lwd)->interpolateDepth(); }},
    {"LWD borehole correction", "Borehole Correction", openLwd, nullptr,
     [](Bench&, QWidget* lwd) { everyRowSelected(lwd)->boreholeCorrection(); }},
    {"LWD time synchronization", "Time synchronization", openLwd, nullptr,
     [](Bench&, QWidget* lwd) { everyRowSelected(lwd)->timeSync(); }},
    {"LWD remap", "Extended petrophysics functions", openLwd, nullptr,
     [](Bench&, QWidget* lwd) { lwdTable(lwd)->remapColumns(); }},
    {"LWD time-depth mapping", "Depth Mapping", openLwd, nullptr,
     [](Bench&, QWidget* lwd) { qobject_cast<LwdMainWindow*>(lwd)->onTimeDepthMapping(); }},
    {"LWD Excel export's file", "Save File", openLwd, nullptr,
     [](Bench&, QWidget* lwd) { lwdTable(lwd)->exportExcel(); }},
    {"LWD Excel export's refusal", "Export|Cannot write the file", openLwd,
     [](Bench& b) { b.modal.chooseNextFile(unwritable(b, QStringLiteral("gamma.xlsx"))); },
     [](Bench&, QWidget* lwd) { lwdTable(lwd)->exportExcel(); }},
    {"LWD text export's refusal", "Export|", openLwd,
     [](Bench& b) { b.modal.chooseNextFile(unwritable(b, QStringLiteral("gamma.txt"))); },
     [](Bench&, QWidget* lwd) { lwdTable(lwd)->exportText(); }},
    {"LWD rows delete", "Delete|Are you sure to delete the selected rows?", openLwd, nullptr,
     [](Bench&, QWidget* lwd) { everyRowSelected(lwd)->deleteSelection(); }},
    {"LWD remap's copy question", "Copy columns|Copy data", openLwd,
     [](Bench& b) {
         // Source column index 0, destination index 1 and a depth value of 1000 are set, then
         // Apply is pressed inside the remap dialog; the copy question follows.
         inDialog(b, QStringLiteral("Extended petrophysics functions"), [](QWidget* remap) {
             child<QComboBox>(remap, "cbSrc")->setCurrentIndex(0);
             child<QComboBox>(remap, "cbDst")->setCurrentIndex(1);
             child<QDoubleSpinBox>(remap, "eMd1")->setValue(1000);
             press(remap, QStringLiteral("Apply"));
         });
     },
     [](Bench&, QWidget* lwd) { lwdTable(lwd)->remapColumns(); }},
    {"Manage columns' twin names", "Manage columns|Rows", openLwd,
     [](Bench& b) {
         // The menu entry opens the columns dialog, and the dialog's answer is registered right
         // after it.
         b.modal.triggerNextMenu({"Manage columns..."});
         inDialog(b, QStringLiteral("Manage columns"), [](QWidget* columns) {
             // The schema dialog's view model holds the column names in column 0.
             QAbstractItemModel* names = qobject_cast<MwdTableSchemaEditDlg*>(columns)->view->model();
             // The name in row 2 is set to "gr"; accepting then raises the "Rows" question that
             // this row's name calls twin names.
             names->setData(names->index(2, 0), QStringLiteral("gr"));
             qobject_cast<QDialog*>(columns)->accept();
         });
     },
     tableTabMenu},
    {"LAS import's track name", "New track|Enter new track name:", openLwd, acceptLasFile, importLas},
    {"LAS import's file shown", "Import from LAS-file", openLwd, nullptr, importLas},
    {"memory dump's reader", "Downhole memory file|Manufacturer", openLwd, nullptr, importMemoryDump},
    {"LWD memory file choice", "Downhole memory file", openLwd, nullptr,
     [](Bench&, QWidget* lwd) { qobject_cast<LwdMainWindow*>(lwd)->onImportMemoryFile(); }},
    {"LWD LAS file choice", "Import from LAS-file", openLwd, nullptr,
     [](Bench&, QWidget* lwd) { las::LasFileDialog::importLasFile(lwd); }},
    {"LWD plot's PDF file", "Export to PDF", openLwd, nullptr,
     [](Bench&, QWidget* lwd) { lwdPlot(lwd)->pdfAction->trigger(); }},
    {"LWD plot's PDF refusal", "Export to PDF|The file", openLwd,
     [](Bench& b) { b.modal.chooseNextFile(unwritable(b, QStringLiteral("plot.pdf"))); },
     [](Bench&, QWidget* lwd) { lwdPlot(lwd)->pdfAction->trigger(); }},
    {"LWD plot's Print", "Print", openLwd, nullptr, [](Bench&, QWidget* lwd) { lwdPlot(lwd)->print(); }},
    {"LWD plot's LAS export", "Export to LAS-file", openLwd, nullptr,
     [](Bench&, QWidget* lwd) { lwdPlot(lwd)->exportLas(); }},
    {"LWD plot's LAS export options", "Export options", openLwd,
     [](Bench& b) { pressInDialog(b, QStringLiteral("Export to LAS-file"), QStringLiteral("Options...")); },
     [](Bench&, QWidget* lwd) { lwdPlot(lwd)->exportLas(); }},
    {"LWD plot settings", "Plotter settings", openLwd, nullptr,
     [](Bench&, QWidget* lwd) { lwdPlot(lwd)->settingsAction->trigger(); }},
    {"LWD plot settings' curves", "Select curves to append", openLwd,
     [](Bench& b) {
         // A column is added and chosen first, so "Add curves..." has a column to append curves
         // to.
         inDialog(b, QStringLiteral("Plotter settings"), [](QWidget* settings) {
             newPlotColumn(settings);
             actionNamed(settings, QStringLiteral("Add curves..."))->trigger();
         });
     },
     [](Bench&, QWidget* lwd) { lwdPlot(lwd)->settingsAction->trigger(); }},
    {"LWD plot settings' colour", "Select Color", openLwd,
     [](Bench& b) {
         // Clicks the tool button of the first visible pen box, which opens the colour question;
         // hidden pen boxes are skipped.
         inDialog(b, QStringLiteral("Plotter settings"), [](QWidget* settings) {
             for (myPenEditBox* pen : settings->findChildren<myPenEditBox*>()) {
                 if (pen->isVisible()) {
                     pen->findChild<QToolButton*>()->click();
                     return;
                 }
             }
             // Reached only if no pen box is visible in the settings.
             qFatal("no pen shown");
         });
     },
     [](Bench&, QWidget* lwd) { lwdPlot(lwd)->settingsAction->trigger(); }},

    // Directional
    {"Directional New", "New|Name", openPaths, nullptr,
     [](Bench&, QWidget* paths) { qobject_cast<wpMainWindow*>(paths)->newPath(); }},
    {"Directional Rename", "Rename|Name", openOperatorPath, nullptr,
     [](Bench&, QWidget* paths) { qobject_cast<wpMainWindow*>(paths)->renamePath(); }},
    {"Directional Delete", "Delete|Are you sure to delete", openOperatorPath, nullptr,
     [](Bench&, QWidget* paths) { qobject_cast<wpMainWindow*>(paths)->deletePath(); }},
    {"Directional relocation", "Relocate Section|Offset By:", openOperatorPath,
     [](Bench& b) { b.modal.triggerNextMenu({"Relocate Selection..."}); },
     [](Bench&, QWidget* paths) { openContextMenu(currentPath(paths)); }},
    {"Directional paste's north reference", "Import data|North reference:", openOperatorPath, nullptr, pasteStations},
    {"Directional import file", "Open File", openOperatorPath, nullptr,
     [](Bench&, QWidget* paths) { currentPath(paths)->importTextFile(); }},
    {"survey station Edit", "Edit survey", openOperatorPath, nullptr,
     [](Bench&, QWidget* paths) { currentPath(paths)->editRow(currentPath(paths)->model()->index(0, 0)); }},
    {"survey station New", "New survey", openOperatorPath, nullptr,
     [](Bench&, QWidget* paths) { currentPath(paths)->newSurvey(); }},
    {"survey station delete", "Delete surveys|Are you sure", openOperatorPath, nullptr,
     [](Bench&, QWidget* paths) {
         // Every station is selected before deleting, so the delete question appears.
         currentPath(paths)->selectAll();
         currentPath(paths)->deleteSelected();
     }},
    {"survey interpolation", "Interpolation", openOperatorPath, nullptr,
     [](Bench&, QWidget* paths) { currentPath(paths)->interpolate(); }},
    {"survey interpolation's refusal", "Interpolation|", openOperatorPath,
     [](Bench& b) {
         inDialog(b, QStringLiteral("Interpolation"), [](QWidget* interpolation) {
             // A word, not a number, typed into the first line edit, so OK leads to the refusal
             // shown after the title "Interpolation".
             interpolation->findChild<QLineEdit*>()->setText(QStringLiteral("deep"));
             press(interpolation, QStringLiteral("OK"));
         });
     },
     [](Bench&, QWidget* paths) { currentPath(paths)->interpolate(); }},
    {"survey Excel export's file", "Save File", openOperatorPath, nullptr,
     [](Bench&, QWidget* paths) { currentPath(paths)->exportExcel(0); }},
    {"Directional plot settings", "Settings", openPaths, nullptr,
     [](Bench&, QWidget* paths) {
         // The Settings action is looked up under the plot view, not the whole window, so a
         // same-named action elsewhere is not picked.
         actionNamed(qobject_cast<wpMainWindow*>(paths)->plotView(), QStringLiteral("Settings"))->trigger();
     }},
    {"Compare's depth offset", "Find depth offset|Parameter to minimize errors:", openCompare, nullptr,
     [](Bench&, QWidget* compare) { qobject_cast<wpCompareProfiles*>(compare)->findDepthOffset(); }},
    {"Compare's depth offset search", "|Calculation", openCompare,
     [](Bench& b) { b.modal.acceptNextInput(QString()); },
     [](Bench&, QWidget* compare) { qobject_cast<wpCompareProfiles*>(compare)->findDepthOffset(); }},
    {"Compare's Excel export", "Save File", openCompare, nullptr,
     [](Bench&, QWidget* compare) { press(compare, QStringLiteral("Export")); }},

    // Depth Control
    {"ROP settings", "ROP Settings", openDepth, nullptr,
     [](Bench&, QWidget* depth) { child<QToolButton>(depth, "ropButton")->click(); }},
    {"drawworks calibration", "Calibrate Drawworks", openDepth, nullptr,
     [](Bench&, QWidget* depth) { child<QPushButton>(depth, "calibrateButton")->click(); }},
    {"depth dump's folder", "Select directory to files", openDepth, nullptr,
     [](Bench&, QWidget* depth) { child<QPushButton>(depth, "browseButton")->click(); }},

    // The project's own windows
    {"Decoder Log date range", "Date Range", [](Bench&) { return shown(new VarlogDlg); }, nullptr,
     [](Bench&, QWidget* log) { qobject_cast<VarlogDlg*>(log)->chooseDateRange(); }},
    {"well editor's logo", "Service Company Logo", openWellEditor, nullptr,
     [](Bench&, QWidget* well) { child<QToolButton>(well, "bLogo")->click(); }},
    {"well editor's logo file", "Open File", openWellEditor,
     [](Bench& b) { pressInDialog(b, QStringLiteral("Service Company Logo"), QStringLiteral("Browse...")); },
     [](Bench&, QWidget* well) { child<QToolButton>(well, "bLogo")->click(); }},
    {"well editor's unreadable logo", "Image browser|Can't open file", openWellEditor,
     [](Bench& b) {
         // Browse is pressed in the logo dialog, and the file question that follows gets the
         // project's own database file.
         pressInDialog(b, QStringLiteral("Service Company Logo"), QStringLiteral("Browse..."));
         // That file is not an image, so the logo cannot be read and the "Can't open file" message
         // appears.
         b.modal.chooseNextFile(b.project.filePath());
     },
     [](Bench&, QWidget* well) { child<QToolButton>(well, "bLogo")->click(); }},
    {"well editor's close question", "Warning|The document has been modified", openWellEditor, nullptr,
     [](Bench&, QWidget* well) {
         // A change to the well name makes the document modified, so closing asks whether to save.
         child<QLineEdit>(well, "eWell")->setText(QStringLiteral("not saved"));
         // close() sends the close event at once, so the question runs inside this call.
         well->close();
     }},
    {"bit run delete", "Delete Run|All data will be lost", openBitRuns, nullptr,
     [](Bench&, QWidget* runs) { child<QToolButton>(runs, "bDel")->click(); }},
    {"Well Report without a name", "Well Report|Please, specify report name",
     [](Bench&) { return shown(new WellReportDlg); }, nullptr,
     [](Bench&, QWidget* report) {
         // The name is cleared before Run, so the report refuses with its request for a name.
         child<QLineEdit>(report, "name")->clear();
         child<QPushButton>(report, "run")->click();
     }},

    // Receiver box, decoder and tools
    {"tool face target", "Set Toolface target|Target", openCompass, nullptr,
     [](Bench&, QWidget* compass) { qobject_cast<CompassView*>(compass)->changeTarget(); }},
    {"BIU04 serial number", "BIU04 Calibration Utility|Enter new serial number", openBiu04, nullptr,
     [](Bench&, QWidget* biu04) { biu04Function(biu04, QStringLiteral("Change serial number...")); }},
    {"BIU04 capacity bias", "Capacity bias|Capacity bias", openBiu04, nullptr,
     [](Bench&, QWidget* biu04) { biu04Function(biu04, QStringLiteral("Change capacity bias...")); }},
    {"BIU04 channel calibration", "Voltage calibration", openBiu04, nullptr,
     [](Bench&, QWidget* biu04) {
         // Picks the Calibrate tool button whose "clb_cmd" property is 1; the other Calibrate
         // buttons share the tool tip.
         for (QToolButton* button : biu04->findChildren<QToolButton*>()) {
             if (button->toolTip() == QLatin1String("Calibrate") && button->property("clb_cmd").toUInt() == 1) {
                 button->click();
                 return;
             }
         }
         // Reached when no button carries both the tool tip and that property.
         qFatal("no calibration of the voltage");
     }},
    {"BIU04 calibration measurement", "Calibration|Measured value", openCalibration, nullptr,
     [](Bench&, QWidget* calibration) { press(calibration, QStringLiteral("Add...")); }},
    {"BIU04 calibration's refusal", "Calculate|At least two measurements", openCalibration, nullptr,
     [](Bench&, QWidget* calibration) { press(calibration, QStringLiteral("Calculate")); }},
    {"raw pressure recording file", "Save File", openDigitizeBar, nullptr,
     [](Bench&, QWidget* bar) { qobject_cast<DigitizeToolBar*>(bar)->recordAction()->trigger(); }},
    {"remote display tool face", "Set toolface|TF", openRemoteDisplay, nullptr,
     [](Bench&, QWidget* display) { actionNamed(display, QStringLiteral("Set toolface..."))->trigger(); }},
    {"remote display not sent", "Remote display config|Not sent", openRemoteDisplay, nullptr,
     [](Bench&, QWidget* display) { actionNamed(display, QStringLiteral("Set device clock"))->trigger(); }},
    {"pressure transducer", "Pressure Transducer", openPressureSettings, nullptr,
     [](Bench&, QWidget* pressure) { qobject_cast<PressureSettingsDlg*>(pressure)->transducerButton()->click(); }},
    {"pressure calibration", "Pressure calibration", openPressureSettings, nullptr,
     [](Bench&, QWidget* pressure) { qobject_cast<PressureSettingsDlg*>(pressure)->calibrationButton()->click(); }},
    {"pressure calibration's measurement", "Pressure", openPressureSettings,
     [](Bench& b) {
         // Insert is triggered inside the calibration dialog, which opens the question for the
         // pressure of the new point.
         inDialog(b, QStringLiteral("Pressure calibration"),
                  [](QWidget* calibration) { actionNamed(calibration, QStringLiteral("Insert"))->trigger(); });
     },
     [](Bench&, QWidget* pressure) { qobject_cast<PressureSettingsDlg*>(pressure)->calibrationButton()->click(); }},
    {"pressure calibration's refusal", "Calibration|At least two measurements", openPressureSettings,
     [](Bench& b) { pressInDialog(b, QStringLiteral("Pressure calibration"), QStringLiteral("OK")); },
     [](Bench&, QWidget* pressure) { qobject_cast<PressureSettingsDlg*>(pressure)->calibrationButton()->click(); }},
    {"WITS reset", "WITS|Reset settings", openWits, nullptr,
     [](Bench&, QWidget* wits) { press(wits, QStringLiteral("Restore Defaults")); }},
    {"tool information", "Tool Information", [](Bench&) { return shown(new ToolGenVarsTestDlg); }, nullptr,
     [](Bench&, QWidget* tool) { qobject_cast<ToolGenVarsTestDlg*>(tool)->showDetails(); }},
    {"tool face to zero", "Set Tool Face to 0|", [](Bench&) { return shown(new ToolDpTestDlg); }, nullptr,
     [](Bench&, QWidget* tool) { qobject_cast<ToolDpTestDlg*>(tool)->setToolFaceToZero(); }},
    {"MWD Configuration's close question", "Save modified configuration|",
     [](Bench& b) { return openToolConfiguration(b, {}); }, nullptr,
     [](Bench&, QWidget* editor) {
         // A value changed in the spin box named "TxDT" marks the configuration modified, so close
         // asks whether to save.
         editor->findChild<QSpinBox*>(QStringLiteral("TxDT"))->setValue(100);
         editor->close();
     }},
    {"MWD Configuration's variables", "MWD Variables", [](Bench& b) { return openToolConfiguration(b, {}); }, nullptr,
     [](Bench&, QWidget* editor) { menuEntry(editor, QStringLiteral("Advanced"), QStringLiteral("Show All"))->trigger(); }},
    {"MWD Configuration's inverse flow question", "Upload Configuration|The configuration to upload",
     [](Bench& b) { return openToolConfiguration(b, "InvF:1"); }, nullptr,
     [](Bench&, QWidget* editor) { menuEntry(editor, QStringLiteral("Store"), QStringLiteral("Receiver"))->trigger(); }},
    {"sensor coefficients' download", "Download Configuration",
     [](Bench&) { return shown(new TensorClbModelDlg); }, nullptr,
     [](Bench&, QWidget* coefficients) { actionNamed(coefficients, QStringLiteral("Tool"))->trigger(); }},
    {"sensor coefficients' file", "Open File", [](Bench&) { return shown(new TensorClbModelDlg); }, nullptr,
     [](Bench&, QWidget* coefficients) { actionNamed(coefficients, QStringLiteral("File..."))->trigger(); }},
    {"sensor coefficients' comparison", "Compare Configurations",
     [](Bench&) { return shown(new TensorClbModelDlg); }, chooseSensorModel,
     [](Bench&, QWidget* coefficients) {
         actionNamed(coefficients, QStringLiteral("File..."))->trigger(); // the model to compare
         press(coefficients, QStringLiteral("Compare"));
     }},
    {"sensor coefficients' upload", "Upload Configuration",
     [](Bench&) {
         setSettingValue("admin", 2); // Store is the administrator's
         return shown(new TensorClbModelDlg);
     },
     chooseSensorModel,
     [](Bench&, QWidget* coefficients) {
         actionNamed(coefficients, QStringLiteral("File..."))->trigger(); // the model to upload
         // The Store... button is found by its text, and "Tool" is triggered in its menu; this
         // needs the admin setting written by the open step.
         for (QToolButton* button : coefficients->findChildren<QToolButton*>()) {
             if (withoutMnemonic(button->text()) == QLatin1String("Store..."))
                 return actionNamed(button->menu(), QStringLiteral("Tool"))->trigger();
         }
         // Reached when no tool button shows "Store...".
         qFatal("no Store button");
     }},
    {"resistivity calibration reset", "Resistivity calibration|Reset",
     [](Bench&) { return shown(new tool::ResKorvetBhcWidget(QJsonValue())); }, nullptr,
     [](Bench&, QWidget* calibration) { child<QPushButton>(calibration, "resetToDefaults")->click(); }},
    {"terminal log's refusal", "Save File|Cannot save the log", [](Bench&) { return shown(new QMixTermDlg); },
     [](Bench& b) { b.modal.chooseNextFile(unwritable(b, QStringLiteral("terminal.txt"))); },
     [](Bench&, QWidget* terminal) { press(terminal, QStringLiteral("Save...")); }},
    {"session log's refusal", "Save File|Cannot save file", [](Bench&) { return shown(new SessionView); },
     [](Bench& b) { b.modal.chooseNextFile(unwritable(b, QStringLiteral("session.txt"))); },
     [](Bench&, QWidget* log) { qobject_cast<SessionView*>(log)->saveToFile(); }},

    // The main window
    {"serial port settings", "Serial port settings", openMain, nullptr,
     [](Bench& b, QWidget*) { mainAction(b, "actionSerialConfig"); }},
    {"main borehole correction", "Borehole Correction", openMain, nullptr,
     [](Bench& b, QWidget*) { mainAction(b, "actionLwdBHC"); }},
    {"Depth Control, run modally", "Depth Control", openMain, nullptr,
     [](Bench& b, QWidget*) { mainAction(b, "actionDepthControl"); }},
    {"WITS Settings, run modally", "WITS Settings", openMain, nullptr,
     [](Bench& b, QWidget*) { mainAction(b, "actionWITS"); }},
    {"About", "About|", openMain, nullptr, [](Bench& b, QWidget*) { mainAction(b, "actionAbout"); }},

    // The utilities
    {"zuberan server port", "Server|Port:", openZuberan, nullptr,
     [](Bench&, QWidget* server) { qobject_cast<boxserver::MainWindow*>(server)->askServerPort(); }},
    {"zuberan bus settings", "QBus settings", openZuberan, nullptr,
     [](Bench&, QWidget* server) { qobject_cast<boxserver::MainWindow*>(server)->showToolSettings(); }},
    {"tamrisk server address", "Connection to server|Address", openTamrisk, nullptr,
     [](Bench&, QWidget* tamrisk) { qobject_cast<memutil::MainWindow*>(tamrisk)->connectionSetup(); }},
    {"tamrisk format without a tool", "Format Tool Memory|There is no connection", openTamrisk, nullptr,
     [](Bench&, QWidget* tamrisk) { actionNamed(tamrisk, QStringLiteral("Format Tool Memory"))->trigger(); }},
    {"tamrisk project that does not open", "Open project|Failed to load file", openTamrisk, nullptr,
     [](Bench& b, QWidget* tamrisk) {
         // The path names a file that is not created, so opening fails with "Failed to load file".
         qobject_cast<memutil::MainWindow*>(tamrisk)->openProject(b.project.path(QStringLiteral("none.tamk")));
     }},
    {"tamrisk About", "About", openTamrisk, nullptr,
     [](Bench&, QWidget* tamrisk) { actionNamed(tamrisk, QStringLiteral("About..."))->trigger(); }},
    {"quobrin server address", "Connection to server|Address", openQuobrin, nullptr,
     [](Bench&, QWidget* quobrin) { qobject_cast<testutil::MainWindow*>(quobrin)->editConnection(); }},
    {"quobrin properties", "Properties", openQuobrin, nullptr,
     [](Bench&, QWidget* quobrin) { qobject_cast<testutil::MainWindow*>(quobrin)->editProperties(); }},
    {"quobrin script that does not open", "Open|Cannot open", openQuobrin, nullptr,
     [](Bench& b, QWidget* quobrin) {
         // As above, a script path that is not created, so the open fails.
         qobject_cast<testutil::MainWindow*>(quobrin)->openFile(b.project.path(QStringLiteral("none.qbs")));
     }},
    {"quobrin Excel export's file", "Save File", openQuobrin, nullptr,
     [](Bench&, QWidget* quobrin) { qobject_cast<testutil::MainWindow*>(quobrin)->exportExcel(); }},
};

// The window goes as the program would delete it; the main window through its fixture.
void dropWindow(Bench& b, QWidget* window)
{
    // b.main is set only by openMain, so only that window is deleted through the fixture; every
    // other window is deleted directly.
    if (b.main && window == &b.main->window())
        b.main->deleteWindow();
    else
        delete window;
}

} // namespace

// A data-driven test: one row per entry of kCallers, each with a fresh bench.
class QuestionCallersTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before every row and clears the settings, so values written by one row's open function
    // (ports, admin level, network) do not reach the next.
    void init() { QSettings().clear(); }
    void aCallerTouchesNothingOfItsWindowGoneWhileItAsks_data();
    void aCallerTouchesNothingOfItsWindowGoneWhileItAsks();
};

void QuestionCallersTest::aCallerTouchesNothingOfItsWindowGoneWhileItAsks_data()
{
    // Rows carry only the index into kCallers; each row is named after its caller.
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kCallers)); ++i)
        QTest::newRow(kCallers[i].name) << i;
}

void QuestionCallersTest::aCallerTouchesNothingOfItsWindowGoneWhileItAsks()
{
    // The index picks the caller for this row.
    QFETCH(int, index);
    const Caller& caller = kCallers[index];
    // A new bench per row: a fresh project, fresh answers, and nothing kept from earlier rows.
    Bench b;
    QVERIFY(b.project.isOpen());
    // The QPointer becomes null once the window is deleted, which the test checks afterwards and
    // which also keeps "window" from being used after it is gone.
    QPointer<QWidget> window = caller.open(b);
    QVERIFY(window);
    // The answers on the way to the question are registered before the question's own answer
    // below.
    if (caller.before)
        caller.before(b);
    QString asked;
    bool outlived = false;
    // Matched by prefix against title and text, as shownText builds them.
    const QString question = QString::fromUtf8(caller.question);
    // The matching question gets a handler that deletes the caller's window while the question is
    // still waiting in its own event loop.
    b.modal.answerNext([&](QWidget* w) { return shownText(w).startsWith(question); },
                       [&](QWidget* waiting) {
                           // The text is recorded before the window goes, since the question may
                           // be deleted with it.
                           asked = shownText(waiting);
                           // A guard on the question itself: if the question is a child of the
                           // window, deleting the window deletes it too and the guard becomes
                           // null.
                           const QPointer<QWidget> shownQuestion(waiting);
                           // The window is deleted from inside the question, as the overview
                           // describes; the caller then has to read the cancel without touching
                           // it.
                           dropWindow(b, window.data());
                           // A question that is no child of its caller's window stays: it is ended here.
                           if (shownQuestion) {
                               // A question still alive here is not a child of its caller's
                               // window, and that fails the row below.
                               outlived = true;
                               if (auto* dialog = qobject_cast<QDialog*>(shownQuestion.data()))
                                   dialog->reject();
                               else
                                   shownQuestion->close();
                           }
                       });
    // Any other modal window is rejected; the seen list marks those with "unexpected: ", which the
    // last check looks for.
    b.modal.rejectUnexpected();
    // The raw pointer is still valid here; it goes only inside the question's handler.
    caller.ask(b, window);
    // Every registered answer must have been used; on failure the list of windows seen is printed.
    QVERIFY2(b.modal.waitAllAnswered(), qPrintable(b.modal.seen().join(u'\n')));
    // Guards against a question that matched the predicate only because asked was never set.
    QVERIFY2(asked.startsWith(question), qPrintable(b.modal.seen().join(u'\n')));
    // The window must be gone, deleted from inside the question.
    QVERIFY(window.isNull());
    // The question must have been deleted together with its window.
    QVERIFY2(!outlived, "the question outlived the window that asked it");
    // No window other than the expected ones may have appeared along the way.
    QCOMPARE(b.modal.seen().filter(QStringLiteral("unexpected: ")), QStringList());
}

VELMORA_TEST_MAIN(QuestionCallersTest)
#include "tst_question_callers.moc"
