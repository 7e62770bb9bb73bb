// Scrolling a log plot of four curves of 1,000,000 points each (10 km at
// 0.01 m, 1:200) page by page offscreen: a frame that paints a new page, a
// frame served from the page cache, and beside them the blit of a ready pixmap
// of the same size. Then the relayout after one table row changed. Goals: a
// frame under 16 ms when a page is painted (median and slowest frame printed),
// a relayout under 200 ms. The painted frame is also taken at 1:1000 and
// 1:5000, where 26 and 132 points share a pixel row.
#include "bench/BenchLoggingTable.h"
#include "bench/BenchMain.h"
#include "logs/plot/PlotEngine.h"
#include "logs/plot/PlotterWidget.h"
#include "project/MwdDatabase.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int Points = 1000000;
constexpr double Step = 0.01;
constexpr int Scale = 200;
constexpr double FrameGoalMs = 16.0;
constexpr double RelayoutGoalMs = 200.0;
const QSize ViewSize(900, 700);

struct ScrollWell {
    QTemporaryDir dir;
    MwdTable* table = nullptr;
    std::unique_ptr<PlotterWidget> view;
    QPixmap frame{ViewSize};

    ScrollWell()
    {
        if (!MwdDatabase::instance()->create(dir.filePath(QStringLiteral("scroll.db"))))
            return;
        table = insertBenchLoggingTable(QStringLiteral("Scroll"), {"GR_API", "ROP", "WOB", "RPM"}, Points, 0.0, Step,
                                        [](int c, int p) { return 10.0 * double(c + 1) + (p * (c + 3)) % 101; });
        if (!table)
            return;
        QJsonArray columns;
        for (int first : {3, 5}) {
            QJsonArray curves;
            for (int c = first; c < first + 2; ++c)
                curves.append(QJsonObject{{"item", table->header().columns.at(c).toJson()}});
            columns.append(QJsonObject{{"curves", curves}});
        }
        view = std::make_unique<PlotterWidget>(QJsonObject{{"scale", Scale}, {"columns", columns}});
        view->resize(ViewSize);
        view->show();
    }
};

ScrollWell* scrollWell = nullptr;

// One frame as the screen gets it: the viewport painted into a pixmap of its size.
void paintFrame(PlotterWidget* view)
{
    view->viewport()->render(&scrollWell->frame);
}

PlotterWidget* benchView(benchmark::State& state)
{
    PlotterWidget* view = scrollWell->view.get();
    if (!view)
        state.SkipWithError("no bench well");
    return view;
}

// state.range(0): the plot's scale, back at the usual one afterwards.
void frameWithPagePainted(benchmark::State& state)
{
    PlotterWidget* view = benchView(state);
    if (!view)
        return;
    view->engine()->setScale(int(state.range(0)));
    const int page = view->engine()->pageSize().height();
    const int pages = view->engine()->pageCount();
    int next = 0;
    std::vector<double> frameMs;
    for (auto _ : state) {
        // A page farther than the cache reaches: every frame paints one.
        next = (next + 5) % pages;
        const auto start = std::chrono::steady_clock::now();
        view->verticalScrollBar()->setValue(next * page);
        paintFrame(view);
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["pages"] = pages;
    state.counters["median_ms"] = frameMs.empty() ? 0 : frameMs[frameMs.size() / 2];
    state.counters["max_ms"] = frameMs.empty() ? 0 : frameMs.back();
    state.counters["goal_ms"] = FrameGoalMs;
    view->engine()->setScale(Scale);
}

void frameFromPageCache(benchmark::State& state)
{
    PlotterWidget* view = benchView(state);
    if (!view)
        return;
    const int page = view->engine()->pageSize().height();
    view->verticalScrollBar()->setValue(page);
    paintFrame(view);
    int step = 0;
    for (auto _ : state) {
        view->verticalScrollBar()->setValue(page + (++step % 2) * 10);
        paintFrame(view);
    }
    state.counters["goal_ms"] = FrameGoalMs;
}

void blitReadyPixmap(benchmark::State& state)
{
    QPixmap ready(ViewSize);
    ready.fill(Qt::white);
    QPixmap target(ViewSize);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.drawPixmap(0, 0, ready);
    }
}

void relayoutAfterRowEdit(benchmark::State& state)
{
    PlotterWidget* view = benchView(state);
    if (!view)
        return;
    MwdTable* table = scrollWell->table;
    for (auto _ : state) {
        state.PauseTiming();
        MwdRecord row = table->record(Points / 2);
        row.values[3] += 1.0;
        table->setRecord(Points / 2, row);
        state.ResumeTiming();
        view->engine()->invalidateTrack(table->header().trackId);
    }
    state.counters["goal_ms"] = RelayoutGoalMs;
}

} // namespace

BENCHMARK(frameWithPagePainted)->Arg(Scale)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(frameFromPageCache)->Unit(benchmark::kMillisecond);
BENCHMARK(blitReadyPixmap)->Unit(benchmark::kMillisecond);
BENCHMARK(relayoutAfterRowEdit)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarksBeside<QApplication>(argc, argv, scrollWell);
}
