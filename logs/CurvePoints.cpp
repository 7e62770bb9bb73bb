#include "logs/CurvePoints.h"

#include "project/ColumnPoints.h"
#include "project/MwdParam.h"

#include <algorithm>

QList<QPointF> curvePoints(const MwdParam& column, const QString& axisName,
                           std::optional<std::span<const RowRun>> rows)
{
    QList<QPointF> points = tableColumnPoints(column.track, column.name, axisName, rows);
    std::stable_sort(points.begin(), points.end(), [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
    return points;
}
