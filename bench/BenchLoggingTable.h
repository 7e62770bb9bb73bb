#pragma once

// A logging table of synthetic rows in the open project file, as the plot and
// LAS benchmarks draw and write it.

#include "project/MwdDatabase.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <malloc.h>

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

// The header of the logging table "Bench" of Date, MD, TVD, GR and RES, sorted by time:
// a well's gamma and resistivity as the table-opening benchmarks store it.
inline MwdTrackHeader benchGammaResistivityHeader()
{
    MwdTrackHeader header;
    header.name = QStringLiteral("Bench");
    header.kind = MwdTrackHeader::Logging;
    header.number = 10;
    header.setColumns({MwdParam(QStringLiteral("GR")), MwdParam(QStringLiteral("RES"))});
    header.sortColumn = 0;
    return header;
}

// Heap in use in MB, the big blocks malloc maps on their own included.
inline double heapMb()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// A template for QTemporaryDir on tmpfs where there is one, so that the disk
// does not hide what a table costs; empty (the system's temporary folder) otherwise.
inline QString tmpfsFolder()
{
    return QFile::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm/velmora-bench-XXXXXX") : QString();
}

// Row r of a stored bench table of `columns` columns: time 1700000000 + r + timeShift s, r·0.1 + c in column c.
inline MwdRecord storedBenchRow(int r, int columns, double timeShift = 0)
{
    MwdRecord row;
    for (int c = 0; c < columns; ++c)
        row.values[size_t(c)] = c == 0 ? 1700000000.0 + r + timeShift : r * 0.1 + c;
    return row;
}

// Stores a table of `header` in the open project file with `rows` rows of `columns`
// values (storedBenchRow), written batch by batch; its track id, -1 on failure.
inline int insertStoredBenchRows(const MwdTrackHeader& header, int rows, int columns)
{
    constexpr int Batch = 10000;
    int written = 0;
    return MwdTables::instance()->insertFilled(header, [&](QList<MwdRecord>& batch) {
        for (; written < rows && batch.size() < Batch; ++written)
            batch.append(storedBenchRow(written, columns));
    });
}

// A new project file holding the table "Bench" of `rows` stored rows (storedBenchRow), written
// batch by batch and then opened as the session opens it; nullptr on failure.
inline MwdTable* storedBenchTable(const QString& file, int rows, int columns)
{
    if (!MwdDatabase::instance()->create(file))
        return nullptr;
    const int trackId = insertStoredBenchRows(benchTrackHeader(columns), rows, columns);
    return trackId == -1 ? nullptr : MwdTables::instance()->table(trackId);
}

// Appends and saves one row an iteration, as the session does it for every
// row, row(n) being the table's n-th, and times each with `settle` run after
// it (the events the row causes); the mean ms per row, or -1 with the
// benchmark skipped when a row was not saved.
inline double timeSavedRows(benchmark::State& state, MwdTable& table, const std::function<MwdRecord(int)>& row,
                            const std::function<void()>& settle = {})
{
    int next = table.rowCount();
    double seconds = 0;
    for (auto _ : state) {
        const QList<MwdRecord> one{row(next++)};
        QElapsedTimer taken;
        taken.start();
        const bool saved = table.appendRecords(one);
        if (settle)
            settle();
        const double rowSeconds = double(taken.nsecsElapsed()) / 1e9;
        state.SetIterationTime(rowSeconds);
        seconds += rowSeconds;
        if (!saved) {
            state.SkipWithError("the row was not saved");
            return -1;
        }
    }
    return seconds * 1000.0 / double(state.iterations());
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
