#include "project/gui/MwdTableModel.h"

#include "project/MwdTable.h"
#include "base/ValueText.h"

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QStyle>

namespace {

const QString kTimeFormat = QStringLiteral("dd.MM.yy hh:mm:ss");
constexpr int kShownDecimals = 2;

} // namespace

MwdTableModel::MwdTableModel(MwdTable* table, QObject* parent)
    : QAbstractTableModel(parent)
    , m_table(table)
    , m_sortIcon(QApplication::style()->standardIcon(QStyle::SP_ArrowDown))
{
    m_shownRows.remember(table);
    if (table) {
        connect(table, &MwdTable::dataChanged, this, &MwdTableModel::onTableChanged);
        connect(table, &QObject::destroyed, this, &MwdTableModel::reset);
    }
}

MwdTableModel::~MwdTableModel() = default;

MwdTable* MwdTableModel::table() const
{
    return m_table.data();
}

// A reset makes every view walk all rows again: a row arriving in a table of
// millions must cost what it costs in a small one.
void MwdTableModel::onTableChanged()
{
    const int first = m_shownRows.firstNewRow(m_table);
    if (first < 0) {
        reset();
        return;
    }
    beginInsertRows({}, first, m_table->rowCount() - 1);
    m_shownRows.remember(m_table);
    endInsertRows();
}

void MwdTableModel::reset()
{
    beginResetModel();
    m_shownRows.remember(m_table);
    endResetModel();
}

int MwdTableModel::rowCount(const QModelIndex&) const
{
    return m_table ? m_table->rowCount() : 0;
}

int MwdTableModel::columnCount(const QModelIndex&) const
{
    return m_table ? int(m_table->header().columns.size()) : 0;
}

QVariant MwdTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_table || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const MwdRecord& record = m_table->record(index.row());
    const int column = index.column();
    const double value = record.values[size_t(column)];
    switch (role) {
    case Qt::DisplayRole:
        if (column != 0)
            return valueToText(value, kShownDecimals);
        return value == MwdNullValue ? QVariant() : QVariant(record.dateTime().toString(kTimeFormat));
    case Qt::UserRole:
        if (column != 0)
            return value;
        return value == MwdNullValue ? QVariant() : QVariant(record.dateTime());
    case Qt::ForegroundRole:
        return (record.flags & MwdRecord::Invalid) ? QVariant(QColor(Qt::red)) : QVariant();
    default:
        return {};
    }
}

QVariant MwdTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && m_table && section >= 0 && section < columnCount()) {
        if (role == Qt::DisplayRole)
            return m_table->header().columnName(section);
        if (role == Qt::DecorationRole && section == m_table->header().sortColumn)
            return m_sortIcon;
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool MwdTableModel::removeRows(int row, int count, const QModelIndex&)
{
    if (!m_table || count < 1 || row < 0 || row + count - 1 >= rowCount())
        return false;
    // The file may refuse the delete and keep the rows: a reset tells the views
    // whatever happened, where a row removal would announce what may not happen.
    beginResetModel();
    const bool removed = m_table->removeRecords(row, count);
    m_shownRows.remember(m_table);
    endResetModel();
    return removed;
}

Qt::ItemFlags MwdTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}
