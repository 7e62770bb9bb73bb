#pragma once

#include "project/TableAppendTracker.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QVariant>

#include <vector>

class MwdTable;

// One MwdTable for Qt's item views: the time column as a date-time, the others
// as numbers. Read-only in place. Rows the table added (at its end or sorted
// in among the others) are inserted where they stand; any other change the
// table announces resets the model.
class MwdTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    MwdTableModel(MwdTable* table, QObject* parent = nullptr);
    ~MwdTableModel() override;

    MwdTable* table() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Deletes the rows from the project file and from memory; false, rows kept, when
    // the range is outside the rows or the file refuses.
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void reset();
    void onTableChanged();
    // The table's row shown as `row` while added rows are being announced.
    int tableRow(int row) const;

    // The well's tables are deleted when another file opens; a view left open then shows nothing.
    QPointer<MwdTable> m_table;
    QVariant m_sortIcon;
    TableAppendTracker m_shownRows; // the rows the views know of
    int m_rowCount = 0;             // the rows the views know of, while rows are announced
    std::vector<RowRun> m_unannounced; // added rows not announced yet, ascending
};
