#pragma once

#include "base/LeavingWindows.h"
#include "project/MwdParam.h"

#include <QDialog>
#include <QList>

class EditableTableView;
class MwdParameterDelegate;
class QStandardItemModel;

// "Manage columns": the columns of one logging table as editable rows. The
// caller runs it modally and on Accepted hands columns() and columnMapping()
// to MwdTable::setColumns. The columns are the project file's: what was typed
// and not confirmed (a cell still being typed into included) is a change it
// holds, counted when the program ends without asking.
class MwdTableSchemaEditDlg : public QDialog, public HeldChanges {
    Q_OBJECT
public:
    explicit MwdTableSchemaEditDlg(const QList<MwdParam>& columns, QWidget* parent = nullptr);
    ~MwdTableSchemaEditDlg() override;

    QList<MwdParam> columns() const;
    // For each row, the index of the old column it came from; -1 for a new row.
    QList<int> columnMapping() const;
    // Columns are found by name ignoring the case of A to Z: two names that are one
    // so are refused, and the dialog stays for one of them to be renamed.
    void accept() override;

    int heldChanges() const override;
    bool keepsRefusedSave() const override { return false; }

    EditableTableView* view;

private:
    QList<MwdParam> columnsOf(QStandardItemModel* rows) const;
    // The columns with the value typed into an open cell as its delegate would store it.
    QList<MwdParam> typedColumns() const;

    MwdParameterDelegate* delegate;
    QStandardItemModel* model;
    // What the rows gave as the dialog opened: the edit begins from them.
    QList<MwdParam> openedColumns;
    QList<int> openedMapping;
};
