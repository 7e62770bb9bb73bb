#pragma once

// A logging table of synthetic rows in the open project file, as the plot and
// LAS benchmarks draw and write it.

#include "project/MwdTable.h"
#include "project/MwdTables.h"

#include <QStringList>

#include <functional>

// The header of the logging table "Bench": Date, MD, TVD and CH3 up to CH<columns - 1>, sorted by time.
inline MwdTrackHeader benchTrackHeader(int columns)
{
    MwdTrackHeader header;
    header.name = QStringLiteral("Bench");
    header.kind = MwdTrackHeader::Logging;
    header.number = 10;
    QList<MwdParam> params;
    for (int c = 3; c < columns; ++c)
        params << MwdParam(QStringLiteral("CH%1").arg(c));
    header.setColumns(params);
    header.sortColumn = 0;
    return header;
}

// Row p holds time 1700000000 + p s, MD firstDepth + p·step and value(c, p) for curve c; nullptr when the insert fails.
inline MwdTable* insertBenchLoggingTable(const QString& name, const QStringList& curves, int points, double firstDepth,
                                         double step, const std::function<double(int curve, int point)>& value)
{
    MwdTrackHeader header;
    header.name = name;
    header.kind = MwdTrackHeader::Logging;
    header.number = 100;
    QList<MwdParam> params;
    for (const QString& curve : curves)
        params << MwdParam(curve);
    header.setColumns(params);
    MwdTable* table = MwdTables::instance()->insert(header);
    if (!table)
        return nullptr;
    QList<MwdRecord> rows(points);
    for (int p = 0; p < points; ++p) {
        rows[p].values[0] = 1700000000.0 + p;
        rows[p].values[1] = firstDepth + p * step;
        for (int c = 0; c < int(curves.size()); ++c)
            rows[p].values[size_t(3 + c)] = value(c, p);
    }
    table->appendRecords(rows);
    return table;
}
