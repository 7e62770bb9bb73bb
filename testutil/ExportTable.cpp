/*
 * Presents a ToolDataModel as a read-only table: every document column passes through unchanged,
 * and one extra last column gives 1 for a marked row and 0 otherwise. Nothing is cached, so each
 * call reads the document as it is.
 */
#include "testutil/ExportTable.h"

#include "testutil/ToolDataModel.h"

namespace testutil {

ExportTable::ExportTable(const ToolDataModel& document)
    : document(document)
{
}

int ExportTable::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : document.rowCount();
}

int ExportTable::columnCount(const QModelIndex& parent) const
{
    // One column more than the document; with three document columns, column 3 is the mark column.
    return parent.isValid() ? 0 : document.columnCount() + 1;
}

int ExportTable::markColumn() const
{
    return document.columnCount();
}

QVariant ExportTable::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.column() != markColumn())
        return document.data(document.index(index.row(), index.column()), role);
    // Only the display and user roles carry the 1 or 0.
    if (role != Qt::DisplayRole && role != Qt::UserRole)
        return {};
    return document.isMarked(index.row()) ? 1 : 0;
}

QVariant ExportTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section != markColumn())
        return document.headerData(section, orientation, role);
    // The user role gives the title as files keep it, in English whatever the window shows.
    static constexpr const char* markTitle = QT_TR_NOOP("Marked");
    if (role == Qt::UserRole)
        return QString::fromLatin1(markTitle);
    return role == Qt::DisplayRole ? QVariant(tr(markTitle)) : QVariant();
}

} // namespace testutil
