// Mapping a 24-hour depth dump (86,400 lines, one a second) onto a logging
// table of 100,000 rows: the file read and the mapping, on a table without a
// project file so that no save is timed, beside a plain line read of the file.
#include "bench/BenchMain.h"
#include "logs/TimeDepth.h"
#include "logs/TimeDepthMapping.h"
#include "project/MwdTable.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <fmt/format.h>

namespace {

// One line a second over 24 hours gives 86,400 lines; the table has 100,000 rows.
constexpr int DumpLines = 86400;
constexpr int Rows = 100000;
constexpr double DayStart = 1714521600.0; // 2024-05-01T00:00:00Z
constexpr double GoalMilliseconds = 1000.0;

// dir is declared before path, so the path initializer can use it. If the file cannot be opened,
// nothing is written, and readAndMap then skips with an error.
struct BenchDump {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("depth-2024-05-01.csv"));

    BenchDump()
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return;
        for (int s = 0; s < DumpLines; ++s) {
            // h, m and the seconds come from s; the seven-digit fraction (s * 7919) % 10000000
            // differs per line, so s = 2 writes 0015838. Depth grows by 0.01 a line from 1000, the
            // next two values stay constant, and lines end in CRLF.
            const int h = s / 3600;
            const int m = s / 60 % 60;
            const std::string line = fmt::format("2024-05-01T{:02}:{:02}:{:02}.{:07}Z;{:.2f};{:.2f};{:.4f}\r\n", h, m,
                                                 s % 60, (s * 7919) % 10000000, 1000.0 + s * 0.01, 17.25, 152.3);
            file.write(line.data(), qint64(line.size()));
        }
    }
};

const BenchDump& benchDump()
{
    // The function-local static writes the file once, on first use, and both benchmarks then read
    // that same file.
    static const BenchDump dump;
    return dump;
}

// Column 0 spreads the rows evenly over the day at 86,400 / 100,000 = 0.864 s apart, so row 50,000
// falls at DayStart + 43,200, the middle of the dump.
std::unique_ptr<MwdTable> memoryTable()
{
    MwdTrackHeader header;
    header.name = QStringLiteral("Memory");
    header.kind = MwdTrackHeader::Logging;
    header.number = 100;
    header.setColumns({MwdParam(QStringLiteral("GR_CPS"))});
    QList<MwdRecord> rows(Rows);
    for (int r = 0; r < Rows; ++r)
        rows[r].values[0] = DayStart + r * (double(DumpLines) / Rows);
    return std::make_unique<MwdTable>(nullptr, header, rows, nullptr);
}

// The count covers lines that are not empty; if the file cannot be opened, the result is 0.
qint64 plainLineRead(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    qint64 lines = 0;
    while (!file.atEnd())
        lines += file.readLine().isEmpty() ? 0 : 1;
    return lines;
}

double plainReadMilliseconds(const QString& path)
{
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(plainLineRead(path));
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void readAndMap(benchmark::State& state)
{
    const QString& path = benchDump().path;
    const std::unique_ptr<MwdTable> table = memoryTable();
    const TimeDepthMapping mapping;
    // Every iteration reads the file again and maps it onto the same table; reading the middle
    // row's value keeps the work from being dropped.
    for (auto _ : state) {
        const QList<TimeDepthPair> pairs = readTimeDepthFile(path);
        mapping.apply(*table, pairs);
        benchmark::DoNotOptimize(table->record(Rows / 2).values[1]);
    }
    // After the loop, the benchmark is marked as failed if the read does not return all 86,400
    // lines or if the middle row never got a value.
    if (readTimeDepthFile(path).size() != DumpLines || table->record(Rows / 2).values[1] == MwdNullValue)
        state.SkipWithError("the dump did not map");
    state.counters["goal_ms"] = GoalMilliseconds;
    // The plain line read is timed once here, so it appears as a reference counter beside the
    // mapping's own time.
    state.counters["plain_line_read_ms"] = plainReadMilliseconds(path);
}

void plainRead(benchmark::State& state)
{
    const QString& path = benchDump().path;
    for (auto _ : state)
        benchmark::DoNotOptimize(plainLineRead(path));
}

} // namespace

BENCHMARK(readAndMap)->Unit(benchmark::kMillisecond);
BENCHMARK(plainRead)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarksIn<QCoreApplication>(argc, argv);
}
