#include "project/ColumnPoints.h"

#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "project/TableAppendTracker.h"

#include <algorithm>

QList<QPointF> tableColumnPoints(int trackId, const QString& xName, const QString& yName,
                                 std::optional<std::span<const RowRun>> rows)
{
    QList<QPointF> points;
    const MwdTable* table = MwdTables::instance()->table(trackId);
    if (!table)
        return points;
    const int x = table->header().indexOf(xName);
    const int y = table->header().indexOf(yName);
    if (x < 0 || y < 0)
        return points;
    const RowRun all{0, table->rowCount()};
    const std::span<const RowRun> runs = rows.value_or(std::span<const RowRun>(&all, 1));
    qsizetype count = 0;
    for (const RowRun& run : runs)
        count += run.count;
    points.reserve(count);
    for (const RowRun& run : runs) {
        const int end = std::min(run.first + run.count, table->rowCount());
        for (int row = std::max(0, run.first); row < end; ++row) {
            const double xValue = table->value(row, x);
            const double yValue = table->value(row, y);
            if ((table->flags(row) & MwdRecord::Invalid) || xValue == MwdNullValue || yValue == MwdNullValue)
                continue;
            points.append(QPointF(xValue, yValue));
        }
    }
    return points;
}

void movingAverage(QList<QPointF>& points, int window)
{
    // A window of 1 averages each point with itself; below that there is nothing to average.
    if (window < 2 || points.isEmpty())
        return;
    const qint64 n = points.size();
    // Prefix sums in extended precision keep every average one pass long and
    // as exact as a plain sum over the window.
    QList<long double> prefix(n + 1);
    prefix[0] = 0;
    for (qint64 i = 0; i < n; ++i)
        prefix[i + 1] = prefix[i] + points[i].x();
    const long double firstX = points.front().x();
    const long double lastX = points.back().x();
    const qint64 half = window / 2;
    for (qint64 i = 0; i < n; ++i) {
        // Window i - half .. i - half + window - 1; places beyond either end take the end point.
        const qint64 first = i - half;
        const qint64 last = first + window - 1;
        const qint64 before = std::max<qint64>(0, -first);
        const qint64 after = std::max<qint64>(0, last - (n - 1));
        const long double inside = prefix[std::min(last, n - 1) + 1] - prefix[std::max<qint64>(first, 0)];
        points[i].setX(double((inside + before * firstX + after * lastX) / window));
    }
}
