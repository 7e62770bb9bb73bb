#include "logs/lwdTableView.h"
#include "project/MwdDatabase.h"
#include "project/MwdSurveys.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "project/gui/MwdRecordEditDlg.h"
#include "project/gui/MwdTableModel.h"
#include "project/gui/UnsavedRowsWarning.h"
#include "tests/logs/LogWellFixture.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/SmallFilesystem.h"
#include "tests/support/TestMain.h"
#include "tests/wellpath/WellpathFixture.h"
#include "wellpath/gui/wpSurveyTableView.h"
#include "wellpath/wpSurveyTrack.h"

#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>
#include <optional>

using namespace testsupport;

namespace {

constexpr double A = MwdNullValue;
constexpr double T = 1.7e9; // a time of the rows, in seconds since the epoch

// While it lives the project file takes no new rows nor stations, as on a full disk.
struct NoNewRows {
    NoNewRows()
    {
        for (const char* table : {"nv", "mwd"})
            sqlExec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT ON %1 "
                                   "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")
                        .arg(QLatin1String(table)));
    }
    ~NoNewRows()
    {
        for (const char* table : {"nv", "mwd"})
            sqlExec(QStringLiteral("DROP TRIGGER refuse_%1").arg(QLatin1String(table)));
    }
    NoNewRows(const NoNewRows&) = delete;
    NoNewRows& operator=(const NoNewRows&) = delete;
};

// Rows arrive while a tool waits for the operator: decoded rows into the logging
// table, stations into the survey path. The tool acts on what it was opened on.
struct Bench {
    TempProject project;
    ModalAnswerer modal;
    int trackId = -1;
    std::unique_ptr<lwdTableView> rows;
    std::unique_ptr<wpSurveyTableView> stations;
    std::optional<NoNewRows> disk;

    MwdTable* table() const { return MwdTables::instance()->table(trackId); }
    wpSurveyTrack* path() const { return MwdSurveys::instance()->track(trackId); }

    // A logging table Date, MD, TVD, AA sorted by `sortColumn`, holding (time, MD, AA) rows;
    // with `refused`, the file takes its rows no more (nor the ones that arrive later).
    void showTable(int sortColumn, const QList<QList<double>>& values, bool refused)
    {
        trackId = TempProject::addLoggingTable(QStringLiteral("Gamma"), 20, {"AA"});
        QVERIFY(table());
        QVERIFY(table()->setSortColumn(sortColumn));
        if (refused)
            disk.emplace();
        for (const QList<double>& row : values)
            arrive(row);
        rows = std::make_unique<lwdTableView>();
        rows->setModel(new MwdTableModel(table(), rows.get()));
        rows->resize(600, 300);
        rows->show();
    }
    // A decoded row comes in: (time, MD, AA).
    void arrive(const QList<double>& row) const
    {
        MwdRecord record;
        record.values[0] = row[0];
        record.values[1] = row[1];
        record.values[3] = row[2];
        QCOMPARE(table()->appendRecords({record}), !disk);
    }
    QModelIndex cell(int row, int column) const { return rows->model()->index(row, column); }

    // An operator's path of stations at these depths; with `refused`, only the first is stored.
    void showPath(const QList<double>& mds, bool refused)
    {
        wpSurveyTrack* track = trackOf({directional(mds.first(), 1, 10)}, QStringLiteral("Mine"));
        QVERIFY(track);
        trackId = track->trackId();
        if (refused)
            disk.emplace();
        for (double md : mds.mid(1))
            QCOMPARE(track->appendStation(directional(md, 1, 10)) != -1, !disk);
        stations = std::make_unique<wpSurveyTableView>(trackId);
        stations->show();
    }
    int stationRow(double md) const
    {
        const QList<SurveyStation>& list = path()->stations();
        for (int row = 0; row < list.size(); ++row) {
            if (list[row].value(SurveyParam::MD) == md)
                return row;
        }
        return -1;
    }
};

QString number(double value)
{
    return value == A ? QStringLiteral("-") : QString::number(value, 'f', 1);
}

// The rows in table order as time, MD and AA, relative to T.
QStringList tableState(const Bench& b)
{
    QStringList state;
    const MwdTable* table = b.table();
    for (int row = 0; table && row < table->rowCount(); ++row)
        state << QStringLiteral("%1 %2 %3").arg(number(table->value(row, 0) - T), number(table->value(row, 1)),
                                                 number(table->value(row, 3)));
    return state;
}

// The stations in track order as MD and inclination.
QStringList pathState(const Bench& b)
{
    QStringList state;
    for (const SurveyStation& station : b.path() ? b.path()->stations() : QList<SurveyStation>())
        state << QStringLiteral("%1 %2").arg(number(station.value(SurveyParam::MD)), number(station.value(SurveyParam::Inc)));
    return state;
}

void clickOk(QWidget* dialog)
{
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

void typeMd(QWidget* dialog, const QString& md)
{
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("MD"));
    edit->setText(md);
    emit edit->editingFinished();
}

// Row 1 (MD 20, AA 2) edited to AA 99 while a row at MD 5 sorts in before it.
void editRow(Bench& b, bool refused)
{
    b.showTable(1, {{T, 10, 1}, {T + 10, 20, 2}, {T + 20, 30, 3}}, refused);
    b.modal.answerNext([&b](QWidget* dialog) {
        b.arrive({T - 10, 5, A});
        qobject_cast<MwdRecordEditDlg*>(dialog)->valueTable->item(3, 0)->setText(QStringLiteral("99"));
        clickOk(dialog);
    });
    if (refused)
        b.modal.clickNext(QMessageBox::Ok); // the save the full disk refused
    b.rows->editRecord(b.cell(1, 3));
}

void editStoredRow(Bench& b)
{
    editRow(b, false);
}

void editRefusedRow(Bench& b)
{
    editRow(b, true);
}

// The depths between the selected ends filled in while a row sorts in before the first.
void interpolateDepth(Bench& b)
{
    b.showTable(0, {{T, 1000, A}, {T + 10, 1, A}, {T + 20, 2, A}, {T + 30, 1030, A}}, false);
    b.rows->selectionModel()->select(QItemSelection(b.cell(0, 0), b.cell(3, 0)),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    b.modal.answerNext([&b](QWidget* dialog) {
        b.arrive({T - 100, 500, A});
        clickOk(dialog);
    });
    b.modal.clickNext(QMessageBox::Yes); // the depths between are overwritten
    b.rows->interpolateDepth();
}

// Times from the current row (T + 10) on moved by 1000 s while a row sorts in before it.
void synchronizeTime(Bench& b)
{
    b.showTable(0, {{T, 10, A}, {T + 10, 20, A}, {T + 20, 30, A}}, false);
    b.rows->setCurrentIndex(b.cell(1, 1));
    b.modal.answerNext([&b](QWidget* dialog) {
        b.arrive({T - 100, 5, A});
        auto* edit = dialog->findChild<QDateTimeEdit*>();
        edit->setDateTime(edit->dateTime().addSecs(1000));
        qobject_cast<QDialog*>(dialog)->accept();
    });
    b.rows->timeSync();
}

// The AA cell of MD 20 cleared while a row at MD 5 sorts in before it.
void clearItem(Bench& b)
{
    b.showTable(1, {{T, 10, 1}, {T + 10, 20, 2}, {T + 20, 30, 3}}, false);
    b.rows->setSelectionBehavior(QAbstractItemView::SelectItems);
    b.rows->selectionModel()->select(b.cell(1, 3), QItemSelectionModel::Select);
    b.modal.answerNext([&b](QWidget* dialog) {
        b.arrive({T - 10, 5, A});
        qobject_cast<QMessageBox*>(dialog)->button(QMessageBox::Yes)->click();
    });
    b.rows->deleteSelection();
}

// The station at MD 400, which the full disk refused as it did the one at 300, moved
// to 450 while a station at MD 200, refused too, sorts in before it.
void editRefusedStation(Bench& b)
{
    b.showPath({100, 300, 400}, true);
    b.modal.answerNext([&b](QWidget* dialog) {
        QCOMPARE(b.path()->appendStation(directional(200, 1, 10)), -1);
        typeMd(dialog, QStringLiteral("450"));
        qobject_cast<QDialog*>(dialog)->accept();
    });
    b.stations->editRow(b.stations->model()->index(b.stationRow(400), 1));
}

struct WaitingEdit {
    const char* name;
    void (*run)(Bench&); // builds what it edits, opens the tool and answers it, a row arriving meanwhile
    QStringList (*state)(const Bench&);
    QStringList expected;
};

const WaitingEdit kEdits[] = {
    {"row editor", editStoredRow, tableState, {"-10.0 5.0 -", "0.0 10.0 1.0", "10.0 20.0 99.0", "20.0 30.0 3.0"}},
    {"row editor on rows the file refused", editRefusedRow, tableState,
     {"-10.0 5.0 -", "0.0 10.0 1.0", "10.0 20.0 99.0", "20.0 30.0 3.0"}},
    {"depth interpolation", interpolateDepth, tableState,
     {"-100.0 500.0 -", "0.0 1000.0 -", "10.0 1010.0 -", "20.0 1020.0 -", "30.0 1030.0 -"}},
    {"time synchronization", synchronizeTime, tableState,
     {"-100.0 5.0 -", "0.0 10.0 -", "1010.0 20.0 -", "1020.0 30.0 -"}},
    {"clearing a cell", clearItem, tableState, {"-10.0 5.0 -", "0.0 10.0 1.0", "10.0 20.0 -", "20.0 30.0 3.0"}},
    {"station editor on stations the file refused", editRefusedStation, pathState,
     {"100.0 1.0", "200.0 1.0", "300.0 1.0", "450.0 1.0"}},
};

// A tool opened on a row or station that is deleted while its dialog waits.
struct GoneEdit {
    const char* name;
    void (*run)(Bench&);
    const char* told; // "title|text" of the tool's refusal
    QStringList (*state)(const Bench&);
    QStringList expected;
};

const GoneEdit kGoneEdits[] = {
    {"row editor",
     [](Bench& b) {
         b.showTable(1, {{T, 10, 1}, {T + 10, 20, 2}, {T + 20, 30, 3}}, false);
         b.modal.answerNext([&b](QWidget* dialog) {
             QVERIFY(b.table()->removeRecords(1, 1)); // the row the tool was opened on
             qobject_cast<MwdRecordEditDlg*>(dialog)->valueTable->item(3, 0)->setText(QStringLiteral("99"));
             clickOk(dialog);
         });
         b.modal.clickNext(QMessageBox::Ok);
         b.rows->editRecord(b.cell(1, 3));
     },
     "Edit survey|The rows are no longer in the table: nothing was changed.", tableState,
     {"0.0 10.0 1.0", "20.0 30.0 3.0"}},
    {"depth interpolation",
     [](Bench& b) {
         b.showTable(0, {{T, 1000, A}, {T + 10, 1, A}, {T + 20, 2, A}, {T + 30, 1030, A}}, false);
         b.rows->selectionModel()->select(QItemSelection(b.cell(0, 0), b.cell(3, 0)),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
         b.modal.answerNext([&b](QWidget* dialog) {
             QVERIFY(b.table()->removeRecords(0, 1)); // the first end
             clickOk(dialog);
         });
         b.modal.clickNext(QMessageBox::Ok);
         b.rows->interpolateDepth();
     },
     "Interpolation|The rows are no longer in the table: nothing was changed.", tableState,
     {"10.0 1.0 -", "20.0 2.0 -", "30.0 1030.0 -"}},
    {"time synchronization",
     [](Bench& b) {
         b.showTable(0, {{T, 10, A}, {T + 10, 20, A}, {T + 20, 30, A}}, false);
         b.rows->setCurrentIndex(b.cell(1, 1));
         b.modal.answerNext([&b](QWidget* dialog) {
             QVERIFY(b.table()->removeRecords(1, 1)); // the row the tool was opened on
             auto* edit = dialog->findChild<QDateTimeEdit*>();
             edit->setDateTime(edit->dateTime().addSecs(1000));
             qobject_cast<QDialog*>(dialog)->accept();
         });
         b.modal.clickNext(QMessageBox::Ok);
         b.rows->timeSync();
     },
     "Time synchronization|The rows are no longer in the table: nothing was changed.", tableState,
     {"0.0 10.0 -", "20.0 30.0 -"}},
    {"station editor",
     [](Bench& b) {
         b.showPath({100, 200, 300}, false);
         b.modal.answerNext([&b](QWidget* dialog) {
             QVERIFY(b.path()->deleteRows({b.stationRow(200)}));
             typeMd(dialog, QStringLiteral("250"));
             qobject_cast<QDialog*>(dialog)->accept();
         });
         b.modal.clickNext(QMessageBox::Ok);
         b.stations->editRow(b.stations->model()->index(b.stationRow(200), 1));
     },
     "Edit survey|The survey is no longer in the track: nothing was changed.", pathState,
     {"100.0 1.0", "300.0 1.0"}},
};

// Tools that act on the selected rows of the logging table, with their dialog or question
// answered; `meanwhile` runs while it is open.
struct SelectionTool {
    const char* name;
    const char* title; // of the tool's window
    void (*open)(lwdTableView&);
    bool itemsSelected;
};

const SelectionTool kSelectionTools[] = {
    {"relocation", "Relocate Section", [](lwdTableView& view) { view.relocateSelection(); }, false},
    {"borehole correction", "Borehole Correction", [](lwdTableView& view) { view.boreholeCorrection(); }, false},
    {"deleting rows", "Delete", [](lwdTableView& view) { view.deleteSelection(); }, false},
    {"clearing cells", "Delete", [](lwdTableView& view) { view.deleteSelection(); }, true},
};

void answerTool(QWidget* dialog)
{
    if (auto* input = qobject_cast<QInputDialog*>(dialog)) {
        input->setDoubleValue(5);
        input->accept();
    } else if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        box->button(QMessageBox::Yes)->click();
    } else {
        qobject_cast<QDialog*>(dialog)->accept();
    }
}

} // namespace

// The tools of the logging table and the survey path name what they edit by itself,
// not by the row it stood in when their dialog or question opened.
class EditsAcrossWaitsTest : public QObject {
    Q_OBJECT
private slots:
    void editActsOnWhatItWasOpenedOn_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kEdits)); ++i)
            QTest::newRow(kEdits[i].name) << i;
    }

    void editActsOnWhatItWasOpenedOn()
    {
        QFETCH(int, index);
        const WaitingEdit& edit = kEdits[index];
        Bench b;
        QVERIFY(b.project.isOpen());
        edit.run(b);
        QVERIFY(b.modal.waitAllAnswered(20000));
        b.disk.reset();
        QCOMPARE(retryUnsavedRows(), 0);
        QCOMPARE(edit.state(b), edit.expected);

        b.rows.reset();
        b.stations.reset();
        QVERIFY(MwdDatabase::instance()->open(b.project.filePath()));
        QCOMPARE(edit.state(b), edit.expected);
    }

    void editOfWhatWasDeletedMeanwhileIsRefusedAndTold_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kGoneEdits)); ++i)
            QTest::newRow(kGoneEdits[i].name) << i;
    }

    // Deleted while the tool waits, the row is not looked for in another's place: the
    // tool changes nothing and says so.
    void editOfWhatWasDeletedMeanwhileIsRefusedAndTold()
    {
        QFETCH(int, index);
        const GoneEdit& edit = kGoneEdits[index];
        Bench b;
        QVERIFY(b.project.isOpen());
        edit.run(b);
        QVERIFY(b.modal.waitAllAnswered(20000));
        QCOMPARE(b.modal.seen().last(), QLatin1String(edit.told));
        QCOMPARE(edit.state(b), edit.expected);
    }

    // Rows arriving while a tool waits follow the selection; an edit of another row that
    // makes the view read the table again drops it. The tool then changes nothing and says so.
    void toolWhoseSelectionWasDroppedSaysSo_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kSelectionTools)); ++i)
            QTest::newRow(kSelectionTools[i].name) << i;
    }
    void toolWhoseSelectionWasDroppedSaysSo()
    {
        QFETCH(int, index);
        const SelectionTool& tool = kSelectionTools[index];
        Bench b;
        b.showTable(1, {{T, 10, 1}, {T + 10, 20, 2}, {T + 20, 30, 3}}, false);
        if (tool.itemsSelected) {
            b.rows->setSelectionBehavior(QAbstractItemView::SelectItems);
            b.rows->selectionModel()->select(b.cell(1, 3), QItemSelectionModel::Select);
        } else {
            b.rows->selectRow(1);
        }
        const QStringList before = tableState(b);
        b.modal.answerNext([&b](QWidget* dialog) {
            MwdRecord first = b.table()->record(2);
            first.comment = QStringLiteral("noted");
            first.flags |= MwdRecord::Modified;
            b.table()->setRecord(2, first);
            QVERIFY(b.table()->save());
            QVERIFY(!b.rows->selectionModel()->hasSelection());
            answerTool(dialog);
        });
        b.modal.clickNext(QMessageBox::Ok);
        tool.open(*b.rows);
        QVERIFY(b.modal.waitAllAnswered(20000));
        QCOMPARE(b.modal.seen().last(),
                 QStringLiteral("%1|The selection was lost meanwhile: nothing was changed.").arg(tool.title));
        QCOMPARE(tableState(b), before);
    }

    // Stations arriving while the survey table asks make it read the track again, which
    // drops the selection: the stations asked about are found by themselves.
    void surveyToolsActOnTheStationsAskedAbout_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("delete") << true << QStringList{"100.0 1.0", "150.0 1.0", "200.0 1.0"};
        QTest::newRow("relocation") << false << QStringList{"100.0 1.0", "150.0 1.0", "200.0 1.0", "305.0 1.0"};
    }
    void surveyToolsActOnTheStationsAskedAbout()
    {
        QFETCH(bool, deleting);
        QFETCH(QStringList, expected);
        Bench b;
        b.showPath({100, 200, 300}, false);
        b.stations->selectRow(2);
        b.modal.answerNext([&b](QWidget* dialog) {
            QVERIFY(b.path()->appendStation(directional(150, 1, 10)) != -1);
            answerTool(dialog);
        });
        if (deleting)
            b.stations->deleteSelected();
        else
            b.stations->relocateSelection();
        QVERIFY(b.modal.waitAllAnswered(20000));
        QCOMPARE(pathState(b), expected);

        // One deleted meanwhile is not looked for elsewhere.
        b.stations->selectRow(2);
        b.modal.answerNext([&b](QWidget* dialog) {
            QVERIFY(b.path()->deleteRows({2}));
            answerTool(dialog);
        });
        b.modal.clickNext(QMessageBox::Ok);
        if (deleting)
            b.stations->deleteSelected();
        else
            b.stations->relocateSelection();
        QVERIFY(b.modal.waitAllAnswered(20000));
        QVERIFY(b.modal.seen().last().endsWith(QStringLiteral("Some of the surveys are no longer in the track: nothing was changed.")));
        expected.removeAt(2);
        QCOMPARE(pathState(b), expected);
    }

    // Two new stations a really full disk refused, neither with an id: editing the second
    // changes the second, and both are stored once there is room again.
    void secondOfTwoRefusedStationsIsTheOneEdited()
    {
        QTemporaryDir dir;
        SmallFilesystem disk(dir.filePath(QStringLiteral("disk")), 8 << 20);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.error()));
        const QString file = disk.filePath(QStringLiteral("well.db"));
        QVERIFY(MwdDatabase::instance()->create(file));
        wpSurveyTrack* track = trackOf({directional(100, 1, 10)}, QStringLiteral("Mine"));
        QVERIFY(track);
        const int trackId = track->trackId();
        wpSurveyTableView view(trackId);
        view.show();
        // The log beside the file would take the stations in the room it keeps: cut back first.
        const auto logCut = [] {
            const QVariant busy = sqlValue(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            return busy.isValid() && busy.toInt() == 0;
        };
        QTRY_VERIFY(logCut());
        disk.fill();
        QCOMPARE(track->appendStation(directional(400, 1, 10)), -1);
        QCOMPARE(track->appendStation(directional(500, 1, 10)), -1);

        ModalAnswerer modal;
        modal.answerNext([](QWidget* dialog) {
            typeMd(dialog, QStringLiteral("550"));
            qobject_cast<QDialog*>(dialog)->accept();
        });
        QSignalSpy shown(&view, &wpSurveyTableView::rowChanged);
        view.editRow(view.model()->index(2, 1));
        QVERIFY(modal.waitAllAnswered(20000));
        const auto mds = [&] {
            QList<double> depths;
            for (const SurveyStation& station : MwdSurveys::instance()->track(trackId)->stations())
                depths << station.value(SurveyParam::MD);
            return depths;
        };
        QCOMPARE(mds(), (QList<double>{100, 400, 550}));
        QCOMPARE(shown.last().at(1).toInt(), 2);
        QCOMPARE(view.currentIndex().row(), 2);

        disk.free();
        QCOMPARE(retryUnsavedRows(), 0);
        QVERIFY(MwdDatabase::instance()->open(file));
        QCOMPARE(mds(), (QList<double>{100, 400, 550}));
    }
};

VELMORA_TEST_MAIN(EditsAcrossWaitsTest)
#include "tst_edits_across_waits.moc"
