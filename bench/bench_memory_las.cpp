// A memory dump of a million gamma records (about 67 MB) converted into LAS
// text in memory, as the import does, beside what bounds it: reading the same
// file line by line, and parsing and converting its record times.
#include "bench/BenchMain.h"
#include "downhole/GammaTool.h"
#include "downhole/MemoryFileReader.h"
#include "downhole/ToolLasMemory.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <fmt/format.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int Records = 1000000;
constexpr double GoalMegabytesPerSecond = 100;

std::string recordDate(int record)
{
    // Every month has 28 days here, so each day field stays valid for strptime and mktime in
    // recordTimes. Example: record 17280 gives 86400 s and day 1, so the month field is 1 + 1 / 28
    // % 12 = 1, the day field is 1 + 1 % 28 = 2 and the time is 00:00:00. The month wraps after
    // 336 days.
    const int seconds = record * 5; // one record every five seconds, from 1 January 2020
    const int day = seconds / 86400;
    return fmt::format("{:02}/{:02}/2020 {:02}:{:02}:{:02}", 1 + day / 28 % 12, 1 + day % 28, seconds / 3600 % 24,
                       seconds / 60 % 60, seconds % 60);
}

// Written once, kept for the whole run.
const QString& dumpFile()
{
    // The static directory outlives every benchmark, so the dump stays on disk until the program
    // exits.
    static QTemporaryDir dir;
    // The lambda runs only on the first call, so the dump is written once and later calls return
    // the stored path.
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("gamma.txt"));
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        std::string text =
            "Record#\tDate\tGamma Counts\tTemperature\tBattery Voltage\tShock Level\tFlags\tInclination\tPressure\n";
        for (int record = 1; record <= Records; ++record) {
            fmt::format_to(std::back_inserter(text), "{}\t{}\t{:.2f}\t{:.2f}\t{:.3f}\t{}\t{}\t{:.4f}\t{:.1f}\n", record,
                           recordDate(record), 40 + record % 97 * 0.25, 60 + record % 400 * 0.01,
                           24 - record % 1000 * 0.001, record % 13, 128 + record % 3, 10 + record % 800 * 0.1,
                           1500 + record % 500 * 0.5);
            // The text is flushed each time it passes 1 MiB, so the buffer stays near that size
            // instead of growing to the whole dump.
            if (text.size() > (1 << 20)) {
                out.write(text.data(), qint64(text.size()));
                text.clear();
            }
        }
        // This writes the tail left under 1 MiB; the QFile closes when the lambda returns.
        out.write(text.data(), qint64(text.size()));
        return file;
    }();
    return path;
}

void setRates(benchmark::State& state, qint64 bytes)
{
    // Bytes are the whole dump once per iteration; kIsRate divides Records × iterations by the
    // elapsed time.
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    state.counters["records_per_s"] =
        benchmark::Counter(double(Records) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void gammaDumpToLas(benchmark::State& state)
{
    QFile file(dumpFile());
    file.open(QIODevice::ReadOnly);
    tool::GammaTool gamma;
    // The reader is made once, outside the loop, so its construction is not timed.
    const std::unique_ptr<tool::ToolLasMemory> reader = gamma.createMemory();
    QByteArray las;
    las.reserve(file.size() * 3 / 4);
    for (auto _ : state) {
        las.clear();
        QBuffer out(&las);
        out.open(QIODevice::WriteOnly);
        tool::MemoryFileReader memory(&file);
        // The previous conversion left the file at its end, so each iteration rewinds to read from
        // the header again.
        memory.seek(0);
        if (!reader->convert(memory, out))
            state.SkipWithError("conversion failed");
        benchmark::DoNotOptimize(las.data());
    }
    setRates(state, file.size());
    state.counters["goal_MB_per_s"] = GoalMegabytesPerSecond;
}

void fileReadLine(benchmark::State& state)
{
    QFile file(dumpFile());
    file.open(QIODevice::ReadOnly);
    char line[2048];
    for (auto _ : state) {
        file.seek(0);
        qint64 total = 0;
        // The loop stops when readLine returns 0 at the end or -1 on error; a line longer than
        // 2047 bytes is read in several pieces but still counted.
        for (qint64 n; (n = file.readLine(line, sizeof line)) > 0;)
            total += n;
        benchmark::DoNotOptimize(total);
    }
    setRates(state, file.size());
}

void recordTimes(benchmark::State& state)
{
    // The strings are built before timing, so only parsing and conversion are measured.
    std::vector<std::string> dates;
    dates.reserve(Records);
    for (int record = 1; record <= Records; ++record)
        dates.push_back(recordDate(record));
    std::tm time{};
    for (auto _ : state) {
        long long sum = 0;
        for (const std::string& date : dates) {
            strptime(date.c_str(), "%m/%d/%Y %H:%M:%S", &time);
            // mktime reads the fields as local time, which main sets to UTC, so the sum does not
            // depend on the machine's zone or summer time.
            sum += static_cast<long long>(mktime(&time));
        }
        benchmark::DoNotOptimize(sum);
    }
    // With kIsIterationInvariantRate and kInvert, Records × iterations over the time is inverted
    // into seconds per record.
    state.counters["s_per_record"] =
        benchmark::Counter(double(Records), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(gammaDumpToLas)->Unit(benchmark::kMillisecond);
BENCHMARK(fileReadLine)->Unit(benchmark::kMillisecond);
BENCHMARK(recordTimes)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // TZ must be set and tzset called before any benchmark runs, or mktime would use the machine's
    // zone.
    setenv("TZ", "UTC0", 1);
    tzset();
    return runRegisteredBenchmarks(argc, argv);
}
