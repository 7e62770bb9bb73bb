// Opening a stored logging table of 5 columns (Date, MD, TVD and two curves)
// of 1,000 to 10,000,000 rows: the time it takes and the heap it then holds;
// beside it the empty table "Surface" of the same file, which should cost next
// to nothing whatever the file holds, and what reopening a file whose rows are
// not indexed by table pays once to get the index.
#include "bench/BenchLoggingTable.h"
#include "bench/BenchMain.h"
#include "project/MwdDatabase.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"

#include <QGuiApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>

namespace {

constexpr int kColumns = 5;
constexpr double goalSecondsAtMillion = 1.0;
constexpr double goalMbAtMillion = 100.0;

struct Figures {
    double seconds = 0;
    double mb = 0;
    bool opened = false;
    double emptySeconds = 0;     // the empty table of the same file
    double unindexedOpen = 0;    // opening the file once its index is dropped
    double indexedOpen = 0;      // opening it again
};
std::map<int, Figures> figures; // by table size, for the summary

// A stored table of `rows` rows, written batch by batch and closed again; its track id.
int storedTrack(const QString& file, int rows)
{
    if (!MwdDatabase::instance()->create(file))
        return -1;
    const int trackId = insertStoredBenchRows(benchGammaResistivityHeader(), rows, kColumns);
    MwdTables::instance()->clear();
    return trackId;
}

double secondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The empty system table "Surface" of the open file.
int surfaceTrack()
{
    for (const MwdTrackHeader& header : MwdTables::instance()->headers()) {
        if (header.number == 0)
            return header.trackId;
    }
    return -1;
}

// Files written before the rows were indexed by table get the index when they open.
void measureIndexing(const QString& file, Figures& figure)
{
    QSqlQuery().exec(QStringLiteral("DROP INDEX IF EXISTS \"nvTrackId\""));
    figure.unindexedOpen = secondsOf([&] { MwdDatabase::instance()->open(file); });
    figure.indexedOpen = secondsOf([&] { MwdDatabase::instance()->open(file); });
}

void BM_OpenStoredTable(benchmark::State& state)
{
    const int rows = int(state.range(0));
    QTemporaryDir dir(tmpfsFolder());
    const QString file = dir.filePath(QStringLiteral("well.db"));
    const int trackId = storedTrack(file, rows);
    if (trackId == -1) {
        state.SkipWithError("cannot make the stored table");
        return;
    }
    Figures& figure = figures[rows];
    for (auto _ : state) {
        MwdTables::instance()->clear();
        malloc_trim(0);
        const double before = heapMb();
        const auto start = std::chrono::steady_clock::now();
        const MwdTable* table = MwdTables::instance()->table(trackId);
        figure.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        figure.mb = heapMb() - before;
        figure.opened = table && table->rowCount() == rows;
        state.SetIterationTime(figure.seconds);
    }
    const int surface = surfaceTrack();
    figure.emptySeconds = secondsOf([&] { MwdTables::instance()->table(surface); });
    measureIndexing(file, figure);
    state.counters["seconds"] = figure.seconds;
    state.counters["held_MB"] = figure.mb;
    state.counters["opened"] = figure.opened ? 1 : 0;
    state.counters["empty_table_s"] = figure.emptySeconds;
    MwdTables::instance()->clear();
}

BENCHMARK(BM_OpenStoredTable)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Arg(10000000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void printSummary()
{
    std::printf("open a stored table of 5 columns:");
    for (const auto& [rows, figure] : figures) {
        std::printf("  %d rows %.3f s %.1f MB%s |", rows, figure.seconds, figure.mb, figure.opened ? "" : " (refused)");
    }
    std::printf("   (goal at 1M: < %.0f s, < %.0f MB)\n", goalSecondsAtMillion, goalMbAtMillion);
    std::printf("open the empty table beside it (its share of the big table's open):");
    for (const auto& [rows, figure] : figures)
        std::printf("  %d rows %.4f s (%.3f) |", rows, figure.emptySeconds, figure.emptySeconds / figure.seconds);
    std::printf("\nreopen the file without its row index (builds it once), then with it:");
    for (const auto& [rows, figure] : figures)
        std::printf("  %d rows %.3f s, %.3f s |", rows, figure.unindexedOpen, figure.indexedOpen);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksIn<QGuiApplication>(argc, argv, printSummary);
}
