// Reading a LAS 2.0 file of 12 curves and 600,000 rows (about 116 MB) into
// values, beside a plain line read with std::from_chars of the same file
// (what the reader cannot beat), and the store of those rows into a logging table.
// Then the peak memory of a whole import (read and store) of a one-curve file of
// 1,000,000 rows, beside the file's size.
#include "bench/BenchMain.h"
#include "logs/las/LasImport.h"
#include "project/MwdDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr int Rows = 600000;
constexpr int Curves = 12;
// MB/s the reader must reach on one core.
constexpr double GoalMegabytesPerSecond = 200.0;

struct BenchFile {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("bench.las"));
    qint64 size = 0;

    BenchFile()
    {
        QByteArray text = "~Version Information\nVERS.   2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0\n"
                          "WRAP.   NO : ONE LINE PER DEPTH STEP\n~Well Information\nNULL. -999.25 :\n"
                          "~Curve Information\nDEPT.M :\nTIME.S :\n";
        for (int c = 2; c < Curves; ++c)
            text += "C" + QByteArray::number(c) + ".U :\n";
        text += "~ASCII\n";
        char line[512];
        for (int r = 0; r < Rows; ++r) {
            int length = std::snprintf(line, sizeof line, "%.4f %d", 100.0 + r * 0.1, 1700000000 + r);
            for (int c = 2; c < Curves; ++c)
                length += std::snprintf(line + length, sizeof line - size_t(length), " %14.4f", c * 10.0 + (r % 977) * 0.137);
            line[length++] = '\n';
            text.append(line, length);
        }
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            size = file.write(text);
    }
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

// fgets and std::from_chars of every field: the floor under any reader.
void plainFgetsFromChars(benchmark::State& state)
{
    std::vector<char> line(1 << 16);
    const QByteArray path = benchFile().path.toLocal8Bit();
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.constData(), "r");
        if (!file) {
            state.SkipWithError("no bench file");
            return;
        }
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
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * benchFile().size);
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

int main(int argc, char** argv)
{
    return runBenchmarksIn<QCoreApplication>(argc, argv);
}
