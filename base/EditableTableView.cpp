/*
 * Table view that edits rows of a QStandardItemModel through the insert, remove, up and down
 * actions of TableRowActions, offered as a context menu and as buttons. The constructor wires each
 * action to a slot, and updateActions re-enables them from allowedAt whenever the current index
 * changes. allowedAt applies fixedRows, leading rows that cannot be removed or moved, and maxRows,
 * a cap on insertion. Each slot checks allowedAt again before changing the model, then makes the
 * changed row current and selected.
 */
#include "base/EditableTableView.h"

#include "base/TableRowActions.h"

#include <QAction>
#include <QHeaderView>
#include <QStandardItemModel>

namespace {

// The new row copies the prototype's first child row when the model has a prototype; otherwise it
// clones the items of the given row, with empty items where it has none or where row is negative.
QList<QStandardItem*> clonedRow(const QStandardItemModel& model, int row)
{
    QList<QStandardItem*> items;
    if (const QStandardItem* prototype = model.itemPrototype()) {
        for (int column = 0; column < prototype->columnCount(); ++column) {
            const QStandardItem* item = prototype->child(0, column);
            items.append(item ? item->clone() : new QStandardItem);
        }
        return items;
    }
    for (int column = 0; column < model.columnCount(); ++column) {
        const QStandardItem* item = row < 0 ? nullptr : model.item(row, column);
        items.append(item ? item->clone() : new QStandardItem);
    }
    return items;
}

} // namespace

EditableTableView::EditableTableView(QWidget* parent)
    : QTableView(parent)
    , actionSet(new TableRowActions(this))
{
    // Kept so that takeInsertAction can cut this link and leave the insert action to a handler of
    // the caller's.
    insertConnection = connect(actionSet->insert, &QAction::triggered, this, &EditableTableView::insertRowAfterCurrent);
    connect(actionSet->remove, &QAction::triggered, this, &EditableTableView::removeCurrentRow);
    connect(actionSet->up, &QAction::triggered, this, [this] { moveCurrentRow(-1); });
    connect(actionSet->down, &QAction::triggered, this, [this] { moveCurrentRow(+1); });

    addActions(actionSet->actions());
    setContextMenuPolicy(Qt::ActionsContextMenu);

    horizontalHeader()->setMinimumSectionSize(90);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    verticalHeader()->hide();
    setWordWrap(false);
    updateActions();
}

EditableTableView::~EditableTableView() = default;

QWidget* EditableTableView::openEditor() const
{
    if (state() != EditingState)
        return nullptr;
    // The view makes its editors children of the viewport and hides one as it closes.
    for (QWidget* child : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The one editor still shown is the open one; hidden ones are closing.
        if (!child->isHidden())
            return child;
    }
    return nullptr;
}

void EditableTableView::createButtons(QBoxLayout* layout, QWidget* parent) const
{
    actionSet->createButtons(layout, parent);
}

QAction* EditableTableView::takeInsertAction()
{
    disconnect(insertConnection);
    return actionSet->insert;
}

void EditableTableView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    updateActions();
}

// With fixedRows 2 and 5 rows: insert is refused on row 0 but allowed from row 1 on, remove from
// row 2, up from row 3, and down on rows 2 and 3.
EditableTableView::Allowed EditableTableView::allowedAt(const QModelIndex& current) const
{
    const std::uint64_t rows = model() ? std::uint64_t(model()->rowCount()) : 0;
    // Insertion never takes the table past its maximum, with or without a current row.
    const bool belowMaximum = rows < maxRows;
    if (!model() || !current.isValid())
        return {belowMaximum, false, false, false};
    const auto row = std::uint64_t(current.row());
    return {
        belowMaximum && !(fixedRows > 0 && row + 1 < fixedRows),
        row >= fixedRows,
        row > fixedRows,
        row >= fixedRows && row + 1 < rows,
    };
}

void EditableTableView::updateActions()
{
    const Allowed allowed = allowedAt(currentIndex());
    actionSet->insert->setEnabled(allowed.insert);
    actionSet->remove->setEnabled(allowed.remove);
    actionSet->up->setEnabled(allowed.up);
    actionSet->down->setEnabled(allowed.down);
}

void EditableTableView::insertRowAfterCurrent()
{
    auto* items = qobject_cast<QStandardItemModel*>(model());
    if (!items || !allowedAt(currentIndex()).insert)
        return;
    const int current = currentIndex().row();
    const int rows = items->rowCount();
    // The row goes after the current one, or last when there is no current row or it is the last:
    // with 3 rows and current row 2, row is 3.
    const int row = (current < 0 || current + 1 >= rows) ? rows : current + 1;
    items->insertRow(row, clonedRow(*items, current));
    makeCurrentRow(row, currentIndex().column());
}

void EditableTableView::removeCurrentRow()
{
    const QModelIndex current = currentIndex();
    if (!model() || !allowedAt(current).remove)
        return;
    model()->removeRow(current.row(), current.parent());
    // The new current row was announced while the removed one was still counted.
    updateActions();
}

void EditableTableView::moveCurrentRow(int offset)
{
    auto* items = qobject_cast<QStandardItemModel*>(model());
    const QModelIndex current = currentIndex();
    if (!items)
        return;
    const Allowed allowed = allowedAt(current);
    if (!(offset < 0 ? allowed.up : allowed.down))
        return;
    const int row = current.row();
    const int column = current.column();
    // Taking the row first shifts the rows below it, so inserting at row + offset lands one place
    // up or down: row 2 moved down goes in after the old row 3.
    items->insertRow(row + offset, items->takeRow(row));
    makeCurrentRow(row + offset, column);
}

void EditableTableView::makeCurrentRow(int row, int column)
{
    // The column is -1 when there was no current index, so column 0 is used instead.
    const QModelIndex index = model()->index(row, qMax(column, 0));
    setCurrentIndex(index);
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
