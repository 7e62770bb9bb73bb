// One screen page of a log plot with four curves of 100,000 points each at
// 1:200 painted into an image, beside QPainter::drawPolyline of the same
// visible points: the painter should visit the page's points only. And the
// whole plot written as a PDF of 199 pages, the longest strip a plot keeps.
#include "bench/BenchLoggingTable.h"
#include "bench/BenchMain.h"
#include "logs/plot/PlotEngine.h"
#include "project/MwdDatabase.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int Points = 100000;
constexpr double Step = 0.12; // 12 km: more than 199 pages at 1:200
constexpr double FirstDepth = 100.0;
constexpr int Scale = 200;
const QStringList kCurves{"GR_API", "ROP", "WOB", "RPM"};
constexpr double PageGoalMs = 16.0;
constexpr double PolylineFactorGoal = 2.0;
constexpr double PdfGoalMs = 10000.0;

// Each curve is a sawtooth offset by 20 per curve that repeats every 997 points; for example,
// curve 1 at point 1000 gives 40 + 3 × 0.125 = 40.375.
double curveValue(int curve, int point)
{
    return 20.0 * (curve + 1) + (point % 997) * 0.125;
}

// One project file for the whole run with the four curves, and a plot of them, one a column.
struct BenchWell {
    // The directory lives as long as the static BenchWell, so the database file stays for the
    // whole run.
    QTemporaryDir dir;
    QJsonObject sheet;

    BenchWell()
    {
        // On failure the sheet stays empty, which plotPage and plotPdf check before skipping.
        if (!MwdDatabase::instance()->create(dir.filePath(QStringLiteral("bench.db"))))
            return;
        const MwdTable* table =
            insertBenchLoggingTable(QStringLiteral("Bench"), kCurves, Points, FirstDepth, Step, curveValue);
        if (!table)
            return;
        QJsonArray columns;
        for (const QString& name : kCurves) {
            // Each curve's column is looked up by name in the table header, and each curve gets
            // its own plot column.
            const MwdParam column = table->header().columns.at(table->header().indexOf(name));
            columns.append(QJsonObject{{"curves", QJsonArray{QJsonObject{{"item", column.toJson()}}}}});
        }
        sheet = QJsonObject{{"scale", Scale}, {"columns", columns}};
    }
};

BenchWell& benchWell()
{
    // Built on the first call and shared by both benchmarks, so the table is inserted only once.
    static BenchWell well;
    return well;
}

// The page's points of every curve as the painter places them, one polyline a curve.
QList<QPolygon> visiblePolylines(const PlotEngine& engine, int page)
{
    const double ppu = engine.pixelsPerUnit();
    const int height = engine.pageSize().height();
    // The page top is a depth: startValue + (height × page − headerHeight) / ppu. For example,
    // with ppu 10, height 1000, header 50, page 2 and start 100, top = 100 + 1950 / 10 = 295 and
    // bottom = 395.
    const double top = engine.startValue() + (double(height) * page - engine.headerHeight()) / ppu;
    const double bottom = top + height / ppu;
    QList<QPolygon> polylines;
    for (const PlotColumn& column : engine.sheet().columns) {
        for (const PlotCurve& curve : column.curves) {
            // The factor maps the curve's xmin..xmax onto the column's left..right pixels.
            const double factor = (column.right - column.left) / (curve.xmax - curve.xmin);
            QPolygon polyline;
            for (const QPointF& p : curve.points) {
                // The bounds are inclusive, and points outside the page are dropped, so each
                // polyline holds only that page's points.
                if (p.y() >= top && p.y() <= bottom)
                    polyline << QPoint(int(column.left + (p.x() - curve.xmin) * factor), int((p.y() - top) * ppu));
            }
            polylines << polyline;
        }
    }
    return polylines;
}

double plainPolylineMs(const PlotEngine& engine, int page, QImage& image)
{
    const QList<QPolygon> polylines = visiblePolylines(engine, page);
    // A single pen, taken from the first curve, draws every polyline.
    const QPen pen = engine.sheet().columns.front().curves.front().mainPen;
    constexpr int Runs = 20;
    const auto start = std::chrono::steady_clock::now();
    for (int run = 0; run < Runs; ++run) {
        // The fill is timed here as it is in plotPage's loop, so both times include it.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(pen);
        for (const QPolygon& polyline : polylines)
            painter.drawPolyline(polyline);
    }
    // The total is divided by Runs to give the average milliseconds per page.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / Runs;
}

void plotPage(benchmark::State& state)
{
    if (benchWell().sheet.isEmpty()) {
        state.SkipWithError("no bench well");
        return;
    }
    const PlotEngine engine(benchWell().sheet);
    // The middle page is chosen, away from both ends of the plot.
    const int page = engine.pageCount() / 2;
    QImage image(engine.pageSize(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        engine.paintPage(&painter, page, QPoint());
    }
    // This comparison runs after the timed loop, so Google Benchmark does not count it, and it
    // reuses the same image.
    const double polyline = plainPolylineMs(engine, page, image);
    state.counters["goal_ms"] = PageGoalMs;
    state.counters["plain_polyline_ms"] = polyline;
    // The goal is the plain polyline time times PolylineFactorGoal.
    state.counters["goal_vs_polyline_ms"] = polyline * PolylineFactorGoal;
}

void plotPdf(benchmark::State& state)
{
    if (benchWell().sheet.isEmpty()) {
        state.SkipWithError("no bench well");
        return;
    }
    PlotEngine engine(benchWell().sheet);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plot.pdf"));
    for (auto _ : state) {
        // Each iteration overwrites the same file.
        if (!engine.exportPdf(file))
            state.SkipWithError("PDF not written");
    }
    state.counters["pages"] = engine.pageCount();
    state.counters["goal_ms"] = PdfGoalMs;
}

} // namespace

BENCHMARK(plotPage)->Unit(benchmark::kMillisecond);
// A single run, since one export writes every page.
BENCHMARK(plotPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return runBenchmarksIn<QApplication>(argc, argv);
}
