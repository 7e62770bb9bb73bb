// Every caller of a question (a value asked, a file chosen) reads a cancel
// caused by its window going while the question waits, and touches nothing of
// that window after it: the window is deleted from inside the question, and
// nothing may be read or freed through it afterwards (the address sanitizer
// stops the test at the first such touch).
#include "boxserver/MainWindow.h"
#include "comm/ToolRdpConfigDlg.h"
#include "comm/charts/Biu04CalibrateDlg.h"
#include "comm/charts/Biu04TestDlg.h"
#include "decoder/gui/DigitizeToolBar.h"
#include "logs/LwdMainWindow.h"
#include "logs/las/LasFileDialog.h"
#include "logs/lwdTableView.h"
#include "logs/plot/PlotterWindow.h"
#include "memutil/MainWindow.h"
#include "project/MwdRecord.h"
#include "project/MwdSurveys.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "session/CompassView.h"
#include "session/SessionManager.h"
#include "testutil/MainWindow.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/RecordingLogger.h"
#include "tests/support/TestMain.h"
#include "tests/wellpath/WellpathFixture.h"
#include "wellpath/gui/wpCompareProfiles.h"
#include "wellpath/gui/wpMainWindow.h"
#include "wellpath/gui/wpSurveyTableView.h"
#include "wellpath/wpSurveyTrack.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTcpServer>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace testsupport;

namespace {

// The project the windows show, the answers, and what stays while the window
// that asks goes: the BIU04 window under its calibration, the session whose
// samples the Digitize bar records.
struct Bench {
    TempProject project;
    ModalAnswerer modal;
    std::unique_ptr<SessionManager> session;
    std::unique_ptr<QWidget> kept;
};

bool isQuestion(QWidget* window)
{
    return qobject_cast<QInputDialog*>(window) || qobject_cast<QFileDialog*>(window);
}

QWidget* shown(QWidget* window)
{
    window->show();
    QCoreApplication::processEvents();
    return window;
}

// The operator's context menu on a widget, as the keyboard's menu key opens it.
void openContextMenu(QWidget* widget)
{
    const QPoint centre = widget->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, centre, widget->mapToGlobal(centre));
    QApplication::sendEvent(widget, &event);
}

QAction* actionNamed(const QWidget* window, const QString& text)
{
    for (QAction* action : window->findChildren<QAction*>()) {
        if (action->text() == text)
            return action;
    }
    qFatal("no action %s", qPrintable(text));
}

// --- Logging While Drilling: a logging table of two rows and the window's own plot.

QWidget* openLwd(Bench&)
{
    const int trackId = TempProject::addLoggingTable(QStringLiteral("Gamma"), 20, {"GR"});
    MwdTable* table = MwdTables::instance()->table(trackId);
    if (!table)
        qFatal("no logging table");
    QList<MwdRecord> rows(2);
    for (int i = 0; i < rows.size(); ++i) {
        rows[i].values[0] = 1.7e9 + 10 * i;
        rows[i].values[1] = 100 + i;
    }
    if (!table->appendRecords(rows))
        qFatal("no rows");
    return shown(new LwdMainWindow);
}

PlotterWindow* lwdPlot(QWidget* lwd)
{
    return lwd->findChild<PlotterWindow*>();
}

lwdTableView* lwdTable(QWidget* lwd)
{
    QTabWidget* tabs = qobject_cast<LwdMainWindow*>(lwd)->tabWidget();
    for (int i = 0; i < tabs->count(); ++i) {
        auto* view = qobject_cast<lwdTableView*>(tabs->widget(i));
        if (view && view->model()->rowCount() == 2) {
            tabs->setCurrentWidget(view);
            return view;
        }
    }
    qFatal("no table of two rows");
}

void chooseOtherScale(Bench&, QWidget* lwd)
{
    QComboBox* scales = lwdPlot(lwd)->scaleCombo;
    emit scales->activated(scales->count() - 1);
}

void plotMenu(Bench&, QWidget* lwd)
{
    qobject_cast<LwdMainWindow*>(lwd)->showWidgetMenu(lwdPlot(lwd), lwd->geometry().center());
}

void tableMenuOnEveryRow(Bench&, QWidget* lwd)
{
    lwdTableView* view = lwdTable(lwd);
    view->selectAll();
    openContextMenu(view);
}

void importLas(Bench& b, QWidget* lwd)
{
    const QString las = b.project.path(QStringLiteral("gamma.las"));
    QFile file(las);
    if (!file.open(QIODevice::WriteOnly)
        || file.write("~V\nVERS. 2.0 :\nWRAP. NO :\n~W\nNULL. -999.25 :\n~C\nDEPT.M :\nGR.API :\n~A\n1000 11\n") <= 0)
        qFatal("no LAS file");
    file.close();
    las::LasFileDialog::importLasFile(lwd, las);
}

void importMemoryDump(Bench&, QWidget* lwd)
{
    QByteArray dump("a dump no reader is sure of\n");
    QBuffer device(&dump);
    device.open(QIODevice::ReadOnly);
    qobject_cast<LwdMainWindow*>(lwd)->importMemoryFile(&device, QStringLiteral("dump"));
}

// --- Directional: an operator's path of two stations, shown.

track_id_t operatorPath()
{
    wpSurveyTrack* track = trackOf({directional(100, 1, 10), directional(200, 2, 20)}, QStringLiteral("Mine"));
    if (!track)
        qFatal("no path");
    return track->trackId();
}

QWidget* openPaths(Bench&)
{
    return shown(new wpMainWindow);
}

void showPath(QWidget* paths, track_id_t path)
{
    wpSurveyTableView* view = qobject_cast<wpMainWindow*>(paths)->tableOf(path);
    if (!view)
        qFatal("no table of the path");
    paths->findChild<QTabWidget*>()->setCurrentWidget(view);
}

QWidget* openOperatorPath(Bench& b)
{
    const track_id_t path = operatorPath();
    QWidget* paths = openPaths(b);
    showPath(paths, path);
    return paths;
}

wpSurveyTableView* currentPath(QWidget* paths)
{
    return qobject_cast<wpSurveyTableView*>(paths->findChild<QTabWidget*>()->currentWidget());
}

void pasteStations(Bench&, QWidget* paths)
{
    QApplication::clipboard()->setText(QStringLiteral("300 3 30\n"));
    currentPath(paths)->pasteAction()->trigger();
}

// --- The other windows.

QWidget* openCompass(Bench&)
{
    return shown(new CompassView);
}

QWidget* openBiu04(Bench&)
{
    return shown(new Biu04TestDlg(nullptr, nullptr));
}

// Its Additional functions menu.
void biu04Function(QWidget* biu04, const QString& text)
{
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
    qFatal("no function %s", qPrintable(text));
}

// The calibration of the voltage channel, over the BIU04 window that stays.
QWidget* openCalibration(Bench& b)
{
    auto* biu04 = new Biu04TestDlg(nullptr, nullptr);
    b.kept.reset(biu04);
    return shown(new Biu04TestDlg::CalibrateDlg(biu04->channel(1), biu04));
}

void addMeasurement(Bench&, QWidget* calibration)
{
    for (QPushButton* button : calibration->findChildren<QPushButton*>()) {
        if (button->text() == QLatin1String("&Add...")) {
            button->click();
            return;
        }
    }
    qFatal("no Add button");
}

QWidget* openDigitizeBar(Bench& b)
{
    b.session = std::make_unique<SessionManager>(std::make_shared<RecordingLogger>());
    return shown(new DigitizeToolBar(b.session->digitizeLinks()));
}

QWidget* openRemoteDisplay(Bench&)
{
    return shown(new ToolRdpConfigDlg(nullptr, nullptr));
}

QWidget* openZuberan(Bench&)
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        qFatal("no free port");
    QSettings settings;
    settings.setValue(QStringLiteral("qbus"), QStringLiteral(R"({"device":"/nonexistent/velmora-box"})"));
    settings.setValue(QStringLiteral("network"), probe.serverPort());
    probe.close();
    return shown(new boxserver::MainWindow);
}

QWidget* openTamrisk(Bench&)
{
    QSettings().setValue(QStringLiteral("network"), QString());
    return shown(new memutil::MainWindow);
}

QWidget* openQuobrin(Bench&)
{
    QSettings().setValue(QStringLiteral("network"), QString());
    return shown(new testutil::MainWindow);
}

// A caller of a question, reached as the operator reaches it.
struct Caller {
    const char* name;
    const char* question;                 // what it asks, "title|label" (the start of it)
    QWidget* (*open)(Bench&);             // the window that asks, shown
    void (*before)(Bench&);               // the answers on the way to the question; null for none
    void (*ask)(Bench&, QWidget* window); // the step that asks
};

void menuToNew(Bench& b)
{
    b.modal.triggerNextMenu({"New..."});
}

void menuToRename(Bench& b)
{
    b.modal.triggerNextMenu({"Rename..."});
}

// A LAS file is shown before its track is named.
void acceptLasFile(Bench& b)
{
    b.modal.answerNext([](QWidget* w) { return w->inherits("las::LasFileDialog"); },
                       [](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); });
}

const Caller kCallers[] = {
    {"LWD plot's other scale", "Enter scale|Scale 1 :", openLwd, nullptr, chooseOtherScale},
    {"LWD New", "New|Name", openLwd, menuToNew, plotMenu},
    {"LWD Rename", "Rename|Name", openLwd, menuToRename, plotMenu},
    {"LWD table's relocation", "Relocate Section|Offset By:", openLwd,
     [](Bench& b) { b.modal.triggerNextMenu({"Relocate selection..."}); }, tableMenuOnEveryRow},
    {"LWD table's time-to-depth export", "Export Bit Depth|Offset to bit:", openLwd,
     [](Bench& b) { b.modal.triggerNextMenu({"Additionally", "Export", "Time-to-Depth Text File..."}); },
     tableMenuOnEveryRow},
    {"LAS import's track name", "New track|Enter new track name:", openLwd, acceptLasFile, importLas},
    {"memory dump's reader", "Downhole memory file|Manufacturer", openLwd, nullptr, importMemoryDump},
    {"LWD memory file choice", "Downhole memory file", openLwd, nullptr,
     [](Bench&, QWidget* lwd) { qobject_cast<LwdMainWindow*>(lwd)->onImportMemoryFile(); }},
    {"LWD LAS file choice", "Import from LAS-file", openLwd, nullptr,
     [](Bench&, QWidget* lwd) { las::LasFileDialog::importLasFile(lwd); }},
    {"LWD plot's PDF file", "Export to PDF", openLwd, nullptr,
     [](Bench&, QWidget* lwd) { lwdPlot(lwd)->pdfAction->trigger(); }},
    {"Directional New", "New|Name", openPaths, nullptr,
     [](Bench&, QWidget* paths) { qobject_cast<wpMainWindow*>(paths)->newPath(); }},
    {"Directional Rename", "Rename|Name", openOperatorPath, nullptr,
     [](Bench&, QWidget* paths) { qobject_cast<wpMainWindow*>(paths)->renamePath(); }},
    {"Directional relocation", "Relocate Section|Offset By:", openOperatorPath,
     [](Bench& b) { b.modal.triggerNextMenu({"Relocate Selection..."}); },
     [](Bench&, QWidget* paths) { openContextMenu(currentPath(paths)); }},
    {"Directional paste's north reference", "Import data|North reference:", openOperatorPath, nullptr, pasteStations},
    {"Directional import file", "Open File", openOperatorPath, nullptr,
     [](Bench&, QWidget* paths) { currentPath(paths)->importTextFile(); }},
    {"Compare's depth offset", "Find depth offset|Parameter to minimize errors:",
     [](Bench&) { return shown(new wpCompareProfiles); }, nullptr,
     [](Bench&, QWidget* compare) { qobject_cast<wpCompareProfiles*>(compare)->findDepthOffset(); }},
    {"tool face target", "Set Toolface target|Target", openCompass, nullptr,
     [](Bench&, QWidget* compass) { qobject_cast<CompassView*>(compass)->changeTarget(); }},
    {"BIU04 serial number", "BIU04 Calibration Utility|Enter new serial number", openBiu04, nullptr,
     [](Bench&, QWidget* biu04) { biu04Function(biu04, QStringLiteral("Change serial number...")); }},
    {"BIU04 capacity bias", "Capacity bias|Capacity bias", openBiu04, nullptr,
     [](Bench&, QWidget* biu04) { biu04Function(biu04, QStringLiteral("Change capacity bias...")); }},
    {"BIU04 calibration measurement", "Calibration|Measured value", openCalibration, nullptr, addMeasurement},
    {"raw pressure recording file", "Save File", openDigitizeBar, nullptr,
     [](Bench&, QWidget* bar) { qobject_cast<DigitizeToolBar*>(bar)->recordAction()->trigger(); }},
    {"remote display tool face", "Set toolface|TF", openRemoteDisplay, nullptr,
     [](Bench&, QWidget* display) { actionNamed(display, QStringLiteral("&Set toolface..."))->trigger(); }},
    {"zuberan server port", "Server|Port:", openZuberan, nullptr,
     [](Bench&, QWidget* server) { qobject_cast<boxserver::MainWindow*>(server)->askServerPort(); }},
    {"tamrisk server address", "Connection to server|Address", openTamrisk, nullptr,
     [](Bench&, QWidget* tamrisk) { qobject_cast<memutil::MainWindow*>(tamrisk)->connectionSetup(); }},
    {"quobrin server address", "Connection to server|Address", openQuobrin, nullptr,
     [](Bench&, QWidget* quobrin) { qobject_cast<testutil::MainWindow*>(quobrin)->editConnection(); }},
};

} // namespace

class QuestionCallersTest : public QObject {
    Q_OBJECT
private slots:
    void init() { QSettings().clear(); }
    void aCallerTouchesNothingOfItsWindowGoneWhileItAsks_data();
    void aCallerTouchesNothingOfItsWindowGoneWhileItAsks();
};

void QuestionCallersTest::aCallerTouchesNothingOfItsWindowGoneWhileItAsks_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kCallers)); ++i)
        QTest::newRow(kCallers[i].name) << i;
}

void QuestionCallersTest::aCallerTouchesNothingOfItsWindowGoneWhileItAsks()
{
    QFETCH(int, index);
    const Caller& caller = kCallers[index];
    Bench b;
    QVERIFY(b.project.isOpen());
    QPointer<QWidget> window = caller.open(b);
    QVERIFY(window);
    if (caller.before)
        caller.before(b);
    bool asked = false;
    b.modal.answerNext(isQuestion, [&](QWidget*) {
        asked = true;
        delete window.data();
    });
    b.modal.rejectUnexpected();
    caller.ask(b, window);
    QVERIFY(b.modal.waitAllAnswered());
    QVERIFY(asked);
    QVERIFY(window.isNull());
    QVERIFY2(b.modal.seen().last().startsWith(QLatin1String(caller.question)), qPrintable(b.modal.seen().join(u'\n')));
    QCOMPARE(b.modal.seen().filter(QStringLiteral("unexpected: ")), QStringList());
}

VELMORA_TEST_MAIN(QuestionCallersTest)
#include "tst_question_callers.moc"
