#include "logs/CurvePoints.h"

#include "project/ColumnPoints.h"
#include "project/MwdParam.h"

#include <algorithm>

QList<QPointF> curvePoints(const MwdParam& column, const QString& axisName, int firstRow)
{
    QList<QPointF> points = tableColumnPoints(column.track, column.name, axisName, firstRow);
    std::stable_sort(points.begin(), points.end(), [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
    return points;
}
