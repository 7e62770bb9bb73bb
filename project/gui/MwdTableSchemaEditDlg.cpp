/*
 * Shows a logging table's columns as rows of five editable fields in a QStandardItemModel, and the
 * parameter delegate turns each MwdParam into a row and back. The first three rows keep their
 * names fixed, and the view refuses more rows than a record holds values. As the dialog is built,
 * it stores the columns and the row-to-old-column mapping that the rows give. heldChanges compares
 * those with the current rows, an open editor's text included, and accept keeps the dialog open
 * while two names clash.
 */
#include "project/gui/MwdTableSchemaEditDlg.h"

#include "project/gui/ColumnTwinRefusal.h"
#include "project/gui/MwdParameterDelegate.h"
#include "base/EditableTableView.h"
#include "base/WidgetHelpers.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

constexpr int kFieldCount = 5;
// Date, MD and TVD lead every logging table.
constexpr int kFixedRows = 3;
// A record holds 55 values.
constexpr int kMaxColumns = 55;

} // namespace

MwdTableSchemaEditDlg::MwdTableSchemaEditDlg(const QList<MwdParam>& columns, QWidget* parent)
    : QDialog(parent)
    , view(new EditableTableView(this))
    , delegate(new MwdParameterDelegate(this))
    , model(new QStandardItemModel(0, kFieldCount, this))
{
    // Each of the five fields is mapped to the model column of the same number.
    for (int field = 0; field < kFieldCount; ++field)
        delegate->fieldColumns.insert(field, field);
    model->setHorizontalHeaderLabels({tr("Name"), tr("Alias"), tr("Unit"), tr("Decimals"), tr("Description")});

    for (int i = 0; i < columns.size(); ++i)
        model->appendRow(delegate->insertRow(columns[i], i, kFieldCount));
    // The min covers a table handed over with fewer than three columns, where item() would give
    // null for a row that is not there.
    for (int row = 0; row < std::min<int>(kFixedRows, model->rowCount()); ++row) {
        QStandardItem* name = model->item(row, MwdParameterDelegate::NameField);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
    }
    // The view inserts a copy of the prototype's child row: a new column with default fields.
    auto* prototype = new QStandardItem;
    prototype->appendRow(delegate->insertRow(MwdParam(), -1, kFieldCount));
    model->setItemPrototype(prototype);

    view->fixedRows = kFixedRows;
    // The dialog's rows are the table's columns, so the row limit is the 55 values a record holds.
    view->maxRows = kMaxColumns;
    view->verticalHeader()->show();
    view->setModel(model);
    view->setItemDelegateForColumn(MwdParameterDelegate::NameField, delegate);
    reserveHeaderWidth(view);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* line = new QHBoxLayout;
    view->createButtons(line, this);
    line->addWidget(buttons, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view);
    layout->addLayout(line);

    setMinimumSize(500, 309);
    setWindowTitle(tr("Manage columns"));
    // Read back from the rows, not kept from the argument, so a dialog nobody edited compares
    // equal to itself in heldChanges.
    openedColumns = this->columns();
    openedMapping = columnMapping();
}

MwdTableSchemaEditDlg::~MwdTableSchemaEditDlg() = default;

QList<MwdParam> MwdTableSchemaEditDlg::columns() const
{
    return columnsOf(model);
}

QList<MwdParam> MwdTableSchemaEditDlg::columnsOf(QStandardItemModel* rows) const
{
    QList<MwdParam> list;
    for (int row = 0; row < rows->rowCount(); ++row)
        list.append(delegate->paramAt(rows, row));
    return list;
}

QList<MwdParam> MwdTableSchemaEditDlg::typedColumns() const
{
    QWidget* editor = view->openEditor();
    const QModelIndex cell = view->currentIndex();
    if (!editor || !cell.isValid())
        return columns();
    // Written into a copy: the rows themselves take it only as the cell is left.
    QStandardItemModel typed(model->rowCount(), model->columnCount());
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            // Empty cells stay empty in the copy. Each present item is cloned, so the delegate
            // writes nothing into the dialog's own model.
            if (const QStandardItem* item = model->item(row, column))
                typed.setItem(row, column, item->clone());
        }
    }
    view->itemDelegateForIndex(cell)->setModelData(editor, &typed, typed.index(cell.row(), cell.column()));
    return columnsOf(&typed);
}

int MwdTableSchemaEditDlg::heldChanges() const
{
    // Any difference counts as one held change, however many cells differ.
    return typedColumns() != openedColumns || columnMapping() != openedMapping ? 1 : 0;
}

void MwdTableSchemaEditDlg::accept()
{
    // refuseColumnTwins returns true when it found two names that clash, and then the dialog stays
    // open.
    if (!refuseColumnTwins(this, columns(), view, MwdParameterDelegate::NameField))
        QDialog::accept();
}

QList<int> MwdTableSchemaEditDlg::columnMapping() const
{
    QList<int> mapping;
    for (int row = 0; row < model->rowCount(); ++row)
        mapping.append(delegate->sourceIndexAt(model, row));
    return mapping;
}
