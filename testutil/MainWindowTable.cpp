// The window's table actions: deleting rows and the three exports.
#include "testutil/MainWindow.h"

#include "base/FileDialogs.h"
#include "platform/tabulix/Tabulix.h"
#include "testutil/ExportTable.h"
#include "testutil/TableExports.h"
#include "testutil/ToolDataModel.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QStatusBar>
#include <QTableView>

#include <algorithm>

namespace testutil {

namespace {

// Marked in MainWindow's translation context, so tr(textFilter) finds the translated filter at run
// time.
constexpr auto textFilter = QT_TRANSLATE_NOOP("testutil::MainWindow", "Text Files (*.txt);;All Files (*)");

} // namespace

// Only rows whose every column is selected are returned. They are sorted because selection order
// is arbitrary: selecting row 5 and then row 2 gives {2, 5}.
QList<int> MainWindow::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : tableView->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// An empty selection passes an empty list.
void MainWindow::deleteSelectedRows()
{
    document->removeRowsAt(selectedRows());
}

// Shared by both text exports. It starts with no file name, and cancelling returns an empty path.
QString MainWindow::askExportFile()
{
    return askSaveFileName(this, tr("Export to CSV"), QString(), tr(textFilter));
}

// A cancelled dialog writes nothing and shows no warning.
void MainWindow::exportText()
{
    const QString path = askExportFile();
    QString error;
    if (!path.isEmpty() && !writeTableText(path, ExportTable(*document), &error))
        warn(tr("Export to CSV"), tr("Cannot write '%1': %2").arg(path, error));
}

// The file is asked for only once. Every later call appends to the remembered averagesFile without
// asking again.
void MainWindow::exportAverages()
{
    if (selectedRows().isEmpty())
        return;
    if (averagesFile.isEmpty()) {
        const QString chosen = askExportFile();
        if (chosen.isEmpty())
            return;
        averagesFile = chosen;
    }
    // Read after the question: the selection names the rows whatever came meanwhile.
    const QList<int> rows = selectedRows();
    if (averagesFile.isEmpty() || rows.isEmpty())
        return;
    // The menu text shows where the next averages will be appended.
    actionExportAverages->setText(tr("Export averaged values to '%1'").arg(averagesFile));
    // Rows marked in error hold no values to average.
    const QList<std::vector<double>> values = document->selectedValues(rows);
    // Every selected row is in error, so the file is left untouched and the operator is told in
    // the status bar.
    if (values.isEmpty()) {
        statusBar()->showMessage(tr("No averages appended to '%1': every selected row is marked in error").arg(averagesFile));
        return;
    }
    QString error;
    if (!appendAverages(averagesFile, trimmedMeans(values), &error)) {
        warn(tr("Export to CSV"), tr("Cannot write '%1': %2").arg(averagesFile, error));
        return;
    }
    // For example, with 5 rows selected and 2 marked in error, the message reads "Averages of 3 of
    // 5 selected rows".
    statusBar()->showMessage(values.size() == rows.size()
                                 ? tr("Averages of %n row(s) appended to '%1'", "", int(values.size())).arg(averagesFile)
                                 : tr("Averages of %1 of %2 selected rows appended to '%3': rows marked in error are left out")
                                       .arg(values.size())
                                       .arg(rows.size())
                                       .arg(averagesFile));
}

void MainWindow::exportExcel()
{
    // table.model points at this local ExportTable, so exportReport has to finish with it before
    // this method returns.
    ExportTable exported(*document);
    Tabulix::Table table;
    table.model = &exported;
    table.zoom = 97.0;
    table.printScale = 90.0;
    table.defaultColumnWidth = 7.5;
    table.frozenColumns = 1;
    // The first column gets a date-time format at width 19 and is frozen. The last column is given
    // width 0.
    table.columns[0] = {{"number_format", Tabulix::defDateTimeFormat()}, {"width", 19}};
    table.columns[document->columnCount() - 1] = {{"width", 0}};
    Tabulix::exportReport(table, this);
}

} // namespace testutil
