// Opening a recorded tool test: 100,000 stored "dir poll" replies read from
// their file and evaluated again with the script, beside tokenizing the same
// replies alone. A day of 1 s polls (86,400 rows) should open in a second.
#include "bench/BenchMain.h"
#include "comm/QMixToken.h"
#include "testutil/TestScriptFile.h"
#include "testutil/ToolDataModel.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// One iteration handles all kRows rows, so a reference of 100,000 rows a second means one
// iteration in at most a second, which also covers the 86,400 rows of a day.
constexpr int kRows = 100000;
constexpr double kReferenceRowsPerSecond = 100000.0;

// Ax steps with i % 100 through 0 to 0.099 and My with i % 37 through 0 to 0.36, so neighbouring
// replies differ in content and length; i = 150 gives Ax 0.05 and My 0.02.
QByteArray reply(int i)
{
    return QStringLiteral("Ax:%1;Ay:0.6;Az:0.8;Mx:0.2;My:%2;Mz:0.4;Temp:25")
        .arg(double(i % 100) / 1000)
        .arg(double(i % 37) / 100)
        .toLatin1();
}

QList<testutil::ToolDataRow> storedRows()
{
    QList<testutil::ToolDataRow> rows;
    rows.reserve(kRows);
    // Rows are stamped one second apart, starting from the moment the rows are built.
    const QDateTime start = QDateTime::currentDateTime();
    for (int i = 0; i < kRows; ++i)
        rows.append(testutil::ToolDataRow(reply(i), start.addSecs(i)));
    return rows;
}

void setRowCounters(benchmark::State& state)
{
    state.counters["rows_per_s"] = benchmark::Counter(double(state.iterations()) * kRows, benchmark::Counter::kIsRate);
    state.counters["ref_rows_per_s"] = kReferenceRowsPerSecond;
}

void BM_OpenRecordedTest(benchmark::State& state)
{
    // The preset is read from a ":/" resource path; if it cannot be opened, the benchmark is
    // skipped instead of timing nothing.
    QFile preset(QStringLiteral(":/config/dir poll.qbs"));
    if (!preset.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no preset");
        return;
    }
    const std::optional<testutil::TestScript> script = testutil::readTestScript(preset.readAll());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("day.qbs"));
    QFile file(path);
    // The conditions short-circuit: the file is opened only if the script parsed, and written only
    // if it opened; a failure at any step skips the benchmark.
    if (!script || !file.open(QIODevice::WriteOnly) || file.write(testutil::writeTestScript(script->config, storedRows())) < 0) {
        state.SkipWithError("cannot write the test");
        return;
    }
    // Closing flushes the written bytes, so that load reads the complete file.
    file.close();
    testutil::ToolDataModel model;
    // The same model reloads the whole file on every iteration.
    for (auto _ : state)
        benchmark::DoNotOptimize(model.load(path));
    setRowCounters(state);
}

void BM_TokenizeReplies(benchmark::State& state)
{
    std::vector<std::string> replies;
    for (int i = 0; i < kRows; ++i)
        replies.push_back(reply(i).toStdString());
    // Every reply is tokenized on its own, so one iteration does kRows tokenize calls.
    for (auto _ : state)
        for (const std::string& text : replies)
            benchmark::DoNotOptimize(tokenizeQMixText(text));
    setRowCounters(state);
}

} // namespace

BENCHMARK(BM_OpenRecordedTest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TokenizeReplies)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarksIn<QGuiApplication>(argc, argv);
}
