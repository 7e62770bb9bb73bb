#pragma once

#include <QList>
#include <QPointF>
#include <QString>

#include <optional>
#include <span>

struct RowRun;

// The (x, y) points of two named columns of a logging table, in row order;
// rows marked invalid and rows missing either value are left out. Empty for an
// unknown track or column. Only the rows of `rows` when given.
QList<QPointF> tableColumnPoints(int trackId, const QString& xName, const QString& yName,
                                 std::optional<std::span<const RowRun>> rows = std::nullopt);

// Moving average of the x coordinates over `window` points, the end points
// standing in for points beyond the list; y is kept. A window below 2 changes nothing.
void movingAverage(QList<QPointF>& points, int window);
