#pragma once

#include <QAbstractTableModel>

namespace testutil {

class ToolDataModel;

// The result table as the text and spreadsheet exports write it: the
// document's columns, then "Marked", 1 for a row marked in error and 0 for a
// valid one, so that a reader of the file tells a marked row's values (what
// its reply gave, -999.25 or an empty cell for the rest) from a valid row's.
// Read only; it reads the document as it is whenever it is asked.
class ExportTable : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ExportTable(const ToolDataModel& document);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int markColumn() const;

    const ToolDataModel& document;
};

} // namespace testutil
