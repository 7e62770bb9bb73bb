/*
 * Finds two columns in the list whose names name one column and warns of them over the dialog,
 * moving the view's current cell to the second one's name. refuseColumnTwins takes the pair from
 * firstColumnTwins and hands their positions and names to warnOfColumnTwins, which a caller can
 * also use for rows it found itself.
 */
#include "project/gui/ColumnTwinRefusal.h"

#include "base/MessageBoxes.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QMessageBox>

bool refuseColumnTwins(QWidget* dialog, const QList<MwdParam>& columns, QAbstractItemView* view, int nameColumn)
{
    const std::optional<std::pair<qsizetype, qsizetype>> twins = firstColumnTwins(columns);
    if (!twins)
        return false;
    const auto [first, second] = *twins;
    // List positions serve as view rows here, so the columns must be laid out one per row in the
    // order of the list.
    warnOfColumnTwins(dialog, view, nameColumn, {int(first), columns[first].name}, {int(second), columns[second].name});
    return true;
}

void warnOfColumnTwins(QWidget* dialog, QAbstractItemView* view, int nameColumn, std::pair<int, QString> first,
                       std::pair<int, QString> second)
{
    // Rows are shown counted from 1: a pair at rows 0 and 3 reads "Rows 1 and 4".
    const QMessageBox::StandardButton told =
        showWarning(dialog, dialog->windowTitle(),
                    QCoreApplication::translate("ColumnTwins",
                                                "Rows %1 and %2 name one column: \"%3\" and \"%4\" differ at "
                                                "most in the case of A to Z, by which columns are found. "
                                                "Rename one of them.")
                        .arg(first.first + 1)
                        .arg(second.first + 1)
                        .arg(first.second, second.second));
    // Gone with its window while it warned: nothing of the view is touched.
    if (told != QMessageBox::NoButton)
        view->setCurrentIndex(view->model()->index(second.first, nameColumn));
}
