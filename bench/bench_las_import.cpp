// Reading a LAS 2.0 file of 12 curves and 600,000 rows (about 116 MB) into
// values, beside a plain line read with std::from_chars of the same file
// (what the reader cannot beat), and the store of those rows into a logging table.
// Then the peak memory of a whole import (read and store) of a one-curve file of
// 1,000,000 rows, beside the file's size. Last, a 200 MB file of 30 curves read
// by the import and by the plain reader in turn, both speeds printed side by side.
#include "bench/BenchMain.h"
#include "logs/las/LasImport.h"
#include "project/MwdDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>

namespace {

constexpr int Rows = 600000;
constexpr int Curves = 12;
// MB/s the reader must reach on one core.
constexpr double GoalMegabytesPerSecond = 200.0;

// A LAS 2.0 file of DEPT, TIME and more curves whose fields are printed with
// fieldFormat; rows are added until there are `rows` or the file holds `bytes`.
// Its size; 0 when it could not be written.
qint64 writeBenchLas(const QString& path, int curves, const char* fieldFormat, int rows, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    QByteArray text = "~Version Information\nVERS.   2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0\n"
                      "WRAP.   NO : ONE LINE PER DEPTH STEP\n~Well Information\nNULL. -999.25 :\n"
                      "~Curve Information\nDEPT.M :\nTIME.S :\n";
    for (int c = 2; c < curves; ++c)
        text += "C" + QByteArray::number(c) + ".U :\n";
    text += "~ASCII\n";
    qint64 size = 0;
    char line[1024];
    for (int r = 0; r < rows && size + text.size() < bytes; ++r) {
        int length = std::snprintf(line, sizeof line, "%.4f %d", 100.0 + r * 0.1, 1700000000 + r);
        for (int c = 2; c < curves; ++c)
            length += std::snprintf(line + length, sizeof line - size_t(length), fieldFormat, c * 10.0 + (r % 977) * 0.137);
        line[length++] = '\n';
        text.append(line, length);
        if (text.size() >= 1 << 20) {
            size += file.write(text);
            text.clear();
        }
    }
    return size + file.write(text);
}

struct BenchFile {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("bench.las"));
    qint64 size = writeBenchLas(path, Curves, " %14.4f", Rows, std::numeric_limits<qint64>::max());
};

BenchFile& benchFile()
{
    static BenchFile file;
    return file;
}

void lasRead(benchmark::State& state)
{
    const QString path = benchFile().path; // made before the timing starts
    for (auto _ : state) {
        QFile file(path);
        las::LasImport import;
        if (!file.open(QIODevice::ReadOnly) || !import.read(file)) {
            state.SkipWithError("the bench file was not read");
            return;
        }
        benchmark::DoNotOptimize(import.values.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * benchFile().size);
    state.counters["goal_MB_per_s"] = GoalMegabytesPerSecond;
}

// fgets and std::from_chars of every field: the floor under any reader. The sum of
// the fields; NaN when the file cannot be opened.
double sumOfFields(const QString& path)
{
    std::vector<char> line(1 << 16);
    std::FILE* file = std::fopen(path.toLocal8Bit().constData(), "r");
    if (!file)
        return std::numeric_limits<double>::quiet_NaN();
    double sum = 0.0;
    while (std::fgets(line.data(), int(line.size()), file)) {
        const char* p = line.data();
        const char* end = p + std::strlen(p);
        while (p < end) {
            if (*p == ' ') { // the padding of a field, not a failed number
                ++p;
                continue;
            }
            double value = 0.0;
            const auto [next, error] = std::from_chars(p, end, value);
            if (error == std::errc())
                sum += value;
            p = next + 1;
        }
    }
    std::fclose(file);
    return sum;
}

void plainFgetsFromChars(benchmark::State& state)
{
    for (auto _ : state) {
        const double sum = sumOfFields(benchFile().path);
        if (std::isnan(sum)) {
            state.SkipWithError("no bench file");
            return;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * benchFile().size);
}

// 30 curves of 11-byte fields: about 610,000 rows, 146 MB of values.
constexpr int WideCurves = 30;
constexpr qint64 WideFileBytes = 200 * 1000 * 1000;
// The import's speed over the plain reader's that it must reach.
constexpr double GoalSpeedRatio = 0.5;

struct WideFile {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("wide.las"));
    qint64 size = writeBenchLas(path, WideCurves, " %10.4f", std::numeric_limits<int>::max(), WideFileBytes);
};

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The import and the plain reader take turns on the same file in the same run,
// so that the machine's load of the moment weighs on both alike.
void lasReadBesidePlainReader(benchmark::State& state)
{
    WideFile wide; // made before the timing starts
    double lasSeconds = 0.0;
    double plainSeconds = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        {
            QFile file(wide.path);
            las::LasImport import;
            if (!file.open(QIODevice::ReadOnly) || !import.read(file)) {
                state.SkipWithError("the 200 MB file was not read");
                return;
            }
            benchmark::DoNotOptimize(import.values.data());
        }
        lasSeconds += secondsSince(start);
        start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(sumOfFields(wide.path));
        plainSeconds += secondsSince(start);
    }
    const double megabytes = double(state.iterations()) * double(wide.size) / 1e6;
    state.counters["file_MB"] = double(wide.size) / 1e6;
    state.counters["import_MB_per_s"] = megabytes / lasSeconds;
    state.counters["plain_MB_per_s"] = megabytes / plainSeconds;
    state.counters["ratio"] = plainSeconds / lasSeconds;
    state.counters["goal_ratio"] = GoalSpeedRatio;
}

constexpr int OneCurveRows = 1000000;
constexpr double GoalPeakMegabytes = 100.0;
constexpr double Megabyte = 1024.0 * 1024.0;

// A field of /proc/self/status in kB ("VmHWM", "VmRSS"); 0 when unknown.
double statusKilobytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::stod(line.substr(field.size() + 1));
    }
    return 0.0;
}

// Starts the process's peak resident size afresh at its current size (Linux 4.0 on).
bool resetPeakMemory()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return bool(clear.flush());
}

// A one-curve file: a depth per line, as short as a row gets.
qint64 writeOneCurveFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write("~Version Information\nVERS. 2.0 :\nWRAP. NO :\n~Curve Information\nDEPT.M :\n~ASCII\n");
    QByteArray rows;
    for (int r = 0; r < OneCurveRows; ++r) {
        rows += char('0' + r % 10);
        rows += '\n';
        if (rows.size() >= 1 << 16) {
            file.write(rows);
            rows.clear();
        }
    }
    file.write(rows);
    return file.size();
}

// Read and store of the one-curve file; the growth of the resident size over
// the process's size before it, which holds the other benchmark's file.
void lasImportPeakMemory(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("one_curve.las"));
    const qint64 size = writeOneCurveFile(path);
    double before = 0.0;
    double peak = 0.0;
    for (auto _ : state) {
        if (!MwdDatabase::instance()->create(dir.filePath(QStringLiteral("memory.db")))) {
            state.SkipWithError("no project file");
            return;
        }
        before = statusKilobytes("VmRSS");
        if (!resetPeakMemory()) {
            state.SkipWithError("the peak memory cannot be reset here");
            return;
        }
        QFile file(path);
        las::LasImport import;
        if (!file.open(QIODevice::ReadOnly) || !import.read(file) || !import.store(QStringLiteral("One curve"))) {
            state.SkipWithError("the one-curve file was not imported");
            return;
        }
        peak = statusKilobytes("VmHWM");
    }
    state.counters["file_MB"] = double(size) / Megabyte;
    state.counters["rows"] = OneCurveRows;
    state.counters["peak_growth_MB"] = (peak - before) / 1024.0;
    state.counters["peak_resident_MB"] = peak / 1024.0;
    state.counters["goal_peak_growth_MB"] = GoalPeakMegabytes;
}

// The rows read stored as a new logging table of a fresh project file.
void lasStore(benchmark::State& state)
{
    QFile file(benchFile().path);
    las::LasImport import;
    if (!file.open(QIODevice::ReadOnly) || !import.read(file)) {
        state.SkipWithError("the bench file was not read");
        return;
    }
    QTemporaryDir dir;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool created = MwdDatabase::instance()->create(dir.filePath(QStringLiteral("store%1.db").arg(run++)));
        state.ResumeTiming();
        if (!created || !import.store(QStringLiteral("Bench"))) {
            state.SkipWithError("not stored");
            return;
        }
    }
    state.counters["goal_seconds"] = 10.0;
}

} // namespace

// First, while the process holds nothing of the others.
BENCHMARK(lasImportPeakMemory)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(lasRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(plainFgetsFromChars)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(lasStore)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(lasReadBesidePlainReader)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    return runBenchmarksIn<QCoreApplication>(argc, argv);
}
