// A week of drilling in compressed time on a well whose gamma table already
// holds 1,000,000 rows: a decoded gamma row every 10 s and a ROP row every 5 s
// (181,440 rows) driven through the session on a manual clock, with the LWD
// window open on that table and a plot of gamma and ROP following. Each row
// is timed with the event processing it causes (the queued repaints
// included); a 1-ms timer measures the longest stall of the event loop. The
// same week with the window closed shows what the table and the file cost alone.
// Goals: no stall over 50 ms, memory within 2× of the loaded table, every
// row stored once, a row with the window open at most 2× a row with it closed. VELMORA_LONG_RUN_SECONDS bounds the run (default 900 s):
// the rows driven are printed beside the rows of the week.
#include "base/Settings.h"
#include "downhole/AbstractTool.h"
#include "bench/BenchMain.h"
#include "logs/LwdMainWindow.h"
#include "logs/LwdPlotList.h"
#include "project/MwdDatabase.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "session/DepthController.h"
#include "session/SessionManager.h"
#include "tests/support/ManualSessionClock.h"
#include "tests/support/RecordingLogger.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr int LoadedRows = 1'000'000;
constexpr int WeekSeconds = 7 * 24 * 3600;
constexpr int RopEverySeconds = 5;
constexpr int GammaEverySeconds = 10;
constexpr double MetresPerGammaRow = 0.05; // 18 m/h
constexpr double LoadedStep = 0.002;       // 2 km of logged hole before the week
constexpr double StallGoalMs = 50.0;
constexpr double MemoryGoalRatio = 2.0;
constexpr double OpenGoalRatio = 2.0;
constexpr int DefaultBudgetSeconds = 900;
constexpr int RssSampleRows = 500;
const QSize WindowSize(1100, 720);

// kB of a /proc/self/status field.
double statusKilobytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

// The system's monotonic clock, as tracing tools stamp their events.
double monotonicMs()
{
    return double(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch()).count()) / 1e3;
}

double megabytes(double kilobytes)
{
    return kilobytes / 1024.0;
}

MwdTable* loggingTable(int number)
{
    for (const MwdTrackHeader& header : MwdTables::instance()->headers()) {
        if (header.kind == MwdTrackHeader::Logging && header.number == number)
            return MwdTables::instance()->table(header.trackId);
    }
    return nullptr;
}

// Rows of the track in the file, through a connection of its own.
int storedRows(const QString& file, int trackId)
{
    int count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("long_run_count"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT COUNT(*) FROM nv WHERE trackId = %1").arg(trackId)) && query.next())
                count = query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("long_run_count"));
    return count;
}

// The gamma table's rows up to the start of the week: 10 s and 2 mm apart.
bool loadGammaRows(MwdTable& gamma, double startSeconds)
{
    const MwdTrackHeader& header = gamma.header();
    const int counts = header.indexOf(QStringLiteral("GR_CPS"));
    const int api = header.indexOf(QStringLiteral("GR_API"));
    QList<MwdRecord> rows(LoadedRows);
    for (int p = 0; p < LoadedRows; ++p) {
        rows[p].values[0] = startSeconds - double(LoadedRows - p) * GammaEverySeconds;
        rows[p].values[1] = p * LoadedStep;
        if (counts >= 0)
            rows[p].values[size_t(counts)] = 40.0 + p % 97;
        if (api >= 0)
            rows[p].values[size_t(api)] = 30.0 + p % 89;
    }
    return gamma.appendRecords(rows);
}

QJsonObject curveOf(const MwdTable& table, const QString& column)
{
    const int index = table.header().indexOf(column);
    return QJsonObject{{"item", table.header().columns.value(index).toJson()}};
}

// One plot of two columns: gamma counts and ROP, on MD.
void storeFollowingPlot(const MwdTable& gamma, const MwdTable& surface)
{
    QJsonArray columns;
    columns.append(QJsonObject{{"curves", QJsonArray{curveOf(gamma, QStringLiteral("GR_CPS"))}}});
    columns.append(QJsonObject{{"curves", QJsonArray{curveOf(surface, QStringLiteral("ROP"))}}});
    lwdplots::store(QJsonArray{QJsonObject{{"name", "Long run"}, {"plot", QJsonObject{{"columns", columns}}}}});
}

// Median ms per row by lwd_window, for the summary.
std::map<int, double> medianMsPerRow;

double percentile(std::vector<double> values, double part)
{
    if (values.empty())
        return 0;
    const size_t at = std::min(values.size() - 1, size_t(part * double(values.size())));
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(at), values.end());
    return values[at];
}

// The week begins on the well as it is stored, as when its project is opened: the
// million loaded rows copied from the log into the file, not still written back by
// the disk under the first rows of the week.
bool copyLogIntoFile()
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        QSqlQuery checkpoint;
        if (checkpoint.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) && checkpoint.next()
            && checkpoint.value(0).toInt() == 0)
            return true;
        std::this_thread::sleep_for(10ms); // the copy the checkpointer makes ends first
    }
    return false;
}

int budgetSeconds()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("VELMORA_LONG_RUN_SECONDS", &ok);
    return ok && seconds > 0 ? seconds : DefaultBudgetSeconds;
}

void weekOfRows(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("week.db"));
    for (auto _ : state) {
        if (!MwdDatabase::instance()->create(file)) {
            state.SkipWithError("cannot create the project file");
            return;
        }
        setSettingValue("qbus_network", QByteArray(R"({"mode":0})"));
        auto clock = testsupport::manualSessionClock();
        SessionManager session(std::make_shared<RecordingLogger>(), nullptr, {}, clock);
        MwdTable* gamma = loggingTable(1);
        MwdTable* surface = loggingTable(0);
        if (!gamma || !surface || !loadGammaRows(*gamma, double(clock->utcTicks() / SessionClock::ticksPerSecond))) {
            state.SkipWithError("no gamma and surface tables");
            return;
        }
        depth::DepthController& depth = *session.depthController();
        depth.setRelog(true);
        depth.setSlipsIn(false);
        depth.setBitDepth(LoadedRows * LoadedStep + 10.0);
        storeFollowingPlot(*gamma, *surface);
        if (!copyLogIntoFile()) {
            state.SkipWithError("the loaded rows stay in the log");
            return;
        }

        std::unique_ptr<LwdMainWindow> window;
        if (state.range(0) != 0) {
            window = std::make_unique<LwdMainWindow>();
            window->resize(WindowSize);
            window->show();
        }
        QCoreApplication::processEvents();
        const double rssBefore = statusKilobytes("VmRSS");
        const int gammaBefore = gamma->rowCount();
        const int surfaceBefore = surface->rowCount();

        std::vector<double> rowMs;
        QElapsedTimer sinceTick;
        double longestStall = 0;
        std::vector<std::tuple<size_t, double, double>> stallsOverGoal; // row driven, ms, monotonic ms at its end
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const double stall = double(sinceTick.nsecsElapsed()) / 1e6;
            longestStall = std::max(longestStall, stall);
            if (stall > StallGoalMs)
                stallsOverGoal.emplace_back(rowMs.size(), stall, monotonicMs());
            sinceTick.restart();
        });
        ticker.start();
        sinceTick.start();

        const int plannedRows = WeekSeconds / RopEverySeconds + WeekSeconds / GammaEverySeconds;
        rowMs.reserve(size_t(plannedRows));
        const qint64 budgetNs = qint64(budgetSeconds()) * 1'000'000'000;
        QElapsedTimer run;
        run.start();
        int gammaSent = 0;
        int ropSent = 0;
        double rssPeak = rssBefore;
        for (int t = RopEverySeconds; t <= WeekSeconds && run.nsecsElapsed() < budgetNs; t += RopEverySeconds) {
            clock->advance(std::chrono::seconds(RopEverySeconds));
            QElapsedTimer row;
            row.start();
            session.appendRopRecord();
            QCoreApplication::processEvents();
            rowMs.push_back(double(row.nsecsElapsed()) / 1e6);
            ++ropSent;
            if (t % GammaEverySeconds != 0)
                continue;
            depth.onBlockPosChanged(depth.blockPos() - MetresPerGammaRow);
            row.restart();
            session.storeDecodedValues({{"GR_CPS", 40.0 + t % 53, {}}});
            QCoreApplication::processEvents();
            rowMs.push_back(double(row.nsecsElapsed()) / 1e6);
            ++gammaSent;
            if (gammaSent % RssSampleRows == 0)
                rssPeak = std::max(rssPeak, statusKilobytes("VmRSS"));
        }
        ticker.stop();
        const double rssAfter = statusKilobytes("VmRSS");
        rssPeak = std::max(rssPeak, rssAfter);
        const double hwm = statusKilobytes("VmHWM");
        const int gammaId = gamma->header().trackId;
        const int surfaceId = surface->header().trackId;
        const int gammaStored = storedRows(file, gammaId) - gammaBefore;
        const int surfaceStored = storedRows(file, surfaceId) - surfaceBefore;
        window.reset();

        const double median = percentile(rowMs, 0.5);
        medianMsPerRow[int(state.range(0))] = median;
        const double p99 = percentile(rowMs, 0.99);
        const double worstRow = rowMs.empty() ? 0 : *std::max_element(rowMs.begin(), rowMs.end());
        state.counters["rows_driven"] = double(rowMs.size());
        state.counters["rows_of_week"] = plannedRows;
        state.counters["stall_ms"] = std::max(longestStall, worstRow);
        state.counters["goal_stall_ms"] = StallGoalMs;
        state.counters["row_median_ms"] = median;
        state.counters["row_p99_ms"] = p99;
        state.counters["rss_before_MB"] = megabytes(rssBefore);
        state.counters["rss_after_MB"] = megabytes(rssAfter);
        state.counters["hwm_MB"] = megabytes(hwm);
        state.counters["rss_peak_MB"] = megabytes(rssPeak);
        state.counters["peak_vs_before"] = rssPeak / rssBefore;
        state.counters["goal_ratio"] = MemoryGoalRatio;
        state.counters["stored"] = gammaStored + surfaceStored;
        state.counters["sent"] = gammaSent + ropSent;
        std::printf("rows driven %zu of %d in %.0f s; longest stall %.1f ms (goal %.0f ms); per row median %.3f ms, "
                    "p99 %.3f ms; VmRSS %.0f -> %.0f MB, peak %.0f MB during the run (%.2fx, goal %.0fx), VmHWM %.0f MB "
                    "(loading included); stored gamma %d of %d "
                    "sent, ROP %d of %d sent\n",
                    rowMs.size(), plannedRows, double(run.nsecsElapsed()) / 1e9, std::max(longestStall, worstRow),
                    StallGoalMs, median, p99, megabytes(rssBefore), megabytes(rssAfter), megabytes(rssPeak), rssPeak / rssBefore,
                    MemoryGoalRatio, megabytes(hwm), gammaStored, gammaSent, surfaceStored, ropSent);
        // When and where, to lay beside a trace of the system's calls (perf trace -T).
        std::printf("stalls over %.0f ms: %zu\n", StallGoalMs, stallsOverGoal.size());
        for (size_t i = 0; i < std::min<size_t>(stallsOverGoal.size(), 20); ++i)
            std::printf("  %.1f ms at row %zu, ending at %.3f s of the monotonic clock\n", std::get<1>(stallsOverGoal[i]),
                        std::get<0>(stallsOverGoal[i]), std::get<2>(stallsOverGoal[i]) / 1e3);
        std::fflush(stdout);
    }
}

void printSummary()
{
    if (!medianMsPerRow.contains(1) || !medianMsPerRow.contains(0))
        return;
    const double open = medianMsPerRow[1];
    const double closed = medianMsPerRow[0];
    std::printf("row median with the LWD window open %.3f ms | closed %.3f ms | %.2fx   (goal: open <= %.0fx closed)\n",
                open, closed, open / closed, OpenGoalRatio);
}

} // namespace

// 1: with the LWD window open; 0: the session alone, the share of the table and the file.
BENCHMARK(weekOfRows)->ArgName("lwd_window")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    return runBenchmarksIn<QApplication>(argc, argv, printSummary);
}
