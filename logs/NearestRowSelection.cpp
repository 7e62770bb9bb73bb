/*
 * Finds the table row whose value in the given system column is nearest the value, then makes that
 * cell current in the view's current column and scrolls to it.
 */
#include "logs/NearestRowSelection.h"

#include "project/MwdTable.h"
#include "project/gui/MwdTableView.h"
#include "project/SurveyParamNames.h"

void selectNearestRow(MwdTableView* view, int systemColumn, double value)
{
    const MwdTable* table = view ? view->table() : nullptr;
    if (!table)
        return;
    const int row = table->findNearestRow(systemColumnName(systemColumn), value);
    const QModelIndex current = view->currentIndex();
    // A view without a current cell has no column to keep, so nothing moves.
    if (row < 0 || !current.isValid())
        return;
    const QModelIndex target = view->model()->index(row, current.column());
    view->setCurrentIndex(target);
    view->scrollTo(target);
}
