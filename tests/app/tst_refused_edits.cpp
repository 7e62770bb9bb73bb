// Edits of stored things made through the program's windows while the disk of the
// project file is full. Each edit takes effect in the session only once the file
// took it, and is told in the window that asked when the file refused it; or the
// change is kept pending and stored with a later save. Either way the session
// equals the file opened again, and no later save leaves the file behind.
#include "app/vMainWnd.h"
#include "downhole/well/ToolDpTestDlg.h"
#include "logs/LwdMainWindow.h"
#include "project/MwdBitruns.h"
#include "project/MwdDatabase.h"
#include "project/MwdRecord.h"
#include "project/MwdSurveys.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "project/MwdTargets.h"
#include "project/MwdWell.h"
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
#include "wellpath/wpSurveyTrack.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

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
    lines << QStringLiteral("current run %1, DAO %2").arg(run ? run->brNo : -1).arg(run ? run->dpDAO : MwdNullValue);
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

// The log beside the open file keeps the room it took and would take a change there;
// cut back to nothing, it needs room the full disk no longer has.
bool cutLog()
{
    QSqlQuery checkpoint;
    return checkpoint.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) && checkpoint.next()
        && checkpoint.value(0).toInt() == 0;
}

// The well the edits work on, and the window the operator edits through.
struct Bench {
    MainWindowFixture& f;
    FakeToolTransport& transport;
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
     "Delete surveys|The surveys could not be deleted from the project file", true, openPaths,
     [](Bench& b) {
         // Refused, kept for the next save, as the session log says.
         wpSurveyTrack* track = MwdSurveys::instance()->track(b.pathId);
         SurveyStation edited = track->stations().at(pathRow(b, 200));
         edited.comment = QStringLiteral("edited");
         edited.values[SurveyParam::Inc] = 22;
         track->editStation(edited);
         QVERIFY(unsavedChangeCount() > 0);
     },
     [](Bench& b) {
         wpSurveyTableView* view = b.paths()->tableOf(b.pathId);
         view->selectRow(pathRow(b, 300));
         b.modal().clickNext(QMessageBox::Yes);
         b.modal().clickNext(QMessageBox::Ok);
         view->deleteSelected();
     },
     [](Bench&) { QVERIFY(unsavedChangeCount() > 0); }},
    {"per-well setting", Outcome::Pending, "", true, [](Bench&) {}, nullptr,
     [](Bench&) {
         SessionManager::instance()->setBhcSettings(QJsonObject{{"gama_uvk", QJsonObject{{"scale", 2.5}}}});
     },
     nullptr},
};

} // namespace

class RefusedEditsTest : public QObject {
    Q_OBJECT
private slots:
    void refusedEditLeavesTheSessionAsTheFile_data();
    void refusedEditLeavesTheSessionAsTheFile();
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
    QTemporaryDir dir;
    SmallFilesystem disk(dir.filePath(QStringLiteral("disk")), 8 << 20);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.error()));
    FakeToolTransport transport;
    MainWindowFixture f;
    const QString file = disk.filePath(QStringLiteral("well.db"));
    QVERIFY(f.window().openDatabase(file, true));
    Bench b{f, transport};
    fillWell(b);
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
    } else {
        QVERIFY(after != before);
        QVERIFY(unsavedChangeCount() > 0);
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

VELMORA_TEST_MAIN(RefusedEditsTest)
#include "tst_refused_edits.moc"
