// Random sheets (scales, log bases, ranges, column widths, many columns) over
// random points (NaN, infinities, 1e300, -9999, duplicates; in axis order, as a
// curve holds them, those of an axis value that is no number last) painted
// into a small image: every page ends, and nothing overflows on the way. Then a
// plot of a real table of a project file, read again as rows arrive in batches
// (some a little way back, as a relog's): its curves equal what a fresh read of
// the table draws; and its pages written as a PDF, whole or refused with a reason.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzProject.h"
#include "logs/CurvePoints.h"
#include "logs/plot/PlotEngine.h"
#include "logs/plot/PlotPainter.h"
#include "project/MwdDatabase.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace {

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_plot_painting";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: the project stays open to the end, and Qt's SQL drivers go
    // before an application destroyed at exit would close it.
    static QApplication* app = new QApplication(argc, argv);
    Q_UNUSED(app);
}

// Takes the input's bytes in order; zeros once they run out.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    int pick(int count) { return byte() % count; }
    int integer()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | byte();
        return int(value);
    }
    // Mostly the values that break plots, sometimes any bit pattern.
    double value()
    {
        static const double special[] = {0.0, 1.0, -1.0, 0.5, 2.0, 10.0, 100.0, 1000.0, 1e300, -1e300, -9999.0,
                                         -999.25, 1e30, 1e-300, 5e-324,
                                         std::numeric_limits<double>::infinity(),
                                         -std::numeric_limits<double>::infinity(),
                                         std::numeric_limits<double>::quiet_NaN()};
        const int choice = byte();
        if (choice < int(std::size(special)))
            return special[choice];
        if (choice < 200)
            return (choice - 100) * 13.7 + byte();
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits = bits << 8 | byte();
        double raw;
        std::memcpy(&raw, &bits, sizeof raw);
        return raw;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

QJsonObject pen(ByteReader& in)
{
    return {{"color", "#336699"}, {"width", in.pick(4) == 0 ? in.value() : 1.0 + in.pick(8)}, {"style", in.pick(7)}};
}

QJsonObject sheet(ByteReader& in)
{
    static const char* pages[] = {"A4", "A3", "A2", "A1"};
    QJsonArray columns;
    const int columnCount = 1 + in.pick(in.pick(4) == 0 ? 300 : 6);
    for (int c = 0; c < columnCount; ++c) {
        QJsonArray curves;
        const int curveCount = in.pick(4);
        for (int i = 0; i < curveCount; ++i) {
            curves.append(QJsonObject{{"xauto", false}, {"xmin", in.value()}, {"xmax", in.value()},
                                      {"wrap", in.pick(2) == 0}, {"dataPointSize", in.value()}, {"pen", pen(in)}});
        }
        columns.append(QJsonObject{{"scale", in.pick(3)}, {"major", in.integer()}, {"minor", in.integer()},
                                   {"logbase", in.value()}, {"curves", curves}});
    }
    return {{"scale", in.integer()},  {"sort_column", in.pick(4)},
            {"gap", in.value()},      {"tvdss_on_md", in.pick(2) == 0},
            {"page_size", pages[in.pick(4)]},
            {"comment", in.pick(2) == 0 ? QString() : QStringLiteral("Run 3 &comment")},
            {"pen", QJsonObject{{"majorTicks", pen(in)}, {"minorTicks", pen(in)}, {"border", pen(in)}}},
            {"columns", columns}};
}

QList<QPointF> points(ByteReader& in)
{
    QList<QPointF> list;
    const int count = in.pick(64);
    double y = in.value();
    for (int i = 0; i < count; ++i) {
        // Mostly rising like a log; some jumps, repeats and steps back.
        const int kind = in.pick(8);
        y = kind == 0 ? in.value() : kind == 1 ? y : y + in.pick(50) * 0.1;
        list.append(QPointF(in.value(), y));
    }
    // A curve's points ascend by the axis value; steps back and jumps are put in order.
    std::stable_sort(list.begin(), list.end(), [](const QPointF& a, const QPointF& b) {
        return !std::isnan(a.y()) && (std::isnan(b.y()) || a.y() < b.y());
    });
    return list;
}

void paintPages(const PlotEngine& engine)
{
    QImage image(120, 170, QImage::Format_RGB32);
    QPainter painter(&image);
    const double scale = double(image.width()) / std::max(1, engine.pageSize().width());
    painter.scale(scale, scale);
    for (int page : {0, engine.pageCount() / 2, engine.pageCount() - 1})
        engine.paintPage(&painter, page, QPoint());
}

// One column painter on its own, over any rectangle, scale and page top.
void paintColumn(ByteReader& in, const PlotColumn& column)
{
    const QRect rect(in.pick(40) - 20, in.pick(40), in.pick(80) - 10, in.pick(160) - 10);
    const std::unique_ptr<PlotPainter::Column> painter = PlotPainter::createColumn(column, rect);
    if (!painter)
        return;
    painter->pixelsPerUnit = in.value();
    painter->maxGap = in.integer();
    const PlotPainter::GridLines lines = painter->gridLines();
    fuzzRequire(lines.first.size() + lines.second.size() < 100000);
    QImage image(100, 100, QImage::Format_RGB32);
    QPainter target(&image);
    painter->drawCurves(target, in.value());
}

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// A project file made once; every input adds a table to it and removes it again.
bool openProject()
{
    return fuzzProjectCreated(QStringLiteral("plot.db"));
}

constexpr const char* kValueColumns[] = {"GR", "RES"};

// A sheet whose curves draw columns of the table, some smoothed, on one of its axes.
QJsonObject liveSheet(ByteReader& in, int trackId)
{
    static const char* pages[] = {"A4", "A3", "A2", "A1"};
    QJsonArray columns;
    const int columnCount = 1 + in.pick(3);
    for (int c = 0; c < columnCount; ++c) {
        QJsonArray curves;
        const int curveCount = 1 + in.pick(2);
        for (int i = 0; i < curveCount; ++i) {
            const QString name = QLatin1String(in.pick(4) == 0 ? "TVD" : kValueColumns[in.pick(2)]);
            curves.append(QJsonObject{{"item", QJsonObject{{"name", name}, {"track", trackId}}},
                                      {"xauto", in.pick(3) != 0}, {"xmin", in.value()}, {"xmax", in.value()},
                                      {"filter", in.pick(2) == 0}, {"filterNum", in.pick(20)}, {"pen", pen(in)}});
        }
        columns.append(QJsonObject{{"scale", in.pick(3)}, {"curves", curves}});
    }
    return {{"scale", 1 + in.pick(2000)}, {"sort_column", in.pick(3)}, {"page_size", pages[in.pick(4)]},
            {"columns", columns}};
}

// A row a little after the last, now and then a little way back (a relog) or at the same depth.
MwdRecord nextRow(ByteReader& in, double& depth)
{
    const int step = in.pick(8);
    depth += step == 0 ? -in.pick(20) * 0.5 : step == 1 ? 0.0 : in.pick(30) * 0.1;
    MwdRecord row;
    row.values[0] = 1.7e9 + depth * 10;
    row.values[1] = depth;
    row.values[2] = in.pick(6) == 0 ? in.value() : depth * 0.9;
    row.values[3] = in.value();
    row.values[4] = in.value();
    row.flags = in.pick(8) == 0 ? MwdRecord::Invalid : 0;
    return row;
}

// The points in one order, bit for bit: rows of one depth keep the order they came
// in live, which a fresh read does not know.
std::vector<std::pair<uint64_t, uint64_t>> pointBits(const PlotPoints& points)
{
    std::vector<std::pair<uint64_t, uint64_t>> bits;
    for (const QPointF& point : points) {
        std::pair<uint64_t, uint64_t> pair;
        const double x = point.x();
        const double y = point.y();
        std::memcpy(&pair.first, &y, sizeof y);
        std::memcpy(&pair.second, &x, sizeof x);
        bits.push_back(pair);
    }
    std::sort(bits.begin(), bits.end());
    return bits;
}

// Each curve as a fresh read of the whole table draws it. A smoothed curve over rows
// of one depth depends on their order: only its size is compared.
void requireCurvesEqualFreshRead(const PlotEngine& engine)
{
    for (const PlotColumn& column : engine.sheet().columns) {
        for (const PlotCurve& curve : column.curves) {
            PlotCurve fresh = curve;
            fresh.setRawData(curvePoints(curve.item, engine.sortColumnName()), curve.filter ? curve.filterNum : 0);
            fuzzRequire(fresh.points.size() == curve.points.size());
            if (curve.filter && curve.filterNum > 0)
                continue;
            fuzzRequire(pointBits(fresh.points) == pointBits(curve.points));
            fuzzRequire(fresh.xmin == curve.xmin && fresh.xmax == curve.xmax);
        }
    }
}

// All pages as a PDF, written whole; into a folder that is not there, refused with a reason.
void exportPdf(PlotEngine& engine, bool intoMissingFolder)
{
    const QString file = workDir().filePath(intoMissingFolder ? QStringLiteral("missing/plot.pdf") : QStringLiteral("plot.pdf"));
    QString error;
    const bool written = engine.exportPdf(file, &error);
    fuzzRequire(written != intoMissingFolder);
    if (!written) {
        fuzzRequire(!error.isEmpty() && !QFile::exists(file));
        return;
    }
    QFile pdf(file);
    fuzzRequire(pdf.open(QIODevice::ReadOnly) && pdf.read(5) == "%PDF-");
    pdf.close();
    QFile::remove(file);
}

void plotLiveRows(ByteReader& in)
{
    if (!openProject())
        std::abort();
    const int trackId = addFuzzTable(QStringLiteral("Live"), {"Date", "MD", "TVD", kValueColumns[0], kValueColumns[1]});
    MwdTable* table = MwdTables::instance()->table(trackId);
    if (!table)
        std::abort();
    PlotEngine engine(liveSheet(in, trackId));
    double depth = 100.0;
    const int batches = 1 + in.pick(6);
    for (int batch = 0; batch < batches; ++batch) {
        const int rows = 1 + in.pick(8);
        for (int row = 0; row < rows; ++row)
            table->appendRecord(nextRow(in, depth));
        fuzzRequire(table->save());
        engine.invalidateTrack(trackId);
        requireCurvesEqualFreshRead(engine);
    }
    fuzzRequire(engine.pageCount() >= 1);
    // A long strip is hundreds of pages: only short ones are written, to keep each input quick.
    if (in.pick(4) == 0 && engine.pageCount() <= 4)
        exportPdf(engine, in.pick(4) == 0);
    fuzzRequire(MwdTables::instance()->remove(trackId));
}

} // namespace

// Text drawing loads fonts whose engines Qt and the font libraries keep for
// the whole process: not leaks of the plot code.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libfreetype\nleak:libharfbuzz\nleak:libQt6Gui\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureApplication();
    silenceQtMessages();
    ByteReader in(data, size);
    PlotEngine engine(sheet(in));
    engine.beginUpdate();
    for (PlotColumn& column : engine.sheet().columns) {
        for (PlotCurve& curve : column.curves) {
            curve.points = points(in);
            curve.dirty = false;
        }
    }
    engine.endUpdate(PlotEngine::Everything);
    fuzzRequire(engine.pageCount() >= 1);
    paintPages(engine);
    for (const PlotColumn& column : engine.sheet().columns)
        paintColumn(in, column);
    plotLiveRows(in);
    return 0;
}
