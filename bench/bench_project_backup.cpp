// The backup of a project file of 1 GiB (mostly zero-filled, so its archive is
// small): its time, the program's peak memory while it runs beside the goal,
// and the longest the GUI thread went without handling its timer.
#include "bench/BenchMain.h"
#include "project/MwdDatabase.h"
#include "project/gui/ProjectBackup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int kProjectMiB = 1024;
constexpr double kGoalPeakMiB = 100;
constexpr qint64 kAnswerMs = 250; // a pause longer than this is a GUI that did not answer

// The process's peak resident memory (VmHWM) in MiB; -1 when unknown.
double peakMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// From here on the peak counts anew (the file's making is not the backup's).
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

bool makeBigProject(const QString& path)
{
    if (!MwdDatabase::instance()->create(path))
        return false;
    QSqlQuery query;
    return query.exec(QStringLiteral("CREATE TABLE ballast (b BLOB)"))
           && query.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                        "INSERT INTO ballast SELECT zeroblob(1048576) FROM n")
                             .arg(kProjectMiB));
}

void BM_BackupOfBigProject(benchmark::State& state)
{
    QTemporaryDir dir(QDir::current().filePath(QStringLiteral("bench-backup-XXXXXX")));
    const QString project = dir.filePath(QStringLiteral("well.db"));
    if (!makeBigProject(project)) {
        state.SkipWithError("cannot make the project file");
        return;
    }
    double seconds = 0;
    double peak = 0;
    qint64 longestPause = 0;
    for (auto _ : state) {
        QElapsedTimer sinceTick;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longestPause = std::max(longestPause, sinceTick.restart());
        });
        resetPeak();
        QElapsedTimer clock;
        clock.start();
        sinceTick.start();
        ticker.start(20);
        QString error;
        const bool written = writeProjectBackup(nullptr, dir.filePath(QStringLiteral("backup.zip")), QStringLiteral("well.db"),
                                                &error)
            == BackupOutcome::Written;
        longestPause = std::max(longestPause, sinceTick.elapsed());
        ticker.stop();
        seconds = double(clock.elapsed()) / 1000.0;
        state.SetIterationTime(seconds);
        peak = peakMiB();
        if (!written) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
    state.counters["project_MiB"] = kProjectMiB;
    state.counters["peak_MiB"] = peak;
    state.counters["goal_peak_MiB"] = kGoalPeakMiB;
    state.counters["longest_gui_pause_ms"] = double(longestPause);
    state.counters["gui_answered"] = longestPause <= kAnswerMs ? 1 : 0;
}

BENCHMARK(BM_BackupOfBigProject)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksIn<QApplication>(argc, argv);
}
