// A LAS export of four curves of 100,000 points each (10 km at 0.1 m) into a
// buffer, beside a plain QTextStream write of the same numbers in the same
// widths: the export merges, interpolates and looks up TVD on top of that.
// Then the refusal of a grid too long for one file (the same rows and one at
// an MD of 3e9 m), which must come well under a second, before any row.
#include "bench/BenchLoggingTable.h"
#include "bench/BenchMain.h"
#include "logs/las/LasExport.h"
#include "project/MwdDatabase.h"
#include "project/MwdSurveys.h"
#include "wellpath/wpSurveyTrack.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int Points = 100000;
constexpr double Step = 0.1;
constexpr double FirstDepth = 100.0;
const QStringList kCurves{"GR_API", "ROP", "WOB", "RPM"};
// Half the plain write's speed or better.
constexpr double GoalRatio = 0.5;
constexpr double FarDepth = 3e9;
// Well under a second for the refusal of a grid of billions of rows.
constexpr double RefusalGoalMilliseconds = 1000.0;

double curveValue(int curve, int point)
{
    return 20.0 * (curve + 1) + (point % 997) * 0.125;
}

// One project file for the whole run, with a Report track and the four curves.
struct BenchWell {
    QTemporaryDir dir;
    std::vector<MwdParam> columns;

    BenchWell()
    {
        if (!MwdDatabase::instance()->create(dir.filePath(QStringLiteral("bench.db"))))
            return;
        if (wpSurveyTrack* report = MwdSurveys::instance()->systemTrack(MwdSurveys::Report)) {
            QList<SurveyStation> stations;
            for (int i = 0; i <= 20; ++i) {
                SurveyStation station;
                station.flags = SurveyFlag::Valid;
                station.values[SurveyParam::MD] = i * 600.0;
                station.values[SurveyParam::Inc] = i * 2.0;
                station.values[SurveyParam::AZraw] = 30.0;
                stations.append(station);
            }
            report->appendStations(stations);
        }
        const MwdTable* table =
            insertBenchLoggingTable(QStringLiteral("Bench"), kCurves, Points, FirstDepth, Step, curveValue);
        if (!table)
            return;
        for (const QString& name : kCurves)
            columns.push_back(table->header().columns.at(table->header().indexOf(name)));
        farColumns = farTable();
    }

    // The curves again in a table whose last row lies at FarDepth.
    std::vector<MwdParam> farTable() const
    {
        MwdTable* table = insertBenchLoggingTable(QStringLiteral("Far"), kCurves, Points, FirstDepth, Step, curveValue);
        if (!table)
            return {};
        MwdRecord far;
        far.values[0] = 1700000000.0 + Points;
        far.values[1] = FarDepth;
        far.values[3] = 50.0;
        if (!table->appendRecords({far}))
            return {};
        std::vector<MwdParam> params;
        for (const QString& name : kCurves)
            params.push_back(table->header().columns.at(table->header().indexOf(name)));
        return params;
    }

    std::vector<MwdParam> farColumns;
};

BenchWell& benchWell()
{
    static BenchWell well;
    return well;
}

// The same 7 columns of the same rows, each right-aligned in 16 characters with 2 decimals.
void writePlain(QByteArray& text)
{
    text.clear();
    QBuffer buffer(&text);
    buffer.open(QIODevice::WriteOnly);
    QTextStream stream(&buffer);
    stream.setRealNumberNotation(QTextStream::FixedNotation);
    stream.setRealNumberPrecision(2);
    stream.setFieldAlignment(QTextStream::AlignRight);
    for (int p = 0; p < Points; ++p) {
        const double md = FirstDepth + p * Step;
        stream.setFieldWidth(16);
        stream << md << md * 0.99 << 155.0 - md * 0.99;
        for (int c = 0; c < int(kCurves.size()); ++c)
            stream << curveValue(c, p);
        stream.setFieldWidth(0);
        stream << '\n';
    }
    stream.flush();
}

double plainMegabytesPerSecond()
{
    QByteArray text;
    const auto start = std::chrono::steady_clock::now();
    constexpr int Runs = 3;
    for (int i = 0; i < Runs; ++i)
        writePlain(text);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return Runs * double(text.size()) / seconds / 1e6;
}

void lasExport(benchmark::State& state)
{
    const std::vector<MwdParam>& columns = benchWell().columns;
    if (columns.size() != size_t(kCurves.size())) {
        state.SkipWithError("no bench well");
        return;
    }
    QByteArray text;
    for (auto _ : state) {
        text.clear();
        QBuffer buffer(&text);
        buffer.open(QIODevice::WriteOnly);
        QTextStream stream(&buffer);
        las::LasExport exporter(columns, {});
        exporter.write(stream);
        stream.flush();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
    const double plain = plainMegabytesPerSecond();
    state.counters["plain_write_MB_per_s"] = plain;
    state.counters["goal_MB_per_s"] = plain * GoalRatio;
}

// From the curves asked for to the refusal, as the dialog and writeFile go.
void lasFarDepthRefused(benchmark::State& state)
{
    BenchWell& well = benchWell();
    if (well.farColumns.size() != size_t(kCurves.size())) {
        state.SkipWithError("no bench well");
        return;
    }
    const QString file = well.dir.filePath(QStringLiteral("far.las"));
    for (auto _ : state) {
        las::LasExport exporter(well.farColumns, {});
        QString error;
        if (exporter.writeFile(file, &error) || QFile::exists(file)) {
            state.SkipWithError("the grid was not refused");
            return;
        }
        benchmark::DoNotOptimize(error.data());
    }
    state.counters["goal_ms"] = RefusalGoalMilliseconds;
}

void plainTextStream(benchmark::State& state)
{
    QByteArray text;
    for (auto _ : state) {
        writePlain(text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}

} // namespace

BENCHMARK(lasExport)->Unit(benchmark::kMillisecond);
BENCHMARK(lasFarDepthRefused)->Unit(benchmark::kMillisecond);
BENCHMARK(plainTextStream)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarksIn<QGuiApplication>(argc, argv);
}
