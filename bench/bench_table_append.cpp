// One decoded row appended to a logging table and saved, as the session does it
// for every row, on tables of 1,000, 100,000 and 1,000,000 rows already stored
// in the project file (on tmpfs, so that the disk does not hide the table's cost):
// rows in time order, and rows of a relog, each of which sorts 100 rows back.
#include "bench/BenchMain.h"
#include "bench/BenchLoggingTable.h"
#include "project/MwdDatabase.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>

namespace {

constexpr int kColumns = 5; // Date, MD, TVD and two curves
constexpr int kBatch = 10000;
constexpr double goalMsAtMillion = 1.0;
constexpr double goalRatioToThousand = 2.0;
constexpr int RelogRowsBack = 100;

enum Arrival { InOrder, Relog };
std::map<std::pair<int, int>, double> msPerRow; // by table size and arrival, for the summary

QString tmpfsFolder()
{
    return QFile::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm/velmora-bench-XXXXXX") : QString();
}

MwdRecord benchRow(int r, double timeShift = 0)
{
    MwdRecord row;
    for (int c = 0; c < kColumns; ++c)
        row.values[size_t(c)] = c == 0 ? 1700000000.0 + r + timeShift : r * 0.1 + c;
    return row;
}

// A table of `rows` stored rows, written batch by batch and then opened as the session opens it.
MwdTable* storedTable(const QString& file, int rows)
{
    if (!MwdDatabase::instance()->create(file))
        return nullptr;
    const MwdTrackHeader header = benchTrackHeader(kColumns);
    int written = 0;
    const int trackId = MwdTables::instance()->insertFilled(header, [&](QList<MwdRecord>& batch) {
        for (; written < rows && batch.size() < kBatch; ++written)
            batch.append(benchRow(written));
    });
    return trackId == -1 ? nullptr : MwdTables::instance()->table(trackId);
}

void BM_AppendAndSaveOneRow(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const auto arrival = Arrival(state.range(1));
    const double timeShift = arrival == Relog ? -RelogRowsBack - 0.5 : 0.0;
    QTemporaryDir dir(tmpfsFolder());
    MwdTable* table = storedTable(dir.filePath(QStringLiteral("well.db")), rows);
    if (!table || table->rowCount() != rows) {
        state.SkipWithError("cannot make the stored table");
        return;
    }
    int next = rows;
    double seconds = 0;
    for (auto _ : state) {
        const QList<MwdRecord> one{benchRow(next++, timeShift)};
        const auto start = std::chrono::steady_clock::now();
        const bool saved = table->appendRecords(one);
        const double taken = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(taken);
        seconds += taken;
        if (!saved) {
            state.SkipWithError("the row was not saved");
            return;
        }
    }
    const double ms = seconds * 1000.0 / double(state.iterations());
    msPerRow[{rows, arrival}] = ms;
    state.counters["ms_per_row"] = ms;
    state.counters["goal_ms_at_1M"] = goalMsAtMillion;
}

BENCHMARK(BM_AppendAndSaveOneRow)
    ->ArgNames({"rows", "relog"})
    ->ArgsProduct({{1000, 100000, 1000000}, {InOrder, Relog}})
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

void printSummary()
{
    for (const auto& [arrival, name] : {std::pair{InOrder, "in order"}, std::pair{Relog, "relog"}}) {
        if (!msPerRow.contains({1000, arrival}) || !msPerRow.contains({1000000, arrival}))
            continue;
        const double small = msPerRow[{1000, arrival}];
        std::printf("append+save per row, %s: 1k %.3f ms | 100k %.3f ms | 1M %.3f ms"
                    "   (goal: 1M <= %.1f ms and <= %.0fx 1k = %.3f ms)\n",
                    name, small, msPerRow[{100000, arrival}], msPerRow[{1000000, arrival}], goalMsAtMillion,
                    goalRatioToThousand, goalRatioToThousand * small);
    }
}

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksIn<QGuiApplication>(argc, argv, printSummary);
}
