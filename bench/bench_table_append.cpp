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

#include <cstdio>
#include <map>

namespace {

constexpr int kColumns = 5; // Date, MD, TVD and two curves
constexpr double goalMsAtMillion = 1.0;
constexpr double goalRatioToThousand = 2.0;
constexpr int RelogRowsBack = 100;

enum Arrival { InOrder, Relog };
std::map<std::pair<int, int>, double> msPerRow; // by table size and arrival, for the summary

void BM_AppendAndSaveOneRow(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const auto arrival = Arrival(state.range(1));
    const double timeShift = arrival == Relog ? -RelogRowsBack - 0.5 : 0.0;
    QTemporaryDir dir(tmpfsFolder());
    MwdTable* table = storedBenchTable(dir.filePath(QStringLiteral("well.db")), rows, kColumns);
    if (!table || table->rowCount() != rows) {
        state.SkipWithError("cannot make the stored table");
        return;
    }
    const double ms = timeSavedRows(state, *table, [&](int next) { return storedBenchRow(next, kColumns, timeShift); });
    if (ms < 0)
        return;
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
