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
    const QMessageBox::StandardButton told = showWarning(dialog, dialog->windowTitle(),
                QCoreApplication::translate("ColumnTwins",
                                            "Rows %1 and %2 name one column: \"%3\" and \"%4\" differ at "
                                            "most in the case of A to Z, by which columns are found. "
                                            "Rename one of them.")
                    .arg(first + 1)
                    .arg(second + 1)
                    .arg(columns[first].name, columns[second].name));
    if (told != QMessageBox::NoButton)
        view->setCurrentIndex(view->model()->index(int(second), nameColumn));
    return true;
}
