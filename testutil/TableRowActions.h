#pragma once

#include <QCoreApplication>
#include <QList>

class QAction;
class QBoxLayout;
class QTableView;
class QWidget;

namespace testutil {

// Insert, delete, move up and move down for a small list shown in a table
// view: the actions are made on the view and added to it, so they serve as
// its context menu, and their shortcuts work while the view has the focus.
class TableRowActions {
    Q_DECLARE_TR_FUNCTIONS(testutil::TableRowActions)
public:
    explicit TableRowActions(QTableView* view);

    QAction* insert;
    QAction* remove;
    QAction* up;
    QAction* down;

    // insert, remove, up, down in this order.
    QList<QAction*> actions() const { return {insert, remove, up, down}; }

    // One tool button per action, in the same order ("btnIns", "btnDel",
    // "btnUp", "btnDown"), added to the layout.
    void createButtons(QBoxLayout* layout, QWidget* parent) const;
};

} // namespace testutil
