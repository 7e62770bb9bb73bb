#pragma once

#include <QList>
#include <QPointF>
#include <QString>

struct MwdParam;

// The (value, axis value) points of a column of a logging table, ascending by
// the axis value: rows marked invalid or missing either value are left out.
// Empty when the column's track is no logging table or either column is missing.
// Rows before firstRow are left out too.
QList<QPointF> curvePoints(const MwdParam& column, const QString& axisName, int firstRow = 0);
