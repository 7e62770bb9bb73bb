/*
 * Table model of the WITS log with two columns, the local time as HH:mm:ss and the text, where
 * errors are coloured for the light or dark theme.
 */
#include "session/WitsLogModel.h"

#include "base/Theme.h"

#include <QColor>

namespace {

constexpr int kTrimAbove = 300;
constexpr int kTrimCount = 150;

} // namespace

void WitsLogModel::append(int kind, const QString& text)
{
    const int row = int(m_rows.size());
    beginInsertRows({}, row, row);
    // Stamped with the wall-clock time of the append itself.
    m_rows.append({text, QDateTime::currentMSecsSinceEpoch(), kind});
    endInsertRows();
    // Trimmed after the insert, so views see the new row first; the append that makes row index
    // 301, the 302nd row, removes rows 0 to 149 and leaves 152.
    if (row > kTrimAbove) {
        beginRemoveRows({}, 0, kTrimCount - 1);
        m_rows.remove(0, kTrimCount);
        endRemoveRows();
    }
}

int WitsLogModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int WitsLogModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant WitsLogModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows.at(index.row());
    if (role == Qt::DisplayRole)
        return index.column() == 0
            ? QVariant(QDateTime::fromMSecsSinceEpoch(row.msecsSinceEpoch).toString(QStringLiteral("HH:mm:ss")))
            : QVariant(row.text);
    if (role == Qt::ForegroundRole && row.kind == Error)
        return isDarkTheme().dark ? QColor(239, 83, 80) : QColor(198, 40, 40);
    return {};
}
