#pragma once

#include "project/MwdParam.h"

#include <QDialog>
#include <QList>

class EditableTableView;
class MwdParameterDelegate;
class QStandardItemModel;

// "Manage columns": the columns of one logging table as editable rows. The
// caller runs it modally and on Accepted hands columns() and columnMapping()
// to MwdTable::setColumns.
class MwdTableSchemaEditDlg : public QDialog {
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

    EditableTableView* view;

private:
    MwdParameterDelegate* delegate;
    QStandardItemModel* model;
};
