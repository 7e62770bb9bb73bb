#include "logs/CurvePoints.h"

#include "project/MwdParam.h"
#include "project/MwdTable.h"
#include "project/TableAppendTracker.h"

#include <algorithm>
#include <iterator>

QList<QPointF> curvePoints(const MwdParam& column, const QString& axisName)
{
    QList<QPointF> points = tableColumnPoints(column.track, column.name, axisName);
    // Rows mostly come in axis order already (a table sorted by time logs ever
    // deeper): only the points from the first one out of order on are sorted,
    // then merged with those before, as a stable sort of all would place them.
    const auto byAxis = [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); };
    const auto unsorted = std::is_sorted_until(points.begin(), points.end(), byAxis);
    if (unsorted != points.end()) {
        std::stable_sort(unsorted, points.end(), byAxis);
        std::inplace_merge(points.begin(), unsorted, points.end(), byAxis);
    }
    return points;
}

AddedCurvePoints::AddedCurvePoints(const MwdParam& column, const QString& axisName, std::span<const RowRun> added)
    : m_reader(ColumnPointReader::find(column.track, column.name, axisName)), m_added(added.begin(), added.end())
{
    if (!m_reader.table)
        return;
    const int rowCount = m_reader.table->rowCount();
    // Runs that touch are one run: only the last can reach the table's end.
    m_lastRead = !m_added.empty() && m_added.back().first + m_added.back().count >= rowCount
                     ? m_added.back().first - 1
                     : rowCount - 1;
    for (const RowRun& run : m_added) {
        const int end = std::min(run.first + run.count, rowCount);
        for (int row = std::max(0, run.first); row < end; ++row) {
            if (const std::optional<QPointF> point = m_reader.point(row)) {
                m_points.append(*point);
                m_rows.append(row);
            }
        }
    }
}

qsizetype AddedCurvePoints::equalsAfter(qsizetype i) const
{
    const double axisValue = m_points[i].y();
    // The rows after the point's own run of added rows, but for the runs after it.
    auto nextAdded = std::upper_bound(m_added.begin(), m_added.end(), m_rows[i],
                                      [](int r, const RowRun& run) { return r < run.first; });
    const RowRun& own = *std::prev(nextAdded);
    qsizetype count = 0;
    for (int r = own.first + own.count; r <= m_lastRead; ++r) {
        if (nextAdded != m_added.end() && r == nextAdded->first) {
            r += nextAdded->count - 1; // rows not read before
            ++nextAdded;
            continue;
        }
        const std::optional<QPointF> point = m_reader.point(r);
        count += point && point->y() == axisValue;
    }
    return count;
}
