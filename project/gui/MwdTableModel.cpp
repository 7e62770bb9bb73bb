#include "project/gui/MwdTableModel.h"

#include "project/MwdTable.h"
#include "base/ValueText.h"

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QStyle>

#include <algorithm>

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
    m_rowCount = m_shownRows.rows();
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

void MwdTableModel::reset()
{
    beginResetModel();
    m_shownRows.remember(m_table);
    m_rowCount = m_shownRows.rows();
    m_unannounced.clear();
    endResetModel();
}

// A row added to a big table costs the view that row, not a walk of all of
// them, wherever the row sorts in: each run of added rows is inserted in turn,
// from the first, so that the rows before it stand where the table has them.
void MwdTableModel::onTableChanged()
{
    std::optional<std::vector<RowRun>> added = m_shownRows.newRows(m_table);
    if (!added) {
        reset();
        return;
    }
    m_unannounced = std::move(*added);
    while (!m_unannounced.empty()) {
        const RowRun run = m_unannounced.front();
        beginInsertRows({}, run.first, run.first + run.count - 1);
        m_unannounced.erase(m_unannounced.begin());
        m_rowCount += run.count;
        endInsertRows();
    }
    m_shownRows.remember(m_table);
}

int MwdTableModel::tableRow(int row) const
{
    for (const RowRun& run : m_unannounced) {
        if (run.first > row)
            break;
        row += run.count;
    }
    return row;
}

// A cell has no rows or columns under it.
int MwdTableModel::rowCount(const QModelIndex& parent) const
{
    return m_table && !parent.isValid() ? std::min(m_rowCount, m_table->rowCount()) : 0;
}

int MwdTableModel::columnCount(const QModelIndex& parent) const
{
    return m_table && !parent.isValid() ? int(m_table->header().columns.size()) : 0;
}

QVariant MwdTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_table || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const int row = tableRow(index.row());
    const int column = index.column();
    const double value = m_table->value(row, column);
    switch (role) {
    case Qt::DisplayRole:
        if (column != 0)
            return valueToText(value, kShownDecimals);
        return value == MwdNullValue ? QVariant() : QVariant(dateTimeOf(value).toString(kTimeFormat));
    case Qt::UserRole:
        if (column != 0)
            return value;
        return value == MwdNullValue ? QVariant() : QVariant(dateTimeOf(value));
    case Qt::ForegroundRole:
        return (m_table->flags(row) & MwdRecord::Invalid) ? QVariant(QColor(Qt::red)) : QVariant();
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
    m_rowCount = m_shownRows.rows();
    endResetModel();
    return removed;
}

Qt::ItemFlags MwdTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}
