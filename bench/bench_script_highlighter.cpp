// Colouring a test script in the properties dialog: a 1,000-line script with
// 100 column names should be coloured within a second, and so should a
// 100,000-character script with 5,000 names read from a file.
#include "bench/BenchMain.h"
#include "testutil/ScriptHighlighter.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

constexpr double kReferenceSeconds = 1.0;

QStringList columnNames(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(QStringLiteral("Col%1").arg(i));
    return names;
}

QString script(int lines, int names)
{
    QString text;
    for (int i = 0; i < lines; ++i)
        text += i % 10 == 0 ? QStringLiteral("# Col%1 is the sum of two others\n").arg(i % names)
                            : QStringLiteral("Col%1 := roundn(Col%2 * 2 + Raw[%3], 3);\n")
                                  .arg(i % names)
                                  .arg((i * 7) % names)
                                  .arg(i % 16);
    return text;
}

void highlight(benchmark::State& state, int lines, int names)
{
    QTextDocument document(script(lines, names));
    testutil::ScriptHighlighter highlighter(&document);
    for (auto _ : state) {
        highlighter.setVariables(columnNames(names));
        highlighter.rehighlight();
    }
    state.counters["s_per_script"] = benchmark::Counter(double(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["ref_s_per_script"] = kReferenceSeconds;
}

void BM_HundredNames(benchmark::State& state)
{
    highlight(state, 1000, 100);
}

void BM_FiveThousandNames(benchmark::State& state)
{
    // About 2,600 lines of 38 characters: 100,000 characters.
    highlight(state, 2600, 5000);
}

} // namespace

BENCHMARK(BM_HundredNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FiveThousandNames)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarksIn<QGuiApplication>(argc, argv);
}
