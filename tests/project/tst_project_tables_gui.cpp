/*
 * Drives the table views and dialogs the way an operator would over a temporary project. Two
 * logging tables are filled, shown side by side and sorted by clicking their time headers. A
 * column is then added to one table through the schema dialog, cells are copied across, rows are
 * deleted and one row is edited through the record dialog. Each modal dialog is answered by a
 * callback queued on a ModalAnswerer before the exec or action that opens it. A snapshot of every
 * shown cell, taken before the file is reopened, is finally compared with fresh models over the
 * reopened tables.
 */
#include "project/MwdDatabase.h"
#include "project/gui/MwdRecordEditDlg.h"
#include "project/MwdTable.h"
#include "project/gui/MwdTableModel.h"
#include "project/gui/MwdTableSchemaEditDlg.h"
#include "project/gui/MwdTableView.h"
#include "project/MwdTables.h"
#include "base/EditableTableView.h"
#include "base/TableRowActions.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"

#include <QActionGroup>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using testsupport::committedValue;
using testsupport::ModalAnswerer;
using testsupport::TempProject;

namespace {

// Base time of every row. Rows lie 60 apart, so row i has time kT + 60 * i, and the Surface rows
// at i = 0 and 2 share their times with Gamma rows 0 and 2.
constexpr double kT = 1700000000;

using Cells = QList<QList<QVariant>>;

// Every cell of a model under Qt::UserRole: what the operator's views show of the table.
Cells userValues(const QAbstractItemModel& model)
{
    Cells cells;
    for (int row = 0; row < model.rowCount(); ++row) {
        // emplace_back returns a reference to the new list, so each model row gets exactly one
        // list, even when the model has no columns.
        QList<QVariant>& line = cells.emplace_back();
        for (int column = 0; column < model.columnCount(); ++column)
            line << model.index(row, column).data(Qt::UserRole);
    }
    return cells;
}

void clickOk(QWidget* dialog)
{
    // The dialog must hold a QDialogButtonBox with an Ok button; findChild takes the first box it
    // finds.
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

// Sorts a shown table by its time column with a click on the header.
void sortByTime(MwdTableView& view)
{
    QHeaderView* header = view.horizontalHeader();
    // sectionViewportPosition gives the left edge of section 0 in viewport coordinates, so a point
    // 5 pixels in and 5 down lands on the time column's header.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 5, 5));
}

} // namespace

// An operator's session over a project file: tables shown, a column added,
// cells copied between tables, rows deleted and edited, and the file reopened.
class TestProjectTablesGui : public QObject {
    Q_OBJECT
private slots:
    void fileHoldsWhatTheViewsShowed()
    {
        TempProject project;
        QVERIFY(project.isOpen());
        MwdTables* tables = MwdTables::instance();
        MwdTable* gamma = tables->findTableByColumn(QLatin1String("GR_CPS"), nullptr);
        MwdTable* surface = tables->table(tables->headers().at(0).trackId);
        // The ids are kept so that the tables can be looked up again after the file is reopened,
        // instead of reusing these pointers.
        const int gammaId = gamma->header().trackId;
        const int surfaceId = surface->header().trackId;

        QList<MwdRecord> gammaRows;
        for (int i = 0; i < 6; ++i) {
            MwdRecord& r = gammaRows.emplace_back();
            // Column 0 is time and column 1 is md; column 2 is not set. GR_CPS runs 40, 41.25,
            // 42.5 and so on, so pasted rows can be told apart: i = 2 gives 40 + 2 * 1.25 = 42.5.
            r.values[0] = kT + 60 * i;
            r.values[1] = 2000 + 0.5 * i;
            r.values[3] = 40 + i * 1.25; // GR_CPS
            r.values[4] = 60 + i;        // GR_API
        }
        gamma->appendRecords(gammaRows);
        QList<MwdRecord> surfaceRows;
        // Times 0 and 2 match Gamma rows, while 7 lies past Gamma's last row (i = 5). The paste
        // below must therefore fill two rows, add four and leave one untouched.
        for (int i : {0, 2, 7}) {
            MwdRecord& r = surfaceRows.emplace_back();
            r.values[0] = kT + 60 * i;
            r.values[1] = 2000 + 0.5 * i;
            r.values[3] = 12.34567; // ROP, finer than it is shown
        }
        surface->appendRecords(surfaceRows);

        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* gammaView = new MwdTableView;
        auto* surfaceView = new MwdTableView;
        layout->addWidget(gammaView);
        layout->addWidget(surfaceView);
        MwdTableModel gammaModel(gamma);
        MwdTableModel surfaceModel(surface);
        gammaView->setModel(&gammaModel);
        surfaceView->setModel(&surfaceModel);
        window.resize(1200, 500);
        window.show();
        // The window is exposed before the header clicks because sortByTime computes its click
        // point from the laid-out header geometry.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        sortByTime(*gammaView);
        sortByTime(*surfaceView);
        // A header click is expected to reach the table's own header, so sortColumn 0 shows that
        // each click hit the time column.
        QCOMPARE(gamma->header().sortColumn, 0);
        QCOMPARE(surface->header().sortColumn, 0);

        // Manage columns of Surface: a GR_CPS column after Pressure.
        ModalAnswerer answerer;
        answerer.answerNext([](QWidget* shown) {
            auto* dialog = qobject_cast<MwdTableSchemaEditDlg*>(shown);
            QVERIFY(dialog);
            EditableTableView* view = dialog->view;
            // Surface has six columns (rows 0-5 of this view), so after inserting below row 5 the
            // new column is row 6.
            view->setCurrentIndex(view->model()->index(5, 0));
            view->rowActions()->insert->trigger();
            const QModelIndex name = view->currentIndex().siblingAtColumn(0);
            QCOMPARE(name.row(), 6);
            view->edit(name);
            // QPointer is needed because the editor is deleted once the edit commits. Waiting for
            // it to go ensures the name is in the model before Ok is pressed.
            QPointer<QLineEdit> line = view->viewport()->findChild<QLineEdit*>();
            QVERIFY(line);
            QTest::keyClicks(line, "gr_cps");
            QTest::keyClick(line, Qt::Key_Return);
            QVERIFY(QTest::qWaitFor([&] { return line.isNull(); }));
            clickOk(dialog);
        });
        // The answer is queued first because exec blocks until the dialog closes, and only the
        // callback closes it.
        MwdTableSchemaEditDlg columns(surface->header().columns, &window);
        QCOMPARE(columns.exec(), int(QDialog::Accepted));
        // setColumns takes both the new column list and the dialog's mapping. The checks below
        // show six columns kept, one added under the name as typed, and the new cells empty.
        surface->setColumns(columns.columns(), columns.columnMapping());
        QCOMPARE(surfaceModel.columnCount(), 7);
        QCOMPARE(surfaceModel.headerData(6, Qt::Horizontal).toString(), QStringLiteral("gr_cps"));
        QCOMPARE(surfaceModel.index(0, 6).data(Qt::UserRole).toDouble(), MwdNullValue);

        // Copy Gamma's GR_CPS cells and paste them into Surface.
        gammaView->selectionModeGroup->actions().at(1)->trigger();
        // After the selection mode is switched with the group's second action, column 3 (GR_CPS)
        // of every Gamma row is selected cell by cell.
        for (int row = 0; row < gammaModel.rowCount(); ++row)
            gammaView->selectionModel()->select(gammaModel.index(row, 3), QItemSelectionModel::Select);
        gammaView->copyAction->trigger();
        // Only Surface's row 0 is selected, yet the row counts after the paste show that rows are
        // matched by time rather than placed at that row.
        surfaceView->selectionModel()->select(surfaceModel.index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QVERIFY(surfaceView->pasteAction->isEnabled());
        surfaceView->pasteAction->trigger();
        // Rows at 0 and 2 got their gap filled; 1, 3, 4, 5 came in new; 7 stays without.
        QCOMPARE(surfaceModel.rowCount(), 7);
        QCOMPARE(surfaceModel.index(0, 6).data(Qt::UserRole).toDouble(), 40.0);
        // Row 0 keeps its own ROP beside the pasted 40.0, so the paste fills the new column
        // without overwriting others.
        QCOMPARE(surfaceModel.index(0, 3).data(Qt::UserRole).toDouble(), 12.34567);
        QCOMPARE(surfaceModel.index(2, 6).data(Qt::UserRole).toDouble(), 42.5);
        // Row 6 is time 7, which has no Gamma row, so its new cell stays empty.
        QCOMPARE(surfaceModel.index(6, 6).data(Qt::UserRole).toDouble(), MwdNullValue);

        // Delete rows 3 and 4 (times 3 and 4).
        surfaceView->selectionModel()->select(surfaceModel.index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        surfaceView->selectionModel()->select(surfaceModel.index(4, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The delete asks for confirmation, so the Yes click is queued before the action fires;
        // waitAllAnswered then proves that the box really appeared.
        answerer.clickNext(QMessageBox::Yes);
        surfaceView->deleteAction->trigger();
        QVERIFY(answerer.waitAllAnswered());
        QCOMPARE(surfaceModel.rowCount(), 5);

        // Edit row 1: its ROP, as the logging view does with the record editor.
        const MwdRecord edited = surface->record(1);
        // The record is copied out of the table, so the dialog edits the copy, and edit.record
        // must be written back with setRecord.
        MwdRecordEditDlg edit(&surface->header(), &edited, 3, &window);
        answerer.answerNext([](QWidget* shown) {
            auto* dialog = qobject_cast<MwdRecordEditDlg*>(shown);
            // Row 3 of the value table holds ROP. The text is set before Ok, and Ok turns it into
            // edit.record.
            dialog->valueTable->item(3, 0)->setText("25.75");
            clickOk(dialog);
        });
        QCOMPARE(edit.exec(), int(QDialog::Accepted));
        surface->setRecord(1, edit.record);
        surface->save();
        QCOMPARE(surfaceModel.index(1, 3).data(Qt::UserRole).toDouble(), 25.75);

        // Snapshots use Qt::UserRole, which holds the raw values, so 12.34567 is compared in full
        // even though it is shown rounded.
        const Cells gammaShown = userValues(gammaModel);
        const Cells surfaceShown = userValues(surfaceModel);
        QCOMPARE(surfaceShown.at(0).at(3).toDouble(), 12.34567);

        // Close the file by opening it again: the views empty, the file holds what they showed.
        QVERIFY(MwdDatabase::instance()->open(project.filePath()));
        // Reopening empties the old models, so fresh models are built over the tables looked up by
        // the saved ids.
        QCOMPARE(surfaceModel.rowCount(), 0);
        MwdTableModel gammaAgain(MwdTables::instance()->table(gammaId));
        MwdTableModel surfaceAgain(MwdTables::instance()->table(surfaceId));
        QCOMPARE(userValues(gammaAgain), gammaShown);
        QCOMPARE(userValues(surfaceAgain), surfaceShown);
        // Five rows of Surface remain in the committed file: 3 original + 4 pasted - 2 deleted.
        QCOMPARE(committedValue(project.filePath(), QStringLiteral("SELECT count(*) FROM nv WHERE trackId=%1").arg(surfaceId)).toInt(), 5);
    }
};

VELMORA_TEST_MAIN(TestProjectTablesGui)
#include "tst_project_tables_gui.moc"
