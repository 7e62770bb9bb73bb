// One decoded row appended to a logging table kept in depth order and saved,
// as the session does it for every row, with the LWD window open on that
// table and a plot of the table's curve on MD following it, on tables of
// 1,000, 100,000 and 1,000,000 rows stored in the project file (on tmpfs):
// a row of a relog, which sorts in 100 rows back, against a row in depth
// order. Each row is timed with the event processing it causes (the queued
// repaints included). Goal: a relogged row costs at most 2x a row in order.
#include "bench/BenchLoggingTable.h"
#include "bench/BenchMain.h"
#include "logs/LwdMainWindow.h"
#include "logs/LwdPlotList.h"
#include "project/MwdTable.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int kColumns = 5; // Date, MD, TVD and two curves
constexpr int MdColumn = 1;
constexpr int RelogRowsBack = 100;
constexpr double GoalRatio = 2.0;
const QSize WindowSize(1100, 720);

enum Arrival { InOrder, Relog };
std::map<std::pair<int, int>, double> msPerRow; // by table size and arrival, for the summary

// The next row in time; a relog's lies half a row deeper than the row RelogRowsBack before the last.
MwdRecord arrivingRow(int next, Arrival arrival)
{
    MwdRecord row = storedBenchRow(next, kColumns);
    if (arrival == Relog) {
        for (int c = MdColumn; c < kColumns; ++c)
            row.values[size_t(c)] -= (RelogRowsBack + 0.5) * 0.1;
    }
    return row;
}

// One plot of the table's first curve on MD, which the window opens.
void storeMdPlot(const MwdTable& table)
{
    const MwdParam& curve = table.header().columns.at(3);
    const QJsonObject column{{"curves", QJsonArray{QJsonObject{{"item", curve.toJson()}}}}};
    lwdplots::store(QJsonArray{QJsonObject{
        {"name", "Relog"}, {"plot", QJsonObject{{"columns", QJsonArray{column}}, {"sort_column", MdColumn}}}}});
}

void BM_RowWithLwdWindowOpen(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const auto arrival = Arrival(state.range(1));
    QTemporaryDir dir(tmpfsFolder());
    MwdTable* table = storedBenchTable(dir.filePath(QStringLiteral("well.db")), rows, kColumns);
    if (!table || table->rowCount() != rows || !table->setSortColumn(MdColumn)) {
        state.SkipWithError("cannot make the stored table");
        return;
    }
    storeMdPlot(*table);
    auto window = std::make_unique<LwdMainWindow>();
    window->resize(WindowSize);
    window->show();
    window->tabWidget()->setCurrentIndex(window->tabWidget()->count() - 1);
    QCoreApplication::processEvents();
    const double ms = timeSavedRows(state, *table, [&](int next) { return arrivingRow(next, arrival); },
                                    [] { QCoreApplication::processEvents(); });
    if (ms < 0)
        return;
    msPerRow[{rows, arrival}] = ms;
    state.counters["ms_per_row"] = ms;
}

BENCHMARK(BM_RowWithLwdWindowOpen)
    ->ArgNames({"rows", "relog"})
    ->ArgsProduct({{1000, 100000, 1000000}, {InOrder, Relog}})
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

void printSummary()
{
    for (const int rows : {1000, 100000, 1000000}) {
        if (!msPerRow.contains({rows, InOrder}) || !msPerRow.contains({rows, Relog}))
            continue;
        const double inOrder = msPerRow[{rows, InOrder}];
        const double relog = msPerRow[{rows, Relog}];
        std::printf("row with the LWD window open, table of %7d rows kept by MD: relog %.3f ms | in order %.3f ms"
                    " | %.2fx   (goal: relog <= %.0fx in order)\n",
                    rows, relog, inOrder, relog / inOrder, GoalRatio);
    }
}

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksIn<QApplication>(argc, argv, printSummary);
}
