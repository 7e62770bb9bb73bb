// Leaving while something waits: a termination signal with a dialog or a question
// open ends the program without a crash and counts what is lost; the count of what
// is lost is taken when the project really closes, after the last answer, once the
// decoder has stopped and what it posted is taken in; a New or an Open that fails
// leaves the project open with what it keeps for a later save.
#include "app/Logger.h"
#include "base/EditableTableView.h"
#include "app/vMainWnd.h"
#include "base/TerminationSignals.h"
#include "base/WindowOpening.h"
#include "decoder/DecodedValue.h"
#include "decoder/PressureDecoder.h"
#include "decoder/gui/MwdToolConfigDlg.h"
#include "downhole/AbstractTool.h"
#include "logs/LwdMainWindow.h"
#include "project/MwdDatabase.h"
#include "project/MwdRecord.h"
#include "project/MwdSurveys.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "project/gui/BitrunEditDlg.h"
#include "project/gui/TargetEditDlg.h"
#include "project/gui/WellEditDlg.h"
#include "project/gui/MwdParameterDelegate.h"
#include "project/gui/MwdRecordEditDlg.h"
#include "project/gui/MwdTableSchemaEditDlg.h"
#include "project/gui/MwdTableView.h"
#include "project/gui/UnsavedRowsWarning.h"
#include "session/SessionManager.h"
#include "session/SessionView.h"
#include "tests/support/CriticalLog.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/SmallFilesystem.h"
#include "tests/support/TerminationWhileWaiting.h"
#include "tests/support/TestMain.h"
#include "tests/support/WidgetLookup.h"
#include "wellpath/SurveyFlag.h"
#include "wellpath/SurveyParam.h"
#include "wellpath/gui/wpMainWindow.h"
#include "wellpath/gui/wpSurveyEditDlg.h"
#include "wellpath/gui/wpSurveyTableView.h"
#include "wellpath/wpSurveyTrack.h"

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QSpinBox>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <mutex>
#include <numeric>
#include <optional>
#include <thread>

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

constexpr int kPendingRows = 30;
constexpr const char* kLostLine = "Changes that could not be saved to the project file are lost: ";

MwdTable* wellGamma()
{
    for (const MwdTrackHeader& header : MwdTables::instance()->headers())
        if (header.kind == MwdTrackHeader::Logging && header.number == 1)
            return MwdTables::instance()->table(header.trackId);
    return nullptr;
}

// The rows of the file as another reader sees them.
int storedRows(const QString& file)
{
    return committedValue(file, QStringLiteral("SELECT count(*) FROM nv")).toInt();
}

// One decoded gamma value through the session's store path: one row of the Gamma table.
void decodeGammaRow()
{
    SessionManager::instance()->storeDecodedValues({VarValue{"GR_API", 42.0, {}}});
}

// The counts the session log told as lost since line `from`.
QList<int> toldLost(const MainWindowFixture& f, qsizetype from)
{
    QList<int> counts;
    for (const QString& line : f.sessionLines().mid(from)) {
        if (const qsizetype at = line.indexOf(QLatin1String(kLostLine)); at >= 0)
            counts << line.mid(at + qsizetype(std::strlen(kLostLine))).toInt();
    }
    return counts;
}

// The counts stderr gave as lost, line by line.
QList<int> lostOnStderr(const QStringList& lines)
{
    static const QRegularExpression lost(
        QStringLiteral("^(\\d+) changes could not be saved to the project file and are lost"));
    QList<int> counts;
    for (const QString& line : lines) {
        if (const QRegularExpressionMatch match = lost.match(line); match.hasMatch())
            counts << match.captured(1).toInt();
    }
    return counts;
}

// Decoded gamma values (one row each) posted to the window from a thread of its own, as
// the decoder thread posts them: one every `period`, and many at once on burst(), for as
// long as the session's decoder runs: the feed ends with the decoder thread, before a
// wait for that thread returns. Nothing bounds what waits for the window: one slowed by
// a full disk or a busy machine meets the backlog it makes.
class DecoderFeed {
public:
    DecoderFeed(const vMainWnd& window, std::chrono::microseconds period)
        : m_logger(window.sharedLogger())
        , m_period(period)
    {
        m_thread = std::thread([this] { feed(); });
        QThread* decoder = SessionManager::instance()->pressureDecoder();
        m_endsWithDecoder =
            QObject::connect(decoder, &QThread::finished, decoder, [this] { stop(); }, Qt::DirectConnection);
    }
    ~DecoderFeed()
    {
        QObject::disconnect(m_endsWithDecoder);
        stop();
    }
    DecoderFeed(const DecoderFeed&) = delete;
    DecoderFeed& operator=(const DecoderFeed&) = delete;

    void stop()
    {
        const std::lock_guard lock(m_stopping);
        m_running = false;
        if (m_thread.joinable())
            m_thread.join();
    }
    // Posts `count` values at once; returns once they are all posted. Called from the
    // window's thread, which takes none of them meanwhile.
    void burst(int count)
    {
        m_burst = count;
        while (m_burst != 0 && m_running)
            std::this_thread::yield();
    }
    int posted() const { return m_posted; }

private:
    void feed()
    {
        while (m_running) {
            std::this_thread::sleep_for(m_period);
            if (const int count = m_burst; count > 0) {
                for (int i = 0; i < count; ++i)
                    post();
                m_burst = 0;
            }
            post();
        }
    }
    void post()
    {
        DecodedValue gamma;
        gamma.name = "GR_API";
        gamma.value = 40 + m_posted % 50;
        gamma.quality = 100;
        gamma.complete = true;
        m_logger->decoded(gamma);
        ++m_posted;
    }

    std::shared_ptr<Logger> m_logger;
    const std::chrono::microseconds m_period;
    std::atomic<bool> m_running{true};
    std::atomic<int> m_posted{0};
    std::atomic<int> m_burst{0};
    std::mutex m_stopping;
    std::thread m_thread;
    QMetaObject::Connection m_endsWithDecoder;
};

// File > Quit inside the program's loop; agreed to, the loop ends as the program's
// does once its last window has closed.
void quitFromTheMenu(MainWindowFixture& f)
{
    if (f.window().close())
        QCoreApplication::exit(0);
}

bool isMessageBox(QWidget* window, const char* title)
{
    return qobject_cast<QMessageBox*>(window) && window->windowTitle() == QLatin1String(title);
}

// The termination signals end the window as the program has them do.
struct SignalsEndTheWindow {
    explicit SignalsEndTheWindow(vMainWnd& window)
    {
        QObject::connect(&termination, &TerminationSignals::received, &window, &vMainWnd::quitWithoutQuestion);
    }
    TerminationSignals termination;
};

// The window's project on a small disk of its own: a bit run, three gamma rows and a survey path.
struct Well {
    QTemporaryDir dir;
    SmallFilesystem disk{dir.filePath(QStringLiteral("disk")), 8 << 20};
    MainWindowFixture f;
    const QString file = disk.filePath(QStringLiteral("well.db"));
    int pathId = -1;
    int rowsStored = 3;

    bool made()
    {
        f.window().show();
        if (!f.window().openDatabase(file, true) || TempProject::setCurrentBitRun({}) <= 0 || !wellGamma()
            || !wellGamma()->appendRecords(QList<MwdRecord>(rowsStored)))
            return false;
        wpSurveyTrack* path = MwdSurveys::instance()->create(QStringLiteral("Mine"));
        if (!path)
            return false;
        pathId = path->trackId();
        SurveyStation station;
        station.flags = SurveyFlag::Valid;
        station.values[SurveyParam::MD] = 100;
        station.values[SurveyParam::Inc] = 10;
        return path->appendStations({station});
    }
    // The window a menu action opened; null when none is named.
    QPointer<QWidget> openFromMenu(const char* action, const char* window)
    {
        if (action)
            f.trigger(action);
        return window ? findTopLevelWindow(window) : nullptr;
    }
    // Full from now on: `rows` decoded rows stay unsaved.
    bool fill(int rows)
    {
        // Cut back, the log takes no change in room it already has.
        if (!QTest::qWaitFor([] { return cutLog(); }))
            return false;
        disk.fill();
        for (int i = 0; i < rows; ++i)
            decodeGammaRow();
        return unsavedChangeCount() == rows;
    }
};

MwdTableView* gammaView(QWidget* lwd)
{
    QTabWidget* tabs = qobject_cast<LwdMainWindow*>(lwd)->tabWidget();
    for (int i = 0; i < tabs->count(); ++i) {
        auto* view = qobject_cast<MwdTableView*>(tabs->widget(i));
        if (view && view->table() == wellGamma())
            return view;
    }
    return nullptr;
}

// The editor's Edit button, where it has one, in the language in use.
void beginEditing(QWidget* editor)
{
    const QString edit = QCoreApplication::translate(editor->metaObject()->className(), "&Edit");
    for (QPushButton* button : editor->findChildren<QPushButton*>())
        if (button->text() == edit)
            button->click();
}

// The bit run editor in Edit, its run renamed.
void editBitRun(Well&, QWidget* editor)
{
    beginEditing(editor);
    child<QLineEdit>(editor, "eName")->setText(QStringLiteral("edited"));
}

// The target editor, opened from the well editor, in Edit with its target renamed.
void editTarget(Well&, QWidget* wellEditor)
{
    child<QToolButton>(wellEditor, "bTrgEdit")->click();
    QWidget* editor = findTopLevelWindow("TargetEditDlg");
    beginEditing(editor);
    child<QLineEdit>(editor, "eName")->setText(QStringLiteral("edited"));
}

void editWell(Well&, QWidget* editor)
{
    child<QLineEdit>(editor, "eWell")->setText(QStringLiteral("edited"));
}

void closeTargetEditor(Well&, QWidget*)
{
    findTopLevelWindow("TargetEditDlg")->close();
}

// Load > File... of the tool configuration: its file dialog waits.
void loadToolConfigurationFile(Well&, QWidget* editor)
{
    for (QAction* menu : editor->findChild<QMenuBar*>()->actions())
        if (menu->text() == QLatin1String("&Load"))
            for (QAction* entry : menu->menu()->actions())
                if (entry->text() == QLatin1String("File..."))
                    entry->trigger();
}

void changeToolConfiguration(Well&, QWidget* editor)
{
    auto* delay = child<QSpinBox>(editor, "TxDT");
    delay->setValue(delay->value() == delay->maximum() ? delay->value() - 1 : delay->value() + 1);
}

void editGammaRow(Well&, QWidget* lwd)
{
    MwdTableView* view = gammaView(lwd);
    emit view->doubleClicked(view->model()->index(0, 1));
}

void editStation(Well& well, QWidget* paths)
{
    wpSurveyTableView* view = qobject_cast<wpMainWindow*>(paths)->tableOf(well.pathId);
    emit view->doubleClicked(view->model()->index(0, 0));
}

// Its entry "Delete..." is the first answer queued.
void showGammaMenu(Well&, QWidget* lwd)
{
    qobject_cast<LwdMainWindow*>(lwd)->showWidgetMenu(gammaView(lwd), lwd->geometry().center());
}

void quit(Well& well, QWidget*)
{
    well.f.window().close();
}

// The window asks about what it holds as the operator closes it.
void closeWindow(Well&, QWidget* window)
{
    window->close();
}

// Quit is agreed to; the bit run editor then asks about its edit as Quit closes it.
void editBitRunThenAgreeToQuit(Well& well, QWidget* editor)
{
    editBitRun(well, editor);
    well.f.modal().clickNext(QMessageBox::Yes);
}

// The depth dialog, a modal window of its own, opens its ROP settings from inside its loop.
void openRopSettingsInTheDepthDialog(Well& well, QWidget*)
{
    well.f.modal().answerNext([](QWidget* w) { return w->inherits("depth::DepthDlg"); },
                              [](QWidget* depth) {
                                  QTimer::singleShot(0, depth, [depth] {
                                      child<QToolButton>(depth, "ropButton")->click();
                                  });
                              });
}

void openDepthDialog(Well& well, QWidget*)
{
    well.f.trigger("actionDepthControl");
}

// What waits when the signal comes, in a window opened from the menu.
struct Waiting {
    const char* name;
    const char* action;                // the menu action that opens the window; null for none
    const char* window;                // its class
    void (*prepare)(Well&, QWidget*);  // the window's state, and answers before the wait; null for none
    void (*wait)(Well&, QWidget*);     // opens what waits, from inside the loop; null for none
    const char* menuEntry;             // of the menu it opens first; null for none
    bool (*waits)(QWidget*);           // what the signal comes in
    int held;                          // changes the window holds
};

const Waiting kWaiting[] = {
    {"LWD row editor", "actionLwdSurveys", "LwdMainWindow", nullptr, editGammaRow, nullptr,
     [](QWidget* w) { return qobject_cast<MwdRecordEditDlg*>(w) != nullptr; }, 0},
    {"station editor", "actionMwdSurveys", "wpMainWindow", nullptr, editStation, nullptr,
     [](QWidget* w) { return qobject_cast<wpSurveyEditDlg*>(w) != nullptr; }, 0},
    {"LWD Delete question", "actionLwdSurveys", "LwdMainWindow", nullptr, showGammaMenu, "Delete...",
     [](QWidget* w) { return isMessageBox(w, "Delete"); }, 0},
    {"modified tool configuration", "actionEditMode", "MwdToolConfigDlg", changeToolConfiguration, nullptr, nullptr,
     nullptr, 1},
    {"bit run editor in Edit", "actionEditBitrun", "BitrunEditDlg", editBitRun, nullptr, nullptr, nullptr, 1},
    {"Quit question", nullptr, nullptr, nullptr, quit, nullptr, [](QWidget* w) { return isMessageBox(w, "Quit"); }, 0},
    {"bit run editor's own question as it closes", "actionEditBitrun", "BitrunEditDlg", editBitRun, closeWindow,
     nullptr, [](QWidget* w) { return isMessageBox(w, "Warning"); }, 1},
    {"tool configuration's own question as it closes", "actionEditMode", "MwdToolConfigDlg", changeToolConfiguration,
     closeWindow, nullptr, [](QWidget* w) { return isMessageBox(w, "Save modified configuration"); }, 1},
    {"ROP settings inside the modal depth dialog", nullptr, nullptr, openRopSettingsInTheDepthDialog,
     openDepthDialog, nullptr, [](QWidget* w) { return w->inherits("depth::RopSettingsDlg"); }, 0},
    {"bit run editor's own question as Quit closes it", "actionEditBitrun", "BitrunEditDlg", editBitRunThenAgreeToQuit,
     quit, nullptr, [](QWidget* w) { return isMessageBox(w, "Warning"); }, 1},
    {"target editor with a name typed", "actionEditWell", "WellEditDlg", editTarget, nullptr, nullptr, nullptr, 1},
    {"well editor with a name typed", "actionEditWell", "WellEditDlg", editWell, nullptr, nullptr, nullptr, 1},
    {"target editor's own question as it closes", "actionEditWell", "WellEditDlg", editTarget, closeTargetEditor,
     nullptr, [](QWidget* w) { return isMessageBox(w, "Warning"); }, 1},
    {"well editor's own question as it closes", "actionEditWell", "WellEditDlg", editWell, closeWindow, nullptr,
     [](QWidget* w) { return isMessageBox(w, "Warning"); }, 1},
    {"tool configuration's Load > File dialog, a value typed", "actionEditMode", "MwdToolConfigDlg",
     changeToolConfiguration, loadToolConfigurationFile, nullptr,
     [](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; }, 1},
};

// A value typed or chosen in the window's first editor that takes one: a spin box or a
// slider a step on, a choice the next one, a line or a text one more character. False
// when it has none.
bool stepOn(QAbstractSpinBox* spin)
{
    const QString shown = spin->text();
    spin->stepUp();
    if (spin->text() == shown) // at its top
        spin->stepDown();
    return spin->text() != shown;
}

bool typeIntoFirstEditor(QWidget* window)
{
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible() || !widget->isEnabled())
            continue;
        const QWidget* owner = widget->parentWidget();
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget); spin && !spin->isReadOnly())
            return stepOn(spin);
        if (auto* slider = qobject_cast<QSlider*>(widget)) {
            slider->setValue(slider->value() == slider->maximum() ? slider->minimum() : slider->value() + 1);
            return true;
        }
        if (auto* choice = qobject_cast<QComboBox*>(widget); choice && choice->count() > 1) {
            choice->setCurrentIndex((choice->currentIndex() + 1) % choice->count());
            return true;
        }
        if (auto* line = qobject_cast<QLineEdit*>(widget);
            line && !line->isReadOnly() && !qobject_cast<const QAbstractSpinBox*>(owner)
            && !qobject_cast<const QComboBox*>(owner)) {
            line->setText(line->text() + QLatin1Char('7'));
            return true;
        }
        if (auto* text = qobject_cast<QPlainTextEdit*>(widget); text && !text->isReadOnly()) {
            text->insertPlainText(QStringLiteral("7"));
            return true;
        }
        if (auto* text = qobject_cast<QTextEdit*>(widget); text && !text->isReadOnly()) {
            text->insertPlainText(QStringLiteral("7"));
            return true;
        }
    }
    return false;
}

// A value typed into the cell the row editor opened for editing, not yet in the cell.
bool typeIntoOpenCell(QWidget* rowEditor)
{
    for (QLineEdit* cell : qobject_cast<MwdRecordEditDlg*>(rowEditor)->valueTable->viewport()->findChildren<QLineEdit*>()) {
        if (cell->isVisible()) {
            cell->setText(QStringLiteral("12.5"));
            return true;
        }
    }
    return false;
}

// A depth typed, the field not left yet.
bool typeStationDepth(QWidget* stationEditor)
{
    qobject_cast<wpSurveyEditDlg*>(stationEditor)->editor(SurveyParam::MD)->setText(QStringLiteral("123.4"));
    return true;
}

// A unit typed into the last column's cell, the cell not left yet.
bool typeColumnUnit(QWidget* columnsDialog)
{
    EditableTableView* view = qobject_cast<MwdTableSchemaEditDlg*>(columnsDialog)->view;
    const QModelIndex unit = view->model()->index(view->model()->rowCount() - 1, MwdParameterDelegate::UnitField);
    view->setCurrentIndex(unit);
    view->edit(unit);
    auto* cell = qobject_cast<QLineEdit*>(view->openEditor());
    if (!cell)
        return false;
    cell->setText(cell->text() + QLatin1Char('7'));
    return true;
}

void openWitsSettings(Well& well, QWidget*)
{
    well.f.trigger("actionWITS");
}

void openBoreholeCorrection(Well& well, QWidget*)
{
    well.f.trigger("actionLwdBHC");
}

// A window holding a value the operator typed and did not confirm. An editor of what
// the project file stores counts it as a change, as the bit run editor does; a window
// of settings, calculations, diagnostics or a terminal lets it go with it, as Cancel
// would (the README lists them).
struct TypedWindow {
    const char* name;
    const char* action;                 // opens it, or the window it is opened from
    const char* window;                 // the class of what the action opens
    void (*open)(Well&, QWidget*);      // opens a modal one from inside the loop; null for none
    bool (*waits)(QWidget*);            // the modal one; null for a window that does not wait
    bool (*type)(QWidget*);             // types into it
    bool counted;
    const char* menuEntry = nullptr;    // of the menu `open` shows first; null for none
};

const TypedWindow kTypedWindows[] = {
    {"LWD row editor", "actionLwdSurveys", "LwdMainWindow", editGammaRow,
     [](QWidget* w) { return qobject_cast<MwdRecordEditDlg*>(w) != nullptr; }, typeIntoOpenCell, true},
    {"station editor", "actionMwdSurveys", "wpMainWindow", editStation,
     [](QWidget* w) { return qobject_cast<wpSurveyEditDlg*>(w) != nullptr; }, typeStationDepth, true},
    {"decoder settings", "actionEditDecoder", "PressureSettingsDlg", nullptr, nullptr, typeIntoFirstEditor, false},
    {"decoder filters", "actionSetupFilters", "DecoderFilterDlg", nullptr, nullptr, typeIntoFirstEditor, false},
    {"QBus network", "actionQBus", "QBusNetworkDlg", nullptr, nullptr, typeIntoFirstEditor, false},
    {"DAO calculator", "actionCalcDAO", "CalcDaoDlg", nullptr, nullptr, typeIntoFirstEditor, false},
    {"DP diagnostics", "actionDpDiag", "ToolDpTestDlg", nullptr, nullptr, typeIntoFirstEditor, false},
    {"tool terminal", "actionQBusTerminal", "QMixTermDlg", nullptr, nullptr, typeIntoFirstEditor, false},
    {"well report", "actionWellReport", "WellReportDlg", nullptr, nullptr, typeIntoFirstEditor, false},
    {"remote display", "actionConfigRDP", "ToolRdpConfigDlg", nullptr, nullptr, typeIntoFirstEditor, false},
    {"downlink", "actionDownlink", "DownlinkDlg", nullptr, nullptr, typeIntoFirstEditor, false},
    {"SQL console", "actionSqlConsole", "DbSqlConsoleDlg", nullptr, nullptr, typeIntoFirstEditor, false},
    {"WITS settings", nullptr, nullptr, openWitsSettings,
     [](QWidget* w) { return w->inherits("WitsSettingsDlg"); }, typeIntoFirstEditor, false},
    {"depth control", nullptr, nullptr, openDepthDialog,
     [](QWidget* w) { return w->inherits("depth::DepthDlg"); }, typeIntoFirstEditor, false},
    {"borehole correction", nullptr, nullptr, openBoreholeCorrection,
     [](QWidget* w) { return w->inherits("lwdBhcDlg"); }, typeIntoFirstEditor, false},
    {"Manage columns", "actionLwdSurveys", "LwdMainWindow", showGammaMenu,
     [](QWidget* w) { return qobject_cast<MwdTableSchemaEditDlg*>(w) != nullptr; }, typeColumnUnit, true,
     "Manage columns..."},
};

// A project of the window's in a folder of the test's own, with a current bit run.
struct Project {
    QTemporaryDir dir;
    MainWindowFixture f;
    const QString file = dir.filePath(QStringLiteral("well.db"));

    bool opened()
    {
        f.window().show();
        return f.window().openDatabase(file, true) && TempProject::setCurrentBitRun({}) > 0;
    }
};

// A window that can hold an edit the project file does not have yet.
struct HeldEditor {
    const char* name;
    const char* action;                 // the menu action that opens it, or the window it is opened from
    const char* window;                 // the class of the window the action opens
    QWidget* (*open)(QWidget* opened);  // the editor, its edit begun (Edit, where it has one)
    void (*type)(QWidget* editor);      // a value typed
    const char* question;               // its own question as it closes with an edit, "title|text"
    QMessageBox::StandardButton save;   // the answer to it that saves
    const char* stored;                 // counts the typed value in the file; null where the file is not read
    bool keepsRefusedSave;              // a save the file refuses keeps it open with its edit (else the change waits in the project)
};

QWidget* openedBeginEditing(QWidget* editor)
{
    beginEditing(editor);
    return editor;
}

const char* const kModified = "Warning|The document has been modified.\nDo you want to save your changes?";

const HeldEditor kHeldEditors[] = {
    {"bit run", "actionEditBitrun", "BitrunEditDlg", openedBeginEditing,
     [](QWidget* editor) { child<QLineEdit>(editor, "eName")->setText(QStringLiteral("typed")); }, kModified,
     QMessageBox::Save, "SELECT count(*) FROM br WHERE brName='typed'", true},
    {"target", "actionEditWell", "WellEditDlg",
     [](QWidget* wellEditor) {
         child<QToolButton>(wellEditor, "bTrgEdit")->click();
         return openedBeginEditing(findTopLevelWindow("TargetEditDlg"));
     },
     [](QWidget* editor) { child<QLineEdit>(editor, "eName")->setText(QStringLiteral("typed")); }, kModified,
     QMessageBox::Save, "SELECT count(*) FROM trg WHERE trgName='typed'", true},
    {"well", "actionEditWell", "WellEditDlg", [](QWidget* editor) { return editor; },
     [](QWidget* editor) { child<QLineEdit>(editor, "eWell")->setText(QStringLiteral("typed")); }, kModified,
     QMessageBox::Save, "SELECT count(*) FROM wl WHERE wlName='typed'", true},
    {"tool configuration", "actionEditMode", "MwdToolConfigDlg", [](QWidget* editor) { return editor; },
     [](QWidget* editor) { child<QSpinBox>(editor, "TxDT")->setValue(77); },
     "Save modified configuration|The current configuration has been modified.\n"
     "Do you wish to save over the existing configuration?",
     QMessageBox::Yes, nullptr, false},
};

} // namespace

class LeavingTest : public QObject {
    Q_OBJECT
private slots:
    void init() { MainWindowFixture::resetHome(); }

    void terminationSignalEndsWhatWaitsAndCountsWhatIsLost_data();
    void terminationSignalEndsWhatWaitsAndCountsWhatIsLost();
    void rowsArrivingWhileALeaveQuestionWaitsAreCounted_data();
    void rowsArrivingWhileALeaveQuestionWaitsAreCounted();
    void failedNewOrOpenKeepsTheProjectAndItsPendingRows_data();
    void failedNewOrOpenKeepsTheProjectAndItsPendingRows();
    void aSaveRefusedAtQuitKeepsTheProgramOpen_data();
    void aSaveRefusedAtQuitKeepsTheProgramOpen();
    void valuesDecodedWithoutAProjectAreToldOnceAndCounted_data();
    void valuesDecodedWithoutAProjectAreToldOnceAndCounted();
    void editsHeldByEditorsAreAskedAtQuitAndCountedAtTermination_data();
    void editsHeldByEditorsAreAskedAtQuitAndCountedAtTermination();
    void aLanguageSwitchChangesNothingAnEditorHolds_data();
    void aLanguageSwitchChangesNothingAnEditorHolds();
    void everyTerminationSignalCountsTheRowsTheFullDiskRefused_data();
    void everyTerminationSignalCountsTheRowsTheFullDiskRefused();
    void aTerminationBeforeTheLoopEndsTheProgramOnceItRuns();
    void everyDecodedValueIsStoredOrCountedAsTheProgramEnds_data();
    void everyDecodedValueIsStoredOrCountedAsTheProgramEnds();
    void typedValuesAreCountedOrGoByTheKindOfWindow_data();
    void typedValuesAreCountedOrGoByTheKindOfWindow();
};

void LeavingTest::terminationSignalEndsWhatWaitsAndCountsWhatIsLost_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("full");
    for (int i = 0; i < int(std::size(kWaiting)); ++i) {
        for (bool full : {false, true})
            QTest::addRow("%s, %s", kWaiting[i].name, full ? "disk full" : "room") << i << full;
    }
}

// The signal answers what waits as Cancel, and every window goes only once the
// loops have returned: no dialog is deleted under its own exec(). Nothing is asked;
// what the file refuses and what the windows hold is on stderr and in the status.
void LeavingTest::terminationSignalEndsWhatWaitsAndCountsWhatIsLost()
{
    QFETCH(int, index);
    QFETCH(bool, full);
    const Waiting& waiting = kWaiting[index];
    Well well;
    if (!well.disk.mounted())
        QSKIP(qPrintable(well.disk.error()));
    QVERIFY(well.made());
    MainWindowFixture& f = well.f;
    const QPointer<QWidget> opened = well.openFromMenu(waiting.action, waiting.window);
    QVERIFY(!waiting.window || opened);
    if (waiting.prepare)
        waiting.prepare(well, opened);
    if (full)
        QVERIFY(well.fill(kPendingRows));

    const SignalsEndTheWindow signalsEnd(f.window());
    if (waiting.waits) {
        if (waiting.menuEntry)
            f.modal().triggerNextMenu({QLatin1String(waiting.menuEntry)});
        f.modal().answerNext(waiting.waits, [](QWidget*) { ::raise(SIGTERM); });
        QTimer::singleShot(0, &f.window(), [&] { waiting.wait(well, opened); });
    } else {
        ::raise(SIGTERM);
    }
    const int lost = (full ? kPendingRows : 0) + waiting.held;
    if (lost > 0)
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral(
                                                "^%1 changes could not be saved to the project file and are lost")
                                                                   .arg(lost)));
    QCOMPARE(f.window().runEventLoop(), lost > 0 ? EXIT_FAILURE : EXIT_SUCCESS);
    QVERIFY(!f.window().isVisible());
    QVERIFY(opened.isNull());
    QCOMPARE(f.modal().pending(), 0);
    QVERIFY(!QSettings().contains(QStringLiteral("gui/MainWindow/geometry")));
    QCOMPARE(storedRows(well.file), well.rowsStored);
    QCOMPARE(MwdDatabase::instance()->fileName(), QString());
}

void LeavingTest::rowsArrivingWhileALeaveQuestionWaitsAreCounted_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("title");
    QTest::newRow("Quit, Yes") << "quit" << "Quit";
    QTest::newRow("Quit, ended by a termination signal") << "signal" << "Quit";
    QTest::newRow("Open another project, Yes") << "open" << "Open project";
    QTest::newRow("New project, Yes") << "new" << "Open project";
}

// The question names what is refused when it is asked; rows that arrive while it
// waits are lost too, and the log (and stderr, ended by a signal) says the real count.
void LeavingTest::rowsArrivingWhileALeaveQuestionWaitsAreCounted()
{
    QFETCH(QString, step);
    QFETCH(QString, title);
    Well well;
    if (!well.disk.mounted())
        QSKIP(qPrintable(well.disk.error()));
    QVERIFY(well.made());
    MainWindowFixture& f = well.f;
    const QString other = well.dir.filePath(QStringLiteral("other.db"));
    QVERIFY(MwdDatabase::instance()->saveCopy(other));
    QVERIFY(well.fill(kPendingRows));
    const qsizetype before = f.sessionLines().size();

    // Decoded rows keep coming until the project closes.
    int arrived = kPendingRows;
    int arrivedAtClose = -1;
    QTimer decoder;
    connect(&decoder, &QTimer::timeout, [&] {
        decodeGammaRow();
        ++arrived;
    });
    connect(MwdDatabase::instance(), &MwdDatabase::aboutToClose, &decoder, [&] {
        if (arrivedAtClose < 0)
            arrivedAtClose = arrived;
        decoder.stop();
    });
    decoder.start(2);
    if (step == QLatin1String("open"))
        f.modal().chooseNextFile(other);
    else if (step == QLatin1String("new"))
        f.modal().chooseNextFile(well.dir.filePath(QStringLiteral("new.db")));
    QString asked;
    int atQuestion = -1;
    f.modal().answerNext([&](QWidget* w) { return isMessageBox(w, qPrintable(title)); }, [&](QWidget* box) {
        asked = qobject_cast<QMessageBox*>(box)->text();
        atQuestion = arrived;
        QVERIFY(QTest::qWaitFor([&] { return arrived >= atQuestion + 20; }));
        if (step == QLatin1String("signal"))
            ::raise(SIGTERM);
        else
            qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
    });

    // Quit and the signal end the program: its loop runs as the program's does.
    const bool ends = step == QLatin1String("signal") || step == QLatin1String("quit");
    CriticalLog critical;
    int code = -1;
    if (ends) {
        const SignalsEndTheWindow signalsEnd(f.window());
        QTimer::singleShot(0, &f.window(), [&] { quitFromTheMenu(f); });
        code = runLoopBounded([&] { return f.window().runEventLoop(); });
    } else {
        f.trigger(step == QLatin1String("open") ? "actionFileOpen" : "actionFileNew");
    }
    QVERIFY(f.modal().waitAllAnswered());
    f.processEvents();
    QCOMPARE(asked, QStringLiteral("Changes that could not be saved to the project file: %1.\nThey will be lost. %2")
                        .arg(atQuestion)
                        .arg(title == QLatin1String("Quit") ? QStringLiteral("Quit anyway?")
                                                           : QStringLiteral("Open another project anyway?")));
    QVERIFY(arrivedAtClose >= atQuestion + 20);
    QCOMPARE(storedRows(well.file), well.rowsStored);
    QCOMPARE(toldLost(f, before), QList<int>{arrivedAtClose});
    // More was lost than the question said: the program that ends says so where it outlives the window.
    QCOMPARE(lostOnStderr(critical.take()), ends ? QList<int>{arrivedAtClose} : QList<int>());
    QCOMPARE(code, ends ? EXIT_FAILURE : -1);
}

void LeavingTest::failedNewOrOpenKeepsTheProjectAndItsPendingRows_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("create");
    QTest::newRow("New in a folder that is not there") << "missing/new.db" << true;
    QTest::newRow("New on the full disk") << "disk/new.db" << true;
    QTest::newRow("Open of a file that is no project") << "text.db" << false;
}

// The new file is found to open, or made, before the project open now closes: a
// refusal leaves it open with the rows it keeps for a later save, and no line says
// they are lost; with room again they are stored.
void LeavingTest::failedNewOrOpenKeepsTheProjectAndItsPendingRows()
{
    QFETCH(QString, target);
    QFETCH(bool, create);
    Well well;
    if (!well.disk.mounted())
        QSKIP(qPrintable(well.disk.error()));
    QVERIFY(well.made());
    MainWindowFixture& f = well.f;
    const QString path = well.dir.filePath(target);
    QVERIFY(writeFileBytes(well.dir.filePath(QStringLiteral("text.db")), "no project\n"));
    QVERIFY(well.fill(kPendingRows));
    const qsizetype before = f.sessionLines().size();

    f.modal().clickNext(QMessageBox::Yes); // Open another project anyway?
    f.modal().clickNext(QMessageBox::Ok);  // Cannot open database
    QVERIFY(!f.window().openDatabase(path, create));
    QVERIFY(f.modal().waitAllAnswered());
    QVERIFY2(f.modal().lastSeenText().startsWith(QStringLiteral("Cannot open database|")),
             qPrintable(f.modal().lastSeenText()));
    f.processEvents();
    QCOMPARE(MwdDatabase::instance()->fileName(), well.file);
    QVERIFY(!QFileInfo::exists(path) || target == QLatin1String("text.db"));
    // Nor a scratch of it (or a journal of the scratch) stays beside it.
    const QDir folder = QFileInfo(path).dir();
    QCOMPARE(folder.entryList({QStringLiteral(".new.db*")}, QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(unsavedChangeCount(), kPendingRows);
    QCOMPARE(toldLost(f, before), QList<int>());

    well.disk.free();
    QCOMPARE(retryUnsavedRows(), 0);
    QCOMPARE(storedRows(well.file), well.rowsStored + kPendingRows);
}

void LeavingTest::aSaveRefusedAtQuitKeepsTheProgramOpen_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("full"); // else the editor refuses what was typed, in a project without rows of its kind
    for (int i = 0; i < int(std::size(kHeldEditors)); ++i)
        QTest::addRow("%s, disk full", kHeldEditors[i].name) << i << true;
    QTest::addRow("bit run of a project without runs: Input data is invalid") << 0 << false;
}

// An editor's save refused as Quit closes it (by the full disk, or by the editor's own
// check of what was typed) keeps what it held, as a refused save does when the editor
// itself closes: the editor stays open with its edit, or the change waits in the project
// for a save. Quit asks again whether to lose it, and No keeps the program open with it;
// with room Quit saves it, and a Quit agreed to loses it, counted.
void LeavingTest::aSaveRefusedAtQuitKeepsTheProgramOpen()
{
    QFETCH(int, index);
    QFETCH(bool, full);
    const HeldEditor& editor = kHeldEditors[index];
    Well well;
    if (!well.disk.mounted())
        QSKIP(qPrintable(well.disk.error()));
    MainWindowFixture& f = well.f;
    if (full) {
        QVERIFY(well.made());
    } else {
        f.window().show();
        QVERIFY(f.window().openDatabase(well.file, true));
    }
    const qsizetype before = f.sessionLines().size();
    f.trigger(editor.action);
    const QPointer<QWidget> edited = editor.open(findTopLevelWindow(editor.window));
    QVERIFY(edited);
    editor.type(edited);
    const auto* holder = dynamic_cast<const HeldChanges*>(edited.data());
    QVERIFY(holder && holder->heldChanges() == 1);
    if (full)
        QVERIFY(well.fill(0));

    f.modal().clickNext(QMessageBox::Yes); // Are you sure to quit?
    f.modal().clickNext(editor.save);
    if (editor.keepsRefusedSave)
        f.modal().clickNext(QMessageBox::Ok); // Database error
    f.modal().clickNext(QMessageBox::No); // ... Quit anyway?
    QVERIFY(!f.window().close());
    QVERIFY(f.modal().waitAllAnswered());
    const QStringList seen = f.modal().seen();
    QCOMPARE(seen.size(), editor.keepsRefusedSave ? 4 : 3);
    QCOMPARE(seen[0], QStringLiteral("Quit|Are you sure to quit?"));
    QCOMPARE(seen[1], QLatin1String(editor.question));
    const QString refusal = QStringLiteral("Database error|<b>Could not update changes</b><br>")
        + (full ? QString() : QStringLiteral("Input data is invalid"));
    QVERIFY2(!editor.keepsRefusedSave || seen[2].startsWith(refusal), qPrintable(seen[2]));
    QCOMPARE(seen.last(), QStringLiteral("Quit|Changes that could not be saved to the project file: 1.\n"
                                         "They will be lost. Quit anyway?"));
    QVERIFY(f.window().isVisible());
    if (editor.keepsRefusedSave) {
        QVERIFY(edited && edited->isVisible());
        QCOMPARE(holder->heldChanges(), 1);
    } else {
        QVERIFY(!edited || !edited->isVisible());
        QCOMPARE(unsavedChangeCount(), 1);
    }

    if (full) {
        // With room, Quit saves it.
        well.disk.free();
        f.modal().clickNext(QMessageBox::Yes);
        if (editor.keepsRefusedSave)
            f.modal().clickNext(editor.save);
    } else {
        f.modal().clickNext(QMessageBox::Yes);
        f.modal().clickNext(editor.save);
        f.modal().clickNext(QMessageBox::Ok);  // Input data is invalid
        f.modal().clickNext(QMessageBox::Yes); // ... Quit anyway?
    }
    QVERIFY(f.window().close());
    QVERIFY(f.modal().waitAllAnswered());
    f.processEvents();
    QCOMPARE(toldLost(f, before), full ? QList<int>() : QList<int>{1});
    if (editor.stored)
        QCOMPARE(committedValue(well.file, QLatin1String(editor.stored)).toInt(), full ? 1 : 0);
}

void LeavingTest::valuesDecodedWithoutAProjectAreToldOnceAndCounted_data()
{
    QTest::addColumn<bool>("signal");
    QTest::newRow("termination signal") << true;
    QTest::newRow("Quit") << false;
}

// With neither the last project nor the default file open, decoded values have
// nowhere to go: the session log says so once, and every way out counts them.
void LeavingTest::valuesDecodedWithoutAProjectAreToldOnceAndCounted()
{
    QFETCH(bool, signal);
    QVERIFY(QDir().mkpath(QFileInfo(MainWindowFixture::defaultProjectFile()).path()));
    QVERIFY(writeFileBytes(MainWindowFixture::defaultProjectFile(), "no project\n"));
    MainWindowFixture f;
    QCOMPARE(MwdDatabase::instance()->fileName(), QString());
    const qsizetype before = f.sessionLines().size();
    for (int i = 0; i < 3; ++i)
        decodeGammaRow();
    f.processEvents();
    QStringList told = f.sessionLines().mid(before);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].endsWith(QStringLiteral("No project file is open: decoded values are not stored")),
             qPrintable(told[0]));

    const SignalsEndTheWindow signalsEnd(f.window());
    f.window().show();
    if (signal) {
        QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    } else {
        f.modal().clickNext(QMessageBox::Yes); // Are you sure to quit?
        QTimer::singleShot(0, &f.window(), [&] { quitFromTheMenu(f); });
    }
    f.modal().rejectUnexpected();
    CriticalLog critical;
    QCOMPARE(runLoopBounded([&] { return f.window().runEventLoop(); }), EXIT_FAILURE);
    QCOMPARE(critical.take(),
             QStringList{QStringLiteral("3 decoded values could not be stored and are lost: no project file was open")});
    QCOMPARE(unexpectedWindows(f.modal()), QStringList());
}

void LeavingTest::editsHeldByEditorsAreAskedAtQuitAndCountedAtTermination_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("signal");
    for (int i = 0; i < int(std::size(kHeldEditors)); ++i) {
        for (bool typed : {false, true}) {
            for (bool signal : {false, true})
                QTest::addRow("%s, %s, %s", kHeldEditors[i].name, typed ? "a value typed" : "nothing typed",
                              signal ? "SIGTERM" : "Quit")
                    << i << typed << signal;
        }
    }
}

// An editor holds an edit only where a value was typed (Edit with nothing changed holds
// nothing). Quit asks about it, and Save stores it; a termination signal asks nothing
// and counts it on stderr and in the exit status.
void LeavingTest::editsHeldByEditorsAreAskedAtQuitAndCountedAtTermination()
{
    QFETCH(int, index);
    QFETCH(bool, typed);
    QFETCH(bool, signal);
    const HeldEditor& editor = kHeldEditors[index];
    Project project;
    QVERIFY(project.opened());
    MainWindowFixture& f = project.f;
    f.trigger(editor.action);
    QWidget* opened = findTopLevelWindow(editor.window);
    QVERIFY(opened);
    const QPointer<QWidget> edited = editor.open(opened);
    QVERIFY(edited);
    const auto* holder = dynamic_cast<const HeldChanges*>(edited.data());
    QVERIFY(holder);
    if (typed)
        editor.type(edited);
    QCOMPARE(holder->heldChanges(), typed ? 1 : 0);

    const SignalsEndTheWindow signalsEnd(f.window());
    QStringList asked;
    if (signal) {
        QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    } else {
        asked << QStringLiteral("Quit|Are you sure to quit?");
        f.modal().clickNext(QMessageBox::Yes);
        if (typed) {
            asked << QLatin1String(editor.question);
            f.modal().clickNext(editor.save);
        }
        QTimer::singleShot(0, &f.window(), [&] { quitFromTheMenu(f); });
    }
    f.modal().rejectUnexpected();
    CriticalLog critical;
    const bool lost = typed && signal;
    QCOMPARE(runLoopBounded([&] { return f.window().runEventLoop(); }), lost ? EXIT_FAILURE : EXIT_SUCCESS);
    QCOMPARE(f.modal().seen(), asked);
    QCOMPARE(lostOnStderr(critical.take()), lost ? QList<int>{1} : QList<int>());
    QVERIFY(edited.isNull() || !edited->isVisible());
    if (editor.stored)
        QCOMPARE(committedValue(project.file, QLatin1String(editor.stored)).toInt(), typed && !signal ? 1 : 0);
}

void LeavingTest::aLanguageSwitchChangesNothingAnEditorHolds_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("opened");   // the language the editor opens in
    QTest::addColumn<QString>("switched"); // the language switched to while it is open
    for (int i = 0; i < int(std::size(kHeldEditors)); ++i) {
        const char* name = kHeldEditors[i].name;
        QTest::addRow("%s, switched to Russian", name) << i << QStringLiteral("English") << QStringLiteral("Russian");
        QTest::addRow("%s, opened in Russian, switched to English", name)
            << i << QStringLiteral("Russian") << QStringLiteral("English");
    }
}

// An editor in which nothing was typed holds nothing, whatever language its
// choices were shown in meanwhile: a termination signal loses nothing and
// ends the program with status 0, and nothing is asked.
void LeavingTest::aLanguageSwitchChangesNothingAnEditorHolds()
{
    QFETCH(int, index);
    QFETCH(QString, opened);
    QFETCH(QString, switched);
    const HeldEditor& editor = kHeldEditors[index];
    Project project;
    QVERIFY(project.opened());
    MainWindowFixture& f = project.f;
    f.modal().rejectUnexpected();
    f.switchLanguage(opened);
    f.trigger(editor.action);
    QWidget* window = findTopLevelWindow(editor.window);
    QVERIFY(window);
    const QPointer<QWidget> edited = editor.open(window);
    QVERIFY(edited);
    const auto* holder = dynamic_cast<const HeldChanges*>(edited.data());
    QVERIFY(holder);
    f.switchLanguage(switched);
    QCOMPARE(holder->heldChanges(), 0);

    TerminationSignals termination;
    connect(&termination, &TerminationSignals::received, &f.window(), &vMainWnd::quitWithoutQuestion);
    QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    CriticalLog critical;
    QCOMPARE(runLoopBounded([&] { return f.window().runEventLoop(); }), EXIT_SUCCESS);
    QCOMPARE(f.modal().seen(), QStringList());
    QCOMPARE(lostOnStderr(critical.take()), QList<int>());
}

void LeavingTest::everyTerminationSignalCountsTheRowsTheFullDiskRefused_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP, a terminal closed") << SIGHUP;
}

// A session that ends (a terminal closed) ends the program as a service manager's
// SIGTERM does: the rows the full disk refused are counted on stderr and in the status.
void LeavingTest::everyTerminationSignalCountsTheRowsTheFullDiskRefused()
{
    QFETCH(int, signalNumber);
    Well well;
    if (!well.disk.mounted())
        QSKIP(qPrintable(well.disk.error()));
    QVERIFY(well.made());
    QVERIFY(well.fill(kPendingRows));
    const SignalsEndTheWindow signalsEnd(well.f.window());
    QTimer::singleShot(0, [signalNumber] { ::raise(signalNumber); });
    CriticalLog critical;
    QCOMPARE(runLoopBounded([&] { return well.f.window().runEventLoop(); }), EXIT_FAILURE);
    QCOMPARE(signalsEnd.termination.arrived(), signalNumber);
    QCOMPARE(lostOnStderr(critical.take()), QList<int>{kPendingRows});
    QCOMPARE(storedRows(well.file), well.rowsStored);
    QCOMPARE(MwdDatabase::instance()->fileName(), QString());
}

// A signal read before the loop runs (events processed after the window was built)
// ended every loop there was: the program's loop, begun afterwards, does not wait.
void LeavingTest::aTerminationBeforeTheLoopEndsTheProgramOnceItRuns()
{
    MainWindowFixture f;
    const SignalsEndTheWindow signalsEnd(f.window());
    ::raise(SIGTERM);
    QVERIFY(QTest::qWaitFor([&] { return signalsEnd.termination.arrived() != 0; }));
    QCOMPARE(runLoopBounded([&] { return f.window().runEventLoop(); }), EXIT_SUCCESS);
    QVERIFY(!f.window().isVisible());
    QCOMPARE(MwdDatabase::instance()->fileName(), QString());
}

void LeavingTest::everyDecodedValueIsStoredOrCountedAsTheProgramEnds_data()
{
    QTest::addColumn<int>("signalNumber"); // 0 for Quit
    QTest::addColumn<bool>("full");
    QTest::addColumn<int>("queued");       // values posted at once as the program is told to end
    QTest::addColumn<int>("periodUs");     // between the values the decoder posts
    const std::pair<const char*, int> ways[] = {{"Quit", 0}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
    for (const auto& [way, signalNumber] : ways) {
        QTest::addRow("%s, room", way) << signalNumber << false << 0 << 2000;
        QTest::addRow("%s, disk full", way) << signalNumber << true << 0 << 2000;
        QTest::addRow("%s, disk full, 20,000 values queued, one more every 1 ms", way)
            << signalNumber << true << 20'000 << 1000;
    }
}

// Values keep coming from the decoder's thread up to the moment the program leaves,
// and while its question waits; on a full disk thousands may wait for the window.
// Leaving stops the decoder first and takes in what it posted before it stopped, at
// the cost of appending it: each value decoded is in the file, read afresh, or counted
// on stderr and in the exit status, and the program ends within seconds at any backlog.
void LeavingTest::everyDecodedValueIsStoredOrCountedAsTheProgramEnds()
{
    QFETCH(int, signalNumber);
    QFETCH(bool, full);
    QFETCH(int, queued);
    QFETCH(int, periodUs);
    Well well;
    if (!well.disk.mounted())
        QSKIP(qPrintable(well.disk.error()));
    QVERIFY(well.made());
    MainWindowFixture& f = well.f;
    if (full)
        QVERIFY(well.fill(0));
    constexpr int kTakenBeforeLeaving = 50;
    // None once the project has closed.
    const auto taken = [&] {
        const MwdTable* gamma = wellGamma();
        return gamma ? gamma->rowCount() - well.rowsStored : 0;
    };

    const SignalsEndTheWindow signalsEnd(f.window());
    std::optional<CriticalLog> critical(std::in_place);
    DecoderFeed feed(f.window(), std::chrono::microseconds(periodUs));
    QElapsedTimer sinceTold;
    // The saves the file refused from the moment the backlog waits to the end.
    std::optional<QSignalSpy> refusedSaves;
    const auto queueTheBacklog = [&] {
        feed.burst(queued);
        sinceTold.start();
        refusedSaves.emplace(MwdDatabase::instance(), &MwdDatabase::saveFailed);
    };
    if (signalNumber == 0) {
        f.modal().answerNext([](QWidget* w) { return isMessageBox(w, "Quit"); }, [&](QWidget* box) {
            const int atQuestion = taken();
            QVERIFY(QTest::qWaitFor([&] { return taken() >= atQuestion + kTakenBeforeLeaving; }));
            queueTheBacklog();
            qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
        });
    }
    f.modal().rejectUnexpected();
    QTimer leave;
    connect(&leave, &QTimer::timeout, &f.window(), [&] {
        if (taken() < kTakenBeforeLeaving)
            return;
        leave.stop();
        if (signalNumber == 0) {
            quitFromTheMenu(f);
        } else {
            queueTheBacklog();
            ::raise(signalNumber);
        }
    });
    leave.start(5);
    // Generous: a program that does not end fails here, whatever it was doing.
    const int code = runLoopBounded([&] { return f.window().runEventLoop(); }, 120'000);
    const qint64 ms = sinceTold.elapsed();
    feed.stop();
    const QList<int> counted = lostOnStderr(critical->take());
    critical.reset();
    qInfo("ended %lld ms after it was told to, %d values decoded", ms, feed.posted());

    const int stored = storedRows(well.file) - well.rowsStored;
    QVERIFY2(feed.posted() > kTakenBeforeLeaving + queued, qPrintable(QString::number(feed.posted())));
    QCOMPARE(stored + std::accumulate(counted.begin(), counted.end(), 0), feed.posted());
    QCOMPARE(counted.size(), full ? 1 : 0);
    QCOMPARE(code, full ? EXIT_FAILURE : EXIT_SUCCESS);
    // A few: the retries of the schedule while the backlog is taken in, and the last
    // save; a try of every row with each value would be thousands.
    QVERIFY(refusedSaves);
    QVERIFY2(refusedSaves->count() <= (full ? 20 : 0), qPrintable(QString::number(refusedSaves->count())));
    QCOMPARE(unexpectedWindows(f.modal()), QStringList());
    QCOMPARE(f.modal().pending(), 0);
    QCOMPARE(MwdDatabase::instance()->fileName(), QString());
}

void LeavingTest::typedValuesAreCountedOrGoByTheKindOfWindow_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("signal");
    QTest::addColumn<bool>("typeIn");
    for (int i = 0; i < int(std::size(kTypedWindows)); ++i) {
        QTest::addRow("%s, SIGTERM", kTypedWindows[i].name) << i << true << true;
        // An editor opened and left as it was holds nothing.
        if (kTypedWindows[i].counted)
            QTest::addRow("%s, nothing typed, SIGTERM", kTypedWindows[i].name) << i << true << false;
        // A modal window keeps the operator from Quit.
        if (!kTypedWindows[i].waits)
            QTest::addRow("%s, Quit", kTypedWindows[i].name) << i << false << true;
    }
}

// A termination signal counts what an editor of the file's contents holds, on stderr
// and in the status, and asks nothing; what a window of settings holds goes with it,
// at a signal or at Quit, without a question beyond Quit's own.
void LeavingTest::typedValuesAreCountedOrGoByTheKindOfWindow()
{
    QFETCH(int, index);
    QFETCH(bool, signal);
    QFETCH(bool, typeIn);
    const TypedWindow& typed = kTypedWindows[index];
    const bool counted = typeIn && typed.counted;
    Well well;
    if (!well.disk.mounted())
        QSKIP(qPrintable(well.disk.error()));
    QVERIFY(well.made());
    MainWindowFixture& f = well.f;
    const QPointer<QWidget> opened = well.openFromMenu(typed.action, typed.window);
    QVERIFY(!typed.window || opened);
    const SignalsEndTheWindow signalsEnd(f.window());
    bool typedIn = !typeIn;
    if (typed.waits) {
        if (typed.menuEntry)
            f.modal().triggerNextMenu({QLatin1String(typed.menuEntry)});
        f.modal().answerNext(typed.waits, [&](QWidget* w) {
            if (typeIn)
                typedIn = typed.type(w);
            ::raise(SIGTERM);
        });
        QTimer::singleShot(0, &f.window(), [&] { typed.open(well, opened); });
    } else {
        if (typeIn)
            typedIn = typed.type(opened);
        if (signal) {
            QTimer::singleShot(0, [] { ::raise(SIGTERM); });
        } else {
            f.modal().clickNext(QMessageBox::Yes); // Are you sure to quit?
            QTimer::singleShot(0, &f.window(), [&] { quitFromTheMenu(f); });
        }
    }
    f.modal().rejectUnexpected();
    CriticalLog critical;
    const int code = runLoopBounded([&] { return f.window().runEventLoop(); });
    QVERIFY(typedIn);
    QCOMPARE(f.modal().pending(), 0);
    QCOMPARE(unexpectedWindows(f.modal()), QStringList());
    QCOMPARE(lostOnStderr(critical.take()), counted ? QList<int>{1} : QList<int>());
    QCOMPARE(code, counted ? EXIT_FAILURE : EXIT_SUCCESS);
    QCOMPARE(storedRows(well.file), well.rowsStored);
}

VELMORA_TEST_MAIN(LeavingTest)
#include "tst_leaving.moc"
