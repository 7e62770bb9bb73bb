#include "logs/CurvePoints.h"

#include "project/ColumnPoints.h"
#include "project/MwdParam.h"

#include <algorithm>

QList<QPointF> curvePoints(const MwdParam& column, const QString& axisName,
                           std::optional<std::span<const RowRun>> rows)
{
    QList<QPointF> points = tableColumnPoints(column.track, column.name, axisName, rows);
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
