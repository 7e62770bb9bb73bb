#include "logs/CurvePoints.h"

#include "project/ColumnPoints.h"
#include "project/MwdParam.h"

#include <algorithm>

QList<QPointF> curvePoints(const MwdParam& column, const QString& axisName)
{
    QList<QPointF> points = tableColumnPoints(column.track, column.name, axisName);
    std::stable_sort(points.begin(), points.end(), [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
    return points;
}

QList<QPointF> smoothedCurvePoints(const MwdParam& column, const QString& axisName, int window)
{
    QList<QPointF> points = curvePoints(column, axisName);
    movingAverage(points, window);
    return points;
}
