// One complete decoded value through the main window, from the logger's event to
// its row in the Gamma table, while the project file refuses saves as a full disk
// does (it may not grow by a page), with 10, 1,000 and 100,000 rows already waiting
// for a save; beside it, the same value with room, stored and committed at once.
// The file lies on tmpfs, so that the disk does not hide what the program costs.
#include "app/Logger.h"
#include "bench/BenchLoggingTable.h"
#include "bench/MainWindowBench.h"
#include "decoder/DecodedValue.h"
#include "project/MwdDatabase.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

constexpr int Room = -1; // the argument for a disk with room
constexpr int ValuesTimed = 200;
constexpr double goalRatioToTen = 2.0;

vMainWnd* currentWindow = nullptr;
std::map<int, double> usPerValue; // by rows waiting, Room with room

DecodedValue gamma(int i)
{
    DecodedValue dv;
    dv.name = "GR_API";
    dv.value = 40 + i % 50;
    dv.quality = 100;
    dv.complete = true;
    return dv;
}

MwdTable* gammaTable()
{
    int column = -1;
    return MwdTables::instance()->findTableByColumn(QLatin1String("GR_API"), &column);
}

void decode(Logger& logger, int i)
{
    logger.decoded(gamma(i));
    // All of them, as the event loop does: what the value posts elsewhere is taken too.
    QCoreApplication::sendPostedEvents();
}

// The file may not grow from now on: SQLite refuses the next page it needs, as a full disk does.
void fillTheDisk(bool full)
{
    QSqlQuery query;
    query.exec(QStringLiteral("PRAGMA page_count"));
    const int pages = query.next() ? query.value(0).toInt() : 0;
    query.exec(QStringLiteral("PRAGMA max_page_count=%1").arg(full ? pages : 1073741823));
}

// Values decoded until the first is refused and `waiting` rows wait; false when none was refused.
bool decodeUntilWaiting(Logger& logger, MwdTable& table, int waiting, int& next)
{
    for (int tries = 0; table.unsavedCount() == 0; ++tries) {
        if (tries == 100000)
            return false;
        decode(logger, next++);
    }
    while (table.unsavedCount() < waiting)
        decode(logger, next++);
    return true;
}

void BM_DecodedValueWhileRowsWait(benchmark::State& state)
{
    const int waiting = int(state.range(0));
    Logger& logger = *currentWindow->sharedLogger();
    QTemporaryDir dir(tmpfsFolder());
    if (!currentWindow->openDatabase(dir.filePath(QStringLiteral("well.db")), true)) {
        state.SkipWithError("cannot create the project file");
        return;
    }
    MwdTable* table = gammaTable();
    int next = 0;
    decode(logger, next++); // the table takes its first row, as a session does
    if (waiting != Room) {
        fillTheDisk(true);
        if (!decodeUntilWaiting(logger, *table, waiting, next)) {
            state.SkipWithError("the full file took every row");
            return;
        }
    }
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer taken;
        taken.start();
        for (int i = 0; i < ValuesTimed; ++i)
            decode(logger, next++);
        const double roundSeconds = double(taken.nsecsElapsed()) / 1e9;
        state.SetIterationTime(roundSeconds);
        seconds += roundSeconds;
        state.PauseTiming();
        // The rows timed leave again: as many wait at each round.
        const int extra = table->unsavedCount() - (waiting == Room ? 0 : waiting);
        if (extra != (waiting == Room ? 0 : ValuesTimed)) {
            state.SkipWithError("a value was not stored or kept");
            return;
        }
        if (extra > 0)
            table->removeRecords(table->rowCount() - extra, extra);
        state.ResumeTiming();
    }
    if (waiting != Room)
        fillTheDisk(false);
    const double us = seconds * 1e6 / double(state.iterations() * ValuesTimed);
    usPerValue[waiting] = us;
    state.counters["us_per_value"] = us;
    MwdDatabase::instance()->close();
}

BENCHMARK(BM_DecodedValueWhileRowsWait)
    ->ArgName("waiting")
    ->Arg(Room)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

void printSummary()
{
    if (!usPerValue.contains(10) || !usPerValue.contains(100000) || !usPerValue.contains(Room))
        return;
    std::printf("one decoded value on a full disk: 10 waiting %.1f us | 1k waiting %.1f us | 100k waiting %.1f us"
                "   (with room: %.1f us; goal: 100k waiting <= %.0fx 10 waiting = %.1f us)\n",
                usPerValue[10], usPerValue[1000], usPerValue[100000], usPerValue[Room], goalRatioToTen,
                goalRatioToTen * usPerValue[10]);
}

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksBesideMainWindow(argc, argv, currentWindow, false, printSummary);
}
