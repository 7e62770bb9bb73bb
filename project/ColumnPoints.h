#pragma once

#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

class MwdTable;

// The rows of a logging table as points of two of its columns, x and y.
struct ColumnPointReader {
    const MwdTable* table = nullptr;
    int x = -1;
    int y = -1;

    // The named columns of the table of `trackId`; no table when either is missing.
    static ColumnPointReader find(int trackId, const QString& xName, const QString& yName);
    // The row's point; none for a row marked invalid or whose x or y is absent
    // or no finite number, which has no place on a plot.
    std::optional<QPointF> point(int row) const;
};

// The (x, y) points of two named columns of a logging table, in row order;
// rows marked invalid and rows missing either value, or holding one that is no
// finite number, are left out. Empty for an unknown track or column.
QList<QPointF> tableColumnPoints(int trackId, const QString& xName, const QString& yName);

// Moving average of the x coordinates over `window` points, the end points
// standing in for points beyond the list; y is kept. A window below 2 changes
// nothing. Each average is the window's exact sum, rounded once, over the
// window, whatever the values' magnitudes, from subnormal ones to the largest
// (where the sum leaves the doubles, the values of 1 and above decide it alone,
// the others lying far below its last digit): a value of 1e20 changes only the
// averages that take it in, and a part of the list smoothed alone gives the
// same averages wherever its windows are whole. A value that is no finite
// number makes only the averages that take it in so.
void movingAverage(QList<QPointF>& points, int window);
