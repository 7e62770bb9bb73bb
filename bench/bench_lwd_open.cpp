// The LWD window opened from the main window (F5) on a well of one logging
// table of 1,000,000 or 10,000,000 rows of 5 columns (Date, MD, TVD, GR, RES)
// beside the two empty system tables, its plot drawing GR and RES by MD and
// the big table's tab in front: the time until the window is painted and the
// heap it then holds, beside the time and heap of loading the well's tables
// alone. Then the same well whose big table is refused as too big to hold.
// Goals: the window within 1.5 times the tables' time at 1M rows and within
// 10 s at 10M; its heap within twice the tables'.
#include "bench/BenchLoggingTable.h"
#include "bench/MainWindowBench.h"
#include "logs/LwdMainWindow.h"
#include "logs/LwdPlotList.h"
#include "project/LoggingRows.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"

#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>

namespace {

constexpr double goalTimeRatio = 1.5;
constexpr double goalSecondsAtTenMillion = 10.0;
constexpr double goalHeapRatio = 2.0;

vMainWnd* currentWindow = nullptr;

struct Figures {
    double tablesSeconds = 0;
    double tablesMb = 0;
    double windowSeconds = 0;
    double windowMb = 0;
};
std::map<QString, Figures> figures; // by case, for the summary

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

QJsonObject curveOf(const MwdParam& column)
{
    return {{"item", column.toJson()}};
}

// A new project file holding the table of `rows` rows and the plot of its two curves,
// opened again so that no table is loaded; false when it could not be made.
bool makeWell(const QString& file, int rows)
{
    if (!currentWindow->openDatabase(file, true))
        return false;
    MwdTrackHeader header = benchGammaResistivityHeader();
    header.trackId = insertStoredBenchRows(header, rows, 5);
    if (header.trackId == -1)
        return false;
    QJsonArray columns;
    // The curves by the names the header gave them (GR is stored as GR_API).
    for (qsizetype c = header.columns.size() - 2; c < header.columns.size(); ++c)
        columns.append(QJsonObject{{"curves", QJsonArray{curveOf(header.columns.at(c))}}});
    const QJsonObject plot{{"name", "Report"}, {"plot", QJsonObject{{"columns", columns}}}};
    if (!lwdplots::store(QJsonArray{plot}))
        return false;
    // The big table's tab in front: the tables come after the system ones.
    QSettings().setValue(QStringLiteral("gui/lwd_main/active_tab"), int(MwdTables::instance()->headers().size()) - 1);
    return currentWindow->openDatabase(file, false);
}

void forgetLoadedTables()
{
    MwdTables::instance()->clear();
    malloc_trim(0);
}

// Seconds and heap MB of loading every table of the well.
std::pair<double, double> loadTables()
{
    forgetLoadedTables();
    const double before = heapMb();
    const auto start = std::chrono::steady_clock::now();
    for (const MwdTrackHeader& header : MwdTables::instance()->headers())
        MwdTables::instance()->table(header.trackId);
    return {secondsSince(start), heapMb() - before};
}

LwdMainWindow* openLwdWindow()
{
    auto* action = currentWindow->findChild<QAction*>(QStringLiteral("actionLwdSurveys"));
    if (!action)
        return nullptr;
    action->trigger();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<LwdMainWindow*>(widget))
            return window;
    }
    return nullptr;
}

// Seconds and heap MB from F5 to the window painted; negative seconds when it did not open.
std::pair<double, double> openWindow()
{
    forgetLoadedTables();
    const double before = heapMb();
    const auto start = std::chrono::steady_clock::now();
    QPointer<LwdMainWindow> window = openLwdWindow();
    if (!window)
        return {-1, 0};
    QCoreApplication::processEvents();
    window->grab();
    const std::pair<double, double> taken{secondsSince(start), heapMb() - before};
    window->close();
    delete window.data();
    return taken;
}

void measure(benchmark::State& state, const QString& name, int rows, qint64 maxTableBytes)
{
    QTemporaryDir dir(tmpfsFolder());
    if (!makeWell(dir.filePath(QStringLiteral("well.db")), rows)) {
        state.SkipWithError("cannot make the well");
        return;
    }
    MwdTables::instance()->setMaxTableBytes(maxTableBytes);
    Figures& figure = figures[name];
    for (auto _ : state) {
        std::tie(figure.tablesSeconds, figure.tablesMb) = loadTables();
        std::tie(figure.windowSeconds, figure.windowMb) = openWindow();
        if (figure.windowSeconds < 0) {
            state.SkipWithError("the LWD window did not open");
            break;
        }
        state.SetIterationTime(figure.windowSeconds);
    }
    MwdTables::instance()->setMaxTableBytes(LoggingRows::MaxBytes);
    forgetLoadedTables();
    state.counters["tables_s"] = figure.tablesSeconds;
    state.counters["window_s"] = figure.windowSeconds;
    state.counters["tables_MB"] = figure.tablesMb;
    state.counters["window_MB"] = figure.windowMb;
}

void BM_LwdWindow(benchmark::State& state)
{
    const int rows = int(state.range(0));
    measure(state, QStringLiteral("%1 rows").arg(rows), rows, LoggingRows::MaxBytes);
}

// The table refused as it would be over 2 GiB: a limit its rows just pass.
void BM_LwdWindowTableRefused(benchmark::State& state)
{
    const int rows = int(state.range(0));
    measure(state, QStringLiteral("%1 rows refused").arg(rows), rows, LoggingRows::bytesFor(rows, 5) - 1);
}

BENCHMARK(BM_LwdWindow)->Arg(1000000)->Arg(10000000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LwdWindowTableRefused)->Arg(1000000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void printSummary()
{
    std::printf("LWD window (F5) beside loading its tables alone:\n");
    for (const auto& [name, f] : figures) {
        std::printf("  %-22s window %.3f s %.1f MB | tables %.3f s %.1f MB | ratio %.2f time %.2f heap\n",
                    qPrintable(name), f.windowSeconds, f.windowMb, f.tablesSeconds, f.tablesMb,
                    f.tablesSeconds > 0 ? f.windowSeconds / f.tablesSeconds : 0.0,
                    f.tablesMb > 0 ? f.windowMb / f.tablesMb : 0.0);
    }
    std::printf("  (goal: time ratio < %.1f at 1M rows, window < %.0f s at 10M, heap ratio < %.0f)\n", goalTimeRatio,
                goalSecondsAtTenMillion, goalHeapRatio);
}

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksBesideMainWindow(argc, argv, currentWindow, false, printSummary);
}
