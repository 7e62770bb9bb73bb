// Edits of stored things made through the program's windows while the disk of the
// project file is full. Each edit takes effect in the session only once the file
// took it, and is told in the window that asked when the file refused it; or the
// change is kept pending and stored with a later save. Either way the session
// equals the file opened again, and no later save leaves the file behind.
#include "app/vMainWnd.h"
#include "base/TerminationSignals.h"
#include "base/WindowOpening.h"
#include "decoder/DecodedValue.h"
#include "decoder/gui/MwdToolConfigDlg.h"
#include "downhole/well/ToolDpTestDlg.h"
#include "logs/LwdMainWindow.h"
#include "plot2d/Plot2DWidget.h"
#include "project/MwdBitruns.h"
#include "project/MwdDatabase.h"
#include "project/MwdRecord.h"
#include "project/MwdSurveys.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "project/MwdTargets.h"
#include "project/MwdWell.h"
#include "project/MwdWellConfig.h"
#include "project/ProjectSettings.h"
#include "project/gui/BitrunEditDlg.h"
#include "project/gui/MwdTableSchemaEditDlg.h"
#include "project/gui/MwdTableView.h"
#include "project/gui/TargetEditDlg.h"
#include "project/gui/UnsavedRowsWarning.h"
#include "session/SessionManager.h"
#include "tests/support/FakeToolTransport.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/SmallFilesystem.h"
#include "tests/support/TestMain.h"
#include "tests/support/WidgetLookup.h"
#include "wellpath/SurveyFlag.h"
#include "wellpath/SurveyParam.h"
#include "wellpath/gui/wpMainWindow.h"
#include "wellpath/gui/wpPlot2dView.h"
#include "wellpath/wpSurveyTrack.h"

#include <QDialogButtonBox>
#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSpinBox>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <csignal>
#include <memory>

using namespace testsupport;

namespace {

constexpr double kTime = 1.7e9;
constexpr int kGammaNumber = 1; // the system table that takes the later save

// What the session holds of everything the edits below touch, stored flags only
// (whether a change is still pending is asked separately), for comparing with
// the same file opened again. The Gamma table takes the later save and is left out.
QStringList sessionState()
{
    QStringList lines;
    MwdTables* tables = MwdTables::instance();
    for (const MwdTrackHeader& listed : tables->headers()) {
        const MwdTable* table = tables->table(listed.trackId);
        if (!table || listed.number == kGammaNumber)
            continue;
        const MwdTrackHeader& header = table->header();
        QStringList columns;
        for (const MwdParam& column : header.columns)
            columns << column.name;
        lines << QStringLiteral("table %1 sorted by %2: %3").arg(header.name).arg(header.sortColumn).arg(columns.join(u','));
        for (int row = 0; row < table->rowCount(); ++row) {
            QStringList values;
            for (int column = 0; column < header.columns.size(); ++column)
                values << QString::number(table->value(row, column), 'f', 2);
            lines << QStringLiteral("  %1 flags %2").arg(values.join(u' ')).arg(table->flags(row) & MwdRecord::StoredFlags);
        }
    }
    const MwdBitruns::Item* run = MwdBitruns::instance()->existingCurrent();
    lines << QStringLiteral("current run %1, DAO %2, tool-face correction %3")
                 .arg(run ? run->brNo : -1)
                 .arg(run ? run->dpDAO : MwdNullValue)
                 .arg(run ? run->toolFaceCorrection : MwdNullValue);
    MwdTargets* targets = MwdTargets::instance();
    const MwdTargets::Item* target = targets->item(targets->currentId());
    lines << QStringLiteral("current target %1").arg(target ? target->name : QStringLiteral("none"));
    for (const MwdSurveys::Entry& entry : MwdSurveys::instance()->list()) {
        const wpSurveyTrack* track = MwdSurveys::instance()->track(entry.trackId);
        lines << QStringLiteral("path %1").arg(track->name());
        for (const SurveyStation& station : track->stations())
            lines << QStringLiteral("  MD %1 Inc %2 flags %3 %4")
                         .arg(station.value(SurveyParam::MD), 0, 'f', 2)
                         .arg(station.value(SurveyParam::Inc), 0, 'f', 2)
                         .arg(station.flags & SurveyFlag::StoredMask)
                         .arg(station.comment);
    }
    const QJsonObject bhc = SessionManager::instance()->bhcSettings().toObject();
    lines << QStringLiteral("BHC ") + QString::fromUtf8(QJsonDocument(bhc).toJson(QJsonDocument::Compact));
    // Those in the file and those kept for a later save.
    lines << QStringLiteral("change log entries %1")
                 .arg(sqlValue(QStringLiteral("SELECT count(*) FROM varlog")).toInt()
                      + MwdDatabase::instance()->changeLog().pendingCount());
    return lines;
}

MwdRecord loggingRow(double time, double md, double cps, double api)
{
    MwdRecord record;
    record.values[0] = time;
    record.values[1] = md;
    record.values[3] = cps;
    record.values[4] = api;
    return record;
}

SurveyStation station(double md, double inc)
{
    SurveyStation s;
    s.time = QDateTime::fromSecsSinceEpoch(qint64(kTime + md));
    s.flags = SurveyFlag::Valid;
    s.values[SurveyParam::MD] = md;
    s.values[SurveyParam::Inc] = inc;
    s.values[SurveyParam::AZraw] = 45;
    return s;
}

// The well the edits work on, and the window the operator edits through.
struct Bench {
    MainWindowFixture& f;
    FakeToolTransport& transport;
    SmallFilesystem& disk;
    int memoryId = -1; // a logging table with three rows, sorted by time
    int pathId = -1;   // the operator's survey track "Mine", stations at MD 100, 200, 300
    std::unique_ptr<QWidget> window{};

    ModalAnswerer& modal() { return f.modal(); }
    LwdMainWindow* lwd() const { return qobject_cast<LwdMainWindow*>(window.get()); }
    wpMainWindow* paths() const { return qobject_cast<wpMainWindow*>(window.get()); }
    MwdTableView* memoryView() const
    {
        QTabWidget* tabs = lwd()->tabWidget();
        for (int i = 0; i < tabs->count(); ++i) {
            auto* view = qobject_cast<MwdTableView*>(tabs->widget(i));
            if (view && view->table() && view->table()->header().trackId == memoryId)
                return view;
        }
        return nullptr;
    }
    // The operator's menu on the Memory table's tab; its entry is the first answer queued.
    void showMemoryMenu() { lwd()->showWidgetMenu(memoryView(), lwd()->geometry().center()); }
    void show(QWidget* opened)
    {
        window.reset(opened);
        opened->show();
    }
};

void fillWell(Bench& b)
{
    b.memoryId = TempProject::addLoggingTable(QStringLiteral("Memory"), 100, {"GR_CPS", "GR_API"});
    MwdTable* memory = MwdTables::instance()->table(b.memoryId);
    QVERIFY(memory);
    QVERIFY(memory->appendRecords({loggingRow(kTime, 1000, 60, 30), loggingRow(kTime + 10, 1001, 40, 20),
                                   loggingRow(kTime + 20, 1002, 50, 25)}));
    QVERIFY(memory->setSortColumn(0));

    QVERIFY(TempProject::setCurrentBitRun({.dao = 12.5}) > 0);
    QVERIFY(MwdDatabase::instance()->insertBitrun(*MwdBitruns::instance()->defaultItem()) > 0);
    MwdTargets* targets = MwdTargets::instance();
    QVERIFY(MwdDatabase::instance()->insertTarget(static_cast<MwdTargets::Item&>(*targets->defaultItem())) > 0);
    QVERIFY(sqlExec(QStringLiteral("UPDATE trg SET trgName=CASE WHEN trgId=%1 THEN 'T1' ELSE 'T2' END")
                        .arg(targets->currentId())));
    targets->reload();

    wpSurveyTrack* path = MwdSurveys::instance()->create(QStringLiteral("Mine"));
    QVERIFY(path);
    b.pathId = path->trackId();
    QVERIFY(path->appendStations({station(100, 10), station(200, 20), station(300, 30)}));
    SessionManager::instance()->setBhcSettings(QJsonObject{{"gama_uvk", QJsonObject{{"scale", 1.5}}}});
}

// The well of fillWell in the main window, its file on a small disk of its own
// that the test fills; mounted() is false where the test may not mount one.
struct WellOnSmallDisk {
    QTemporaryDir dir;
    SmallFilesystem disk{dir.filePath(QStringLiteral("disk")), 8 << 20};
    FakeToolTransport transport;
    MainWindowFixture f;
    Bench b{f, transport, disk};
    const QString file = disk.filePath(QStringLiteral("well.db"));

    bool mounted() const { return disk.mounted(); }
    // False when the file refused the well.
    bool made()
    {
        if (!f.window().openDatabase(file, true))
            return false;
        fillWell(b);
        return !QTest::currentTestFailed();
    }
};

int rowWithValue(const QAbstractItemModel* model, int column, const QString& text)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, column).data().toString() == text)
            return row;
    }
    return -1;
}

// The row of MD `md` in the operator's survey track.
int pathRow(const Bench& b, double md)
{
    const wpSurveyTrack* track = MwdSurveys::instance()->track(b.pathId);
    for (int row = 0; row < track->count(); ++row) {
        if (track->stations().at(row).value(SurveyParam::MD) == md)
            return row;
    }
    return -1;
}

QToolButton* toolFaceZero(const QWidget* dialog)
{
    for (QToolButton* button : dialog->findChildren<QToolButton*>()) {
        if (button->text() == QLatin1String("Set Tool Face to 0"))
            return button;
    }
    return nullptr;
}

bool zeroingSent(const FakeToolTransport& transport)
{
    return std::any_of(transport.sentMessages().begin(), transport.sentMessages().end(),
                       [](const QMixMessage& message) { return message.text.find("ZTFA!") != std::string::npos; });
}

enum class Outcome {
    Told,    // the session stays as the file is, and the window says why
    Pending, // the session works with the change, and a later save stores it
    Stored,  // the file took the change: the session works with it
};

using Step = void (*)(Bench&);

struct RefusedEdit {
    const char* name;
    Outcome outcome;
    const char* told; // the start of the window's message: "title|text"
    bool laterSave;
    Step open;         // the operator's window, opened with room on the disk
    Step refusedFirst; // an edit the full disk refuses before the one checked; may be null
    Step edit;         // the edit, on the full disk
    Step check;        // what else must hold after it; may be null
};

void openLwd(Bench& b)
{
    b.show(new LwdMainWindow);
    QVERIFY(b.memoryView());
}

void openPaths(Bench& b)
{
    b.show(new wpMainWindow);
    b.paths()->tabWidget()->setCurrentWidget(b.paths()->tableOf(b.pathId));
}

// Drops GR_CPS: GR_API's values move one column to the left.
void dropColumn(Bench& b)
{
    b.modal().triggerNextMenu({QStringLiteral("Manage columns...")});
    b.modal().answerNext([](QWidget* dialog) {
        auto* schema = qobject_cast<MwdTableSchemaEditDlg*>(dialog);
        QStandardItemModel* model = schema->findChild<QStandardItemModel*>();
        model->removeRow(rowWithValue(model, 0, QStringLiteral("GR_CPS")));
        schema->accept();
    });
    b.modal().clickNext(QMessageBox::Ok);
    b.showMemoryMenu();
}

// Refused, kept for the next save, as the session log says.
void editStationOnFullDisk(Bench& b)
{
    wpSurveyTrack* track = MwdSurveys::instance()->track(b.pathId);
    SurveyStation edited = track->stations().at(pathRow(b, 200));
    edited.comment = QStringLiteral("edited");
    edited.values[SurveyParam::Inc] = 22;
    track->editStation(edited);
    QVERIFY(unsavedChangeCount() > 0);
}

// Asked first; a refusal is told after the question.
void deleteStation300(Bench& b, bool refused)
{
    wpSurveyTableView* view = b.paths()->tableOf(b.pathId);
    view->selectRow(pathRow(b, 300));
    b.modal().clickNext(QMessageBox::Yes);
    if (refused)
        b.modal().clickNext(QMessageBox::Ok);
    view->deleteSelected();
}

void setBhcScale(double scale)
{
    SessionManager::instance()->setBhcSettings(QJsonObject{{"gama_uvk", QJsonObject{{"scale", scale}}}});
}

bool tabNamed(const QTabWidget* tabs, const QString& name)
{
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) == name)
            return true;
    }
    return false;
}

const RefusedEdit kEdits[] = {
    {"column change", Outcome::Told, "Manage columns|The columns could not be changed in the project file", false,
     openLwd, nullptr, dropColumn, nullptr},
    {"column change, then a save", Outcome::Told, "Manage columns|The columns could not be changed in the project file",
     true, openLwd, nullptr, dropColumn, nullptr},
    {"table rename", Outcome::Told, "Rename|The table could not be renamed in the project file", true, openLwd, nullptr,
     [](Bench& b) {
         b.modal().triggerNextMenu({QStringLiteral("Rename...")});
         b.modal().acceptNextInput(QStringLiteral("Renamed"));
         b.modal().clickNext(QMessageBox::Ok);
         b.showMemoryMenu();
     },
     [](Bench& b) { QCOMPARE(b.lwd()->widgetTitle(b.memoryView()), QStringLiteral("Memory")); }},
    {"sort column", Outcome::Told, "Sort|The sort order could not be stored in the project file", true, openLwd,
     nullptr,
     [](Bench& b) {
         b.modal().clickNext(QMessageBox::Ok);
         b.memoryView()->sortByColumn(3);
     },
     nullptr},
    {"table removal", Outcome::Told, "Delete|The table could not be deleted from the project file", true, openLwd,
     nullptr,
     [](Bench& b) {
         b.modal().triggerNextMenu({QStringLiteral("Delete...")});
         b.modal().clickNext(QMessageBox::Yes);
         b.modal().clickNext(QMessageBox::Ok);
         b.showMemoryMenu();
     },
     [](Bench& b) { QVERIFY(b.memoryView() && b.memoryView()->isVisible()); }},
    {"current run", Outcome::Told, "Database error|<b>Could not make the run active</b><br>", true,
     [](Bench& b) { b.show(new BitrunEditDlg); },
     nullptr,
     [](Bench& b) {
         auto* list = child<QTableView>(b.window.get(), "tvBitruns");
         auto* runs = dynamic_cast<BitrunEditDlg::BitrunsModel*>(list->model());
         list->selectRow(rowWithValue(runs, runs->numberColumn, QStringLiteral("2")));
         b.modal().clickNext(QMessageBox::Ok);
         child<QToolButton>(b.window.get(), "bSelect")->click();
     },
     nullptr},
    {"current target", Outcome::Told, "Database error|<b>Could not make the target active</b><br>", true,
     [](Bench& b) { b.show(new TargetEditDlg); },
     nullptr,
     [](Bench& b) {
         auto* list = child<QTableView>(b.window.get(), "tv");
         auto* targets = dynamic_cast<TargetEditDlg::TargetsModel*>(list->model());
         list->selectRow(rowWithValue(targets, targets->nameColumn, QStringLiteral("T2")));
         b.modal().clickNext(QMessageBox::Ok);
         child<QToolButton>(b.window.get(), "bSelect")->click();
     },
     nullptr},
    {"tool face zeroed", Outcome::Told, "Set Tool Face to 0|The DAO could not be stored in the project file", true,
     [](Bench& b) {
         b.show(new ToolDpTestDlg);
         b.transport.receiveFromBus({"Diag01MPTx20", "Ver:\"uvDPU V1.5.10 vDPU\""});
         b.transport.receiveFromBus({"Diag01MPTx20", "TFO:20"});
         QTRY_VERIFY(toolFaceZero(b.window.get())->isEnabled());
     },
     nullptr,
     [](Bench& b) {
         b.modal().clickNext(QMessageBox::Yes);
         b.modal().clickNext(QMessageBox::Ok);
         toolFaceZero(b.window.get())->click();
     },
     // The tool keeps its tool face as the run keeps its DAO, which corrects it.
     [](Bench& b) { QVERIFY(!zeroingSent(b.transport)); }},
    {"survey path rename", Outcome::Told, "Rename|The path could not be renamed in the project file", true, openPaths,
     nullptr,
     [](Bench& b) {
         b.modal().acceptNextInput(QStringLiteral("Renamed"));
         b.modal().clickNext(QMessageBox::Ok);
         b.paths()->renamePath();
     },
     [](Bench& b) {
         QTabWidget* tabs = b.paths()->tabWidget();
         QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("Mine"));
     }},
    {"station delete after a refused station edit", Outcome::Told,
     "Delete surveys|The surveys could not be deleted from the project file", true, openPaths, editStationOnFullDisk,
     [](Bench& b) { deleteStation300(b, true); },
     [](Bench&) { QVERIFY(unsavedChangeCount() > 0); }},
    // The delete goes through, and the other station keeps its edit, which goes with it.
    {"station delete taken while a station edit is pending", Outcome::Stored, "", true, openPaths,
     editStationOnFullDisk,
     [](Bench& b) {
         b.disk.free();
         deleteStation300(b, false);
     },
     [](Bench& b) {
         const SurveyStation& edited = MwdSurveys::instance()->track(b.pathId)->stations().at(pathRow(b, 200));
         QCOMPARE(edited.value(SurveyParam::Inc), 22.0);
         QCOMPARE(edited.comment, QStringLiteral("edited"));
     }},
    {"per-well setting", Outcome::Pending, "", true, [](Bench&) {}, nullptr, [](Bench&) { setBhcScale(2.5); }, nullptr},
    {"per-well setting whose retry is refused too", Outcome::Pending, "", true, [](Bench&) {}, nullptr,
     [](Bench&) {
         setBhcScale(2.5);
         retryUnsavedRows();
     },
     [](Bench&) { QVERIFY(MwdWellConfig::instance()->isPending("BHC")); }},
    // The value the file took is the one read and kept, not the refused one before it.
    {"per-well setting stored after a refused one", Outcome::Stored, "", true, [](Bench&) {},
     [](Bench&) { setBhcScale(2.5); },
     [](Bench& b) {
         b.disk.free();
         setBhcScale(3.5);
     },
     [](Bench&) { QVERIFY(!MwdWellConfig::instance()->isPending("BHC")); }},
    // Taken with the new header, the rows' write alone meets the full disk: every row
    // rewritten first puts more into the file than the disk has room for.
    {"column change with only the rows refused", Outcome::Told,
     "Manage columns|The columns could not be changed in the project file", true, openLwd, nullptr,
     [](Bench& b) {
         b.disk.free();
         QVERIFY(sqlExec(QStringLiteral("CREATE TABLE ballast (b BLOB)")));
         QVERIFY(sqlExec(QStringLiteral("CREATE TEMP TRIGGER fillDisk BEFORE UPDATE ON main.nv BEGIN "
                                        "INSERT INTO ballast VALUES (zeroblob(16777216)); END")));
         dropColumn(b);
     },
     [](Bench&) { QVERIFY(sqlExec(QStringLiteral("DROP TRIGGER fillDisk"))); }},
    {"new logging table", Outcome::Told, "New|The table could not be added to the project file", true, openLwd,
     nullptr,
     [](Bench& b) {
         b.modal().triggerNextMenu({QStringLiteral("New...")});
         b.modal().acceptNextInput(QStringLiteral("Fresh"));
         b.modal().clickNext(QMessageBox::Ok);
         b.showMemoryMenu();
     },
     [](Bench& b) { QVERIFY(!tabNamed(b.lwd()->tabWidget(), QStringLiteral("Fresh"))); }},
    {"new survey path", Outcome::Told, "New|The path could not be added to the project file", true, openPaths,
     nullptr,
     [](Bench& b) {
         b.modal().acceptNextInput(QStringLiteral("Fresh"));
         b.modal().clickNext(QMessageBox::Ok);
         b.paths()->newPath();
     },
     [](Bench& b) { QVERIFY(!tabNamed(b.paths()->tabWidget(), QStringLiteral("Fresh"))); }},
    {"target added", Outcome::Told, "Database error|<b>Could not insert row</b><br>", true,
     [](Bench& b) { b.show(new TargetEditDlg); },
     nullptr,
     [](Bench& b) {
         b.modal().clickNext(QMessageBox::Ok);
         child<QToolButton>(b.window.get(), "bAdd")->click();
     },
     [](Bench& b) {
         auto* editor = qobject_cast<TargetEditDlg*>(b.window.get());
         QVERIFY(!editor->isEditing());
         QCOMPARE(child<QTableView>(editor, "tv")->model()->rowCount(), 2);
     }},
    // Written at every complete tool face, corrected by the run's DAO.
    {"tool-face change log", Outcome::Pending, "", true, [](Bench&) {}, nullptr,
     [](Bench& b) {
         DecodedValue toolFace;
         toolFace.parameterId = SurveyParam::GHS;
         toolFace.name = "GHS";
         toolFace.value = 100;
         toolFace.quality = 100;
         toolFace.complete = true;
         b.f.window().onDecodedValue(toolFace);
     },
     [](Bench& b) {
         const QStringList lines = b.f.sessionLines();
         const bool told = std::any_of(lines.begin(), lines.end(), [](const QString& line) {
             return line.contains(QStringLiteral("could not be saved")) && line.contains(QStringLiteral("full"));
         });
         QVERIFY2(told, qPrintable(lines.join(u'\n')));
     }},
};

// A value of the Memory table's first row changed in its row editor: the "Save"
// box says the file refused it.
void editMemoryRow(Bench& b)
{
    b.modal().answerNext([](QWidget* dialog) {
        dialog->findChild<QTableWidget*>()->item(3, 0)->setText(QStringLiteral("61"));
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    b.modal().clickNext(QMessageBox::Ok);
    MwdTableView* view = b.memoryView();
    view->editRecord(view->model()->index(0, 3));
}

// A refusal of each kind of box: a refusal told, the run's own box, a question
// answered before it, and the "Save" box of a change kept for a later save.
struct ToldEdit {
    const char* name;
    Step open = nullptr; // none: those of the refused edit of the name
    Step edit = nullptr;
};

const ToldEdit kToldEdits[] = {
    {"sort column"},
    {"current run"},
    {"survey path rename"},
    {"row edit kept for a later save", openLwd, editMemoryRow},
};

const RefusedEdit* refusedEditNamed(const char* name)
{
    for (const RefusedEdit& edit : kEdits) {
        if (qstrcmp(edit.name, name) == 0)
            return &edit;
    }
    return nullptr;
}

// A window whose state the project file keeps, and an operator's change of it.
struct StateWindow {
    const char* name;
    const char* action; // the main window's menu action that opens it
    const char* className;
    const char* key; // its per-well setting
    void (*change)(QWidget* window);
};

void zoomIntoThePlot(QWidget* window)
{
    auto* paths = qobject_cast<wpMainWindow*>(window);
    auto* view = paths->findChild<mwdplot::wpPlot2dView*>();
    paths->tabWidget()->setCurrentWidget(view);
    // Painted once, the plots show their ranges.
    view->plan()->repaint();
    view->section()->repaint();
    for (QAction* action : view->actions()) {
        if (action->text() == QLatin1String("Zoom &In"))
            action->trigger();
    }
}

void hideTvdColumns(QWidget* window)
{
    for (QCheckBox* box : window->findChildren<QCheckBox*>()) {
        if (box->text() == QLatin1String("TVD"))
            box->setChecked(false);
    }
}

const StateWindow kStateWindows[] = {
    {"Directional graph zoomed in", "actionMwdSurveys", "wpMainWindow", "mwdplot3", zoomIntoThePlot},
    {"Compare surveys without TVD", "actionCompareSurveys", "wpCompareProfiles", "wpCompare", hideTvdColumns},
};

enum class Leaving { Quit, Terminate, OpenAnother };

} // namespace

class RefusedEditsTest : public QObject {
    Q_OBJECT
private slots:
    void refusedEditLeavesTheSessionAsTheFile_data();
    void refusedEditLeavesTheSessionAsTheFile();
    void fullDiskIsToldInTheOperatorsLanguage_data();
    void fullDiskIsToldInTheOperatorsLanguage();
    void windowStateIsStoredOrCountedBeforeTheProjectIsLeft_data();
    void windowStateIsStoredOrCountedBeforeTheProjectIsLeft();
    void windowsOwnQuestionAtQuitComesBeforeTheCount();
};

void RefusedEditsTest::refusedEditLeavesTheSessionAsTheFile_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kEdits)); ++i)
        QTest::newRow(kEdits[i].name) << i;
}

void RefusedEditsTest::refusedEditLeavesTheSessionAsTheFile()
{
    QFETCH(int, index);
    const RefusedEdit& edit = kEdits[index];
    WellOnSmallDisk well;
    if (!well.mounted())
        QSKIP(qPrintable(well.disk.error()));
    QVERIFY(well.made());
    MainWindowFixture& f = well.f;
    SmallFilesystem& disk = well.disk;
    Bench& b = well.b;
    const QString& file = well.file;
    edit.open(b);
    if (QTest::currentTestFailed())
        return;
    sessionState(); // every table and path opened while there is room
    MwdTable* gamma = nullptr;
    for (const MwdTrackHeader& header : MwdTables::instance()->headers()) {
        if (header.number == kGammaNumber)
            gamma = MwdTables::instance()->table(header.trackId);
    }
    QVERIFY(gamma);

    QTRY_VERIFY(cutLog());
    disk.fill();
    if (edit.refusedFirst)
        edit.refusedFirst(b);
    const QStringList before = sessionState();
    const qsizetype seenBefore = f.modal().seen().size();
    const qsizetype loggedBefore = f.sessionLines().size();
    edit.edit(b);
    const QStringList after = sessionState();
    if (edit.outcome == Outcome::Told) {
        QCOMPARE(after, before);
        QVERIFY(f.modal().waitAllAnswered());
        const QStringList seen = f.modal().seen().mid(seenBefore);
        QVERIFY(!seen.isEmpty());
        QVERIFY2(seen.last().startsWith(QLatin1String(edit.told)) && seen.last().contains(QStringLiteral("full")),
                 qPrintable(seen.last()));
        // Nothing of it is kept for a later save, and the log does not say so.
        for (const QString& line : f.sessionLines().mid(loggedBefore))
            QVERIFY2(!line.contains(QStringLiteral("saved again with the next save")), qPrintable(line));
    } else if (edit.outcome == Outcome::Pending) {
        QVERIFY(after != before);
        QVERIFY(unsavedChangeCount() > 0);
    } else {
        QVERIFY(after != before);
    }
    if (edit.check)
        edit.check(b);
    if (QTest::currentTestFailed())
        return;

    disk.free();
    // An ordinary save with room again takes what is pending along; whatever it announces,
    // the file opened again below holds what the session does.
    if (edit.laterSave) {
        QVERIFY(gamma->appendRecords({loggingRow(kTime + 30, 1003, 70, 35)}));
        QTRY_COMPARE(unsavedChangeCount(), 0);
        f.processEvents();
        QCOMPARE(sessionState(), after);
    }
    b.window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(unsavedChangeCount(), 0);
    QVERIFY(f.window().openDatabase(file, false));
    QCOMPARE(sessionState(), after);
}

void RefusedEditsTest::fullDiskIsToldInTheOperatorsLanguage_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kToldEdits)); ++i)
        QTest::newRow(kToldEdits[i].name) << i;
}

// SQLite says "database or disk is full" in English whatever the language: the box
// says it in Russian first, SQLite's text after it.
void RefusedEditsTest::fullDiskIsToldInTheOperatorsLanguage()
{
    QFETCH(int, index);
    const ToldEdit& told = kToldEdits[index];
    const RefusedEdit* refused = refusedEditNamed(told.name);
    const Step open = told.open ? told.open : refused->open;
    const Step edit = told.edit ? told.edit : refused->edit;
    WellOnSmallDisk well;
    if (!well.mounted())
        QSKIP(qPrintable(well.disk.error()));
    QVERIFY(well.made());
    MainWindowFixture& f = well.f;
    f.switchLanguage(QStringLiteral("Russian"));
    open(well.b);
    sessionState(); // every table and path opened while there is room
    QTRY_VERIFY(cutLog());
    well.disk.fill();
    const qsizetype seenBefore = f.modal().seen().size();
    edit(well.b);
    QVERIFY(f.modal().waitAllAnswered());
    const QStringList seen = f.modal().seen().mid(seenBefore);
    well.disk.free();
    retryUnsavedRows();
    f.switchLanguage(QStringLiteral("English"));
    QVERIFY(!seen.isEmpty());
    QVERIFY2(seen.last().contains(QStringLiteral("Диск с файлом проекта заполнен (SqlError: database or disk is full")),
             qPrintable(seen.last()));
}

void RefusedEditsTest::windowStateIsStoredOrCountedBeforeTheProjectIsLeft_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("leaving");
    QTest::addColumn<bool>("full");
    const char* ways[] = {"Quit", "SIGTERM", "another project opened"};
    for (int window = 0; window < int(std::size(kStateWindows)); ++window) {
        for (int leaving = 0; leaving < int(std::size(ways)); ++leaving) {
            for (bool full : {false, true})
                QTest::addRow("%s, %s, %s", kStateWindows[window].name, ways[leaving], full ? "disk full" : "room")
                    << window << leaving << full;
        }
    }
}

// Nothing is written after the question: what a window keeps in the project file
// is stored as it changes, so that the file holds it when the project is left, or
// the question counts it (the exit status and stderr, when ended by a signal).
void RefusedEditsTest::windowStateIsStoredOrCountedBeforeTheProjectIsLeft()
{
    QFETCH(int, window);
    QFETCH(int, leaving);
    QFETCH(bool, full);
    const StateWindow& state = kStateWindows[window];
    QTemporaryDir dir;
    SmallFilesystem disk(dir.filePath(QStringLiteral("disk")), 8 << 20);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.error()));
    const QString other = dir.filePath(QStringLiteral("other.db"));
    QVERIFY(MwdDatabase::instance()->create(other));
    MainWindowFixture f;
    f.window().show();
    const QString file = disk.filePath(QStringLiteral("well.db"));
    QVERIFY(f.window().openDatabase(file, true));
    wpSurveyTrack* path = MwdSurveys::instance()->create(QStringLiteral("Mine"));
    QVERIFY(path && path->appendStations({station(100, 10), station(200, 20), station(300, 30)}));
    f.trigger(state.action);
    const QPointer<QWidget> opened = findTopLevelWindow(state.className);
    QVERIFY(opened);

    QTRY_VERIFY(cutLog());
    if (full)
        disk.fill();
    const QString before = storedSetting(file, state.key);
    state.change(opened);
    const QString changed = projectSettingValue(state.key).toString();
    QVERIFY(changed != before);
    QCOMPARE(unsavedChangeCount(), full ? 1 : 0);

    QString atQuestion = QStringLiteral("not asked");
    const auto yes = [&](QWidget* box) {
        atQuestion = storedSetting(file, state.key);
        qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
    };
    const QString lost = QStringLiteral("Changes that could not be saved to the project file: 1.\nThey will be lost. ");
    switch (Leaving(leaving)) {
    case Leaving::Quit:
        f.modal().answerNext(yes);
        QVERIFY(f.window().close());
        QVERIFY(f.modal().waitAllAnswered());
        QCOMPARE(f.modal().lastSeenText(), full ? QStringLiteral("Quit|") + lost + QStringLiteral("Quit anyway?")
                                                : QStringLiteral("Quit|Are you sure to quit?"));
        break;
    case Leaving::Terminate: {
        if (full)
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral(
                                                    "^1 changes could not be saved to the project file and are lost: .+")));
        TerminationSignals termination;
        connect(&termination, &TerminationSignals::received, &f.window(), &vMainWnd::quitWithoutQuestion);
        ::raise(SIGTERM);
        QCOMPARE(f.window().runEventLoop(), full ? EXIT_FAILURE : EXIT_SUCCESS);
        QVERIFY(!f.window().isVisible());
        QVERIFY(f.modal().seen().isEmpty());
        break;
    }
    case Leaving::OpenAnother:
        f.modal().chooseNextFile(other);
        if (full)
            f.modal().answerNext(yes);
        f.trigger("actionFileOpen");
        QVERIFY(f.modal().waitAllAnswered());
        QCOMPARE(MwdDatabase::instance()->fileName(), other);
        if (full)
            QCOMPARE(f.modal().lastSeenText(),
                     QStringLiteral("Open project|") + lost + QStringLiteral("Open another project anyway?"));
        else
            QCOMPARE(f.modal().seen().size(), 1); // the file dialog only
        break;
    }
    // The window is gone and wrote nothing as it went: the file holds the change, or
    // it was counted as lost.
    QTRY_VERIFY(opened.isNull());
    const QString left = storedSetting(file, state.key);
    QCOMPARE(left, full ? before : changed);
    if (atQuestion != QLatin1String("not asked"))
        QCOMPARE(atQuestion, left);
}

// A window that asks about its own changes as it closes asks before the program
// counts what is lost: a Yes there that the full disk refuses is counted and asked
// about again, and a No keeps the program, which saves it once there is room.
void RefusedEditsTest::windowsOwnQuestionAtQuitComesBeforeTheCount()
{
    QTemporaryDir dir;
    SmallFilesystem disk(dir.filePath(QStringLiteral("disk")), 8 << 20);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.error()));
    MainWindowFixture f;
    f.window().show();
    const QString file = disk.filePath(QStringLiteral("well.db"));
    QVERIFY(f.window().openDatabase(file, true));
    f.trigger("actionEditMode");
    auto* editor = qobject_cast<MwdToolConfigDlg*>(findTopLevelWindow("MwdToolConfigDlg"));
    QVERIFY(editor);
    auto* delay = editor->findChild<QSpinBox*>(QStringLiteral("TxDT"));
    QVERIFY(delay);
    delay->setValue(delay->value() == delay->maximum() ? delay->value() - 1 : delay->value() + 1);
    const QString stored = storedSetting(file, "tensor");
    QTRY_VERIFY(cutLog());
    disk.fill();

    f.modal().clickNext(QMessageBox::Yes); // Are you sure to quit?
    f.modal().clickNext(QMessageBox::Yes); // Save modified configuration
    f.modal().clickNext(QMessageBox::No);
    QVERIFY(!f.window().close());
    QVERIFY(f.modal().waitAllAnswered());
    const QStringList seen = f.modal().seen();
    QCOMPARE(seen.size(), 3);
    QCOMPARE(seen[0], QStringLiteral("Quit|Are you sure to quit?"));
    QVERIFY2(seen[1].startsWith(QStringLiteral("Save modified configuration|")), qPrintable(seen[1]));
    QCOMPARE(seen[2], QStringLiteral("Quit|Changes that could not be saved to the project file: 1.\n"
                                     "They will be lost. Quit anyway?"));
    QVERIFY(f.window().isVisible());
    QVERIFY(MwdWellConfig::instance()->isPending("tensor"));
    const QString saved = projectSettingValue("tensor").toString();
    QVERIFY(saved != stored);
    QCOMPARE(storedSetting(file, "tensor"), stored);

    disk.free();
    f.modal().clickNext(QMessageBox::Yes);
    QVERIFY(f.window().close());
    QVERIFY(f.modal().waitAllAnswered());
    QCOMPARE(f.modal().lastSeenText(), QStringLiteral("Quit|Are you sure to quit?"));
    QCOMPARE(storedSetting(file, "tensor"), saved);
}

VELMORA_TEST_MAIN(RefusedEditsTest)
#include "tst_refused_edits.moc"
