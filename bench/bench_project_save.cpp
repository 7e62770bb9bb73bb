// Appending and saving logging rows through MwdTable, beside the same rows
// inserted straight through the SQLite C API in one transaction.
#include "bench/BenchMain.h"
#include "bench/RawProjectFile.h"
#include "bench/BenchLoggingTable.h"
#include "project/MwdDatabase.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 10;

QList<MwdRecord> makeRows()
{
    // The list starts with kRows default records that are then filled in place.
    QList<MwdRecord> rows(kRows);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c)
            rows[r].values[size_t(c)] = c == 0 ? 1700000000.0 + r : r * 0.1 + c;
    }
    return rows;
}

MwdTable* freshTable(const QString& file)
{
    // If the file cannot be created, null is returned and the benchmark skips.
    if (!MwdDatabase::instance()->create(file))
        return nullptr;
    const MwdTrackHeader header = benchTrackHeader(kColumns);
    return MwdTables::instance()->insert(header);
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The same rows through sqlite3 directly: one transaction, one prepared statement.
double rawInsertSeconds(const QString& file, const QList<MwdRecord>& rows)
{
    sqlite3* db = openRawProjectFile(file, 10);
    // The clock starts after opening, so only the transaction is timed.
    const auto start = std::chrono::steady_clock::now();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = prepareRawRowInsert(db);
    for (const MwdRecord& row : rows)
        insertRawRow(insert, row, kColumns);
    // The statement is finalized before COMMIT ends the single transaction.
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // Timing stops after COMMIT; closing the database is not counted.
    const double seconds = secondsSince(start);
    sqlite3_close(db);
    return seconds;
}

void BM_AppendAndSaveRows(benchmark::State& state)
{
    const QList<MwdRecord> rows = makeRows();
    double ours = 0;
    double raw = 0;
    int round = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        // Each round gets a fresh directory and a file named by the round.
        MwdTable* table = freshTable(dir.filePath(QStringLiteral("ours%1.db").arg(round)));
        if (!table) {
            state.SkipWithError("cannot create the project file");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        // Only appendRecords is timed; the raw insert that follows adds to raw but not to the
        // reported time.
        table->appendRecords(rows);
        const double seconds = secondsSince(start);
        state.SetIterationTime(seconds);
        ours += seconds;
        raw += rawInsertSeconds(dir.filePath(QStringLiteral("raw%1.db").arg(round)), rows);
        ++round;
    }
    // round equals the number of iterations run.
    const double rows_total = double(kRows) * round;
    state.counters["rows_per_s"] = rows_total / ours;
    state.counters["raw_sqlite_rows_per_s"] = rows_total / raw;
    // Above 1, MwdTable is faster than raw SQLite; 0.5 means it takes twice as long.
    state.counters["ratio_vs_raw"] = raw / ours; // goal: at least 0.5
}

BENCHMARK(BM_AppendAndSaveRows)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksIn<QGuiApplication>(argc, argv);
}
