#pragma once

#include "project/ColumnPoints.h"
#include "project/TableAppendTracker.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <span>
#include <vector>

struct MwdParam;

// The (value, axis value) points of a column of a logging table, ascending by
// the axis value, those of one axis value in row order: rows marked invalid or
// missing either value, or holding one that is no number, are left out. Empty
// when the column's track is no logging table or either column is missing.
QList<QPointF> curvePoints(const MwdParam& column, const QString& axisName);

// The points of rows added to a table since a curve read it (`added`, runs
// ascending by place, as TableAppendTracker gives them), in row order, and
// where each belongs among the points of its axis value read before: those
// stand in row order too, as a fresh read of the whole table has them.
class AddedCurvePoints {
public:
    AddedCurvePoints(const MwdParam& column, const QString& axisName, std::span<const RowRun> added);

    const QList<QPointF>& points() const { return m_points; }
    // How many points of rows read before share the axis value of point i and
    // follow its row in the table. Costs the rows between its row and the last
    // row read before: a relog's, a little way back; nothing for a row appended.
    qsizetype equalsAfter(qsizetype i) const;

private:
    ColumnPointReader m_reader;
    std::vector<RowRun> m_added;
    QList<QPointF> m_points;
    QList<int> m_rows;     // the row of each point
    int m_lastRead = -1;   // the last row read before
};
