/*
 * Holds the session log's rows in one list, each row either a text line or one decoded value with
 * its name, value and quality, and hands them to the view by role. While a batch is incomplete its
 * rows form a pending block, the half-open range from m_pendingFirst to m_pendingLast.
 * setDecodedValues rewrites or replaces that block, and trimFront shifts it. Equal ends mean there
 * is no block.
 */
#include "session/SessionViewItemModel.h"

#include "downhole/AbstractTool.h"

#include <QFontDatabase>

namespace {

constexpr int kColumns = 3;
constexpr int kRightAligned = Qt::AlignRight | Qt::AlignVCenter;

QColor batchColor(unsigned quality, bool complete)
{
    // An incomplete batch is grey whatever its quality; a complete one is red below 60 and yellow
    // from 60 up, so 59 is red and 60 yellow.
    if (!complete)
        return Qt::lightGray;
    return quality < 60 ? Qt::red : Qt::yellow;
}

} // namespace

SessionViewItemModel::SessionViewItemModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_font(QFontDatabase::systemFont(QFontDatabase::FixedFont))
{
    // The decoded rows use the system's fixed font a tenth larger, so 10 pt becomes 11 pt.
    m_font.setPointSizeF(m_font.pointSizeF() * 1.1);
}

int SessionViewItemModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SessionViewItemModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant SessionViewItemModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows.at(index.row());
    if (row.kind == Text) {
        // The tool tip shows a line too long for the view whole.
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return row.text;
        if (role == Qt::ForegroundRole)
            return row.color;
        return {};
    }
    if (role == Qt::FontRole)
        return m_font;
    switch (index.column()) {
    case 0:
        if (role == Qt::DisplayRole)
            return row.text;
        if (role == Qt::ForegroundRole)
            return m_nameColor;
        break;
    case 1:
        if (role == Qt::DisplayRole)
            return row.value;
        if (role == Qt::ForegroundRole)
            return row.color;
        if (role == Qt::TextAlignmentRole)
            return kRightAligned;
        break;
    case 2:
        if (role == Qt::DisplayRole)
            return QStringLiteral("%1%").arg(row.quality);
        if (role == Qt::ForegroundRole)
            return m_qualityColor;
        if (role == Qt::TextAlignmentRole)
            return kRightAligned;
        break;
    }
    return {};
}

void SessionViewItemModel::appendText(const QString& text, const QColor& color)
{
    const int n = int(m_rows.size());
    beginInsertRows({}, n, n);
    m_rows.append(Row{Text, text, {}, 0, color});
    endInsertRows();
    // n is the count before the append, so the trim comes when the list reaches 5002 rows and
    // leaves 2502.
    if (n > maxRows)
        trimFront(trimRows);
}

// The pending block follows its rows, or is forgotten when they went.
void SessionViewItemModel::trimFront(int count)
{
    beginRemoveRows({}, 0, count - 1);
    m_rows.remove(0, count);
    endRemoveRows();
    if (!hasPending())
        return;
    // A block that starts inside the removed rows is dropped whole; a block after them moves down,
    // so 3000 to 3006 becomes 500 to 506 when 2500 rows go.
    if (m_pendingFirst < count) {
        clearPending();
        return;
    }
    m_pendingFirst -= count;
    m_pendingLast -= count;
}

void SessionViewItemModel::setDecodedValues(const std::vector<VarValue>& values, unsigned quality, bool complete)
{
    const int n = int(values.size());
    const QColor color = batchColor(quality, complete);
    const auto rowOf = [&](int i) {
        const VarValue& v = values[size_t(i)];
        QString name = QString::fromStdString(v.name);
        // Every value after the batch's first is indented by one space in the name column.
        if (i > 0)
            name.prepend(u' ');
        return Row{Decoded, name, QString::fromStdString(v.text), int(quality), color};
    };
    // When the length is the same, the rows are rewritten in place, and reporting DisplayRole also
    // refreshes the quality text.
    if (hasPending() && m_pendingLast - m_pendingFirst == n) {
        for (int i = 0; i < n; ++i)
            m_rows[m_pendingFirst + i] = rowOf(i);
        emit dataChanged(index(m_pendingFirst, 0), index(m_pendingLast - 1, kColumns - 1),
                         {Qt::DisplayRole, Qt::ForegroundRole});
        // A complete batch keeps its rows and frees the block, so the next batch appends below
        // them.
        if (complete)
            clearPending();
        return;
    }
    if (hasPending()) {
        beginRemoveRows({}, m_pendingFirst, m_pendingLast - 1);
        m_rows.remove(m_pendingFirst, m_pendingLast - m_pendingFirst);
        endRemoveRows();
        clearPending();
    }
    // An empty batch only removes the block of the batch before it.
    if (n == 0)
        return;
    const int first = int(m_rows.size());
    beginInsertRows({}, first, first + n - 1);
    for (int i = 0; i < n; ++i)
        m_rows.append(rowOf(i));
    endInsertRows();
    m_pendingFirst = first;
    m_pendingLast = first + n;
    if (complete)
        clearPending();
}
