// Random sheets (scales, log bases, ranges, column widths, many columns) over
// random points (NaN, infinities, 1e300, -9999, duplicates, unsorted) painted
// into a small image: every page ends, and nothing overflows on the way.
#include "fuzz/FuzzCheck.h"
#include "logs/plot/PlotEngine.h"
#include "logs/plot/PlotPainter.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>

#include <cstdint>
#include <cstring>
#include <limits>

namespace {

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_plot_painting";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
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
    return 0;
}
