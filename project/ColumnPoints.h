#pragma once

#include <QList>
#include <QPointF>
#include <QString>

// The (x, y) points of two named columns of a logging table, in row order;
// rows marked invalid and rows missing either value are left out. Empty for an
// unknown track or column. Rows before firstRow are left out too.
QList<QPointF> tableColumnPoints(int trackId, const QString& xName, const QString& yName, int firstRow = 0);

// Moving average of the x coordinates over `window` points, the end points
// standing in for points beyond the list; y is kept. A window below 2 changes nothing.
void movingAverage(QList<QPointF>& points, int window);
