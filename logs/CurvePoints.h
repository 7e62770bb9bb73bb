#pragma once

#include <QList>
#include <QPointF>
#include <QString>

struct MwdParam;

// The (value, axis value) points of a column of a logging table, ascending by
// the axis value: rows marked invalid or missing either value are left out.
// Empty when the column's track is no logging table or either column is missing.
QList<QPointF> curvePoints(const MwdParam& column, const QString& axisName);

// The same smoothed by a centred moving average of `window` points.
QList<QPointF> smoothedCurvePoints(const MwdParam& column, const QString& axisName, int window);
