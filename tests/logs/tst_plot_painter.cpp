/*
 * Checks the column painters of a log plot by building a one-curve PlotColumn, asking
 * PlotPainter::createColumn for a painter over a rectangle, and testing its grid lines, its
 * value-to-x mapping or what drawCurves draws. Drawn output goes either to a RecordingPaintDevice,
 * whose engine keeps each polyline and point list with its pen so vertices can be compared
 * exactly, or to a QImage, painted directly or replayed from a QPicture, so raster painting can be
 * compared pixel by pixel with the polyline path. Every drawing helper sets the painter's maxGap
 * before calling drawCurves with the main-axis value at the rect's top.
 */
#include "logs/plot/PlotColumn.h"
#include "logs/plot/PlotPainter.h"
#include "tests/support/RecordingPaintDevice.h"
#include "tests/support/TestMain.h"

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace testsupport;

namespace {

// Only each line's start x is kept: grid lines run top to bottom, so x1 names them, and linearGrid
// checks their y ends separately.
QList<int> xsOf(const QList<QLine>& lines)
{
    QList<int> xs;
    for (const QLine& line : lines)
        xs << line.x1();
    return xs;
}

// Builds a one-curve column whose three pens differ in colour and style: tests tell wrapped
// strokes from main ones by DotLine, and dots by green. scale is a plain int so that unknown
// scales can be passed.
PlotColumn columnOf(int scale, double xmin, double xmax)
{
    PlotColumn column;
    column.scale = scale;
    PlotCurve curve;
    curve.xmin = xmin;
    curve.xmax = xmax;
    curve.mainPen = QPen(Qt::red, 1.5);
    curve.wrapPen = QPen(Qt::blue, 0.75, Qt::DotLine);
    curve.pointPen = QPen(Qt::green, 3);
    column.curves.push_back(curve);
    return column;
}

// Points as (value, main-axis value) pairs.
QList<QPointF> pointsOf(std::initializer_list<std::pair<double, double>> points)
{
    QList<QPointF> list;
    for (const auto& [x, y] : points)
        list << QPointF(x, y);
    return list;
}

// Both lists come from the recording engine in the order the painter issued them: polylines hold
// the strokes, dots the point lists drawn with the point pen.
struct Drawing {
    QList<RecordedPolyline> polylines;
    QList<RecordedPolyline> dots;
};

// The column's curves drawn into a recording device with one main-axis unit per pixel from top.
Drawing draw(const PlotColumn& column, const QRect& rect, double top, int maxGap = 1000)
{
    // 2000 × 2000 leaves room for every rect the tests use, up to 1000 rows tall.
    RecordingPaintDevice device(QSize(2000, 2000));
    {
        // Scoped so the QPainter ends on the device before the engine's lists are copied out at
        // the return.
        QPainter painter(&device);
        // createColumn may return null for an unknown scale; draw is only called with scales that
        // give a painter.
        const std::unique_ptr<PlotPainter::Column> painterOf = PlotPainter::createColumn(column, rect);
        // The default of 1000 exceeds every main-axis step in these tests, so runs only break
        // where a test passes a smaller maxGap.
        painterOf->maxGap = maxGap;
        painterOf->drawCurves(painter, top);
    }
    return {device.engine()->polylines, device.engine()->points};
}

// Integer polygons compare directly with the recorded points, which are already rounded to pixels.
QPolygon polygon(std::initializer_list<QPoint> points)
{
    return QPolygon(QList<QPoint>(points));
}

QImage whiteImage(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Points outside the image count as not inked, so neighbour scans at the edges need no bounds
// checks; white has gray 255, so a threshold of 250 catches any ink at all.
bool inked(const QImage& image, int x, int y, int below)
{
    return image.rect().contains(x, y) && qGray(image.pixel(x, y)) < below;
}

enum Painting { Straight, ThroughPicture };

// The column's curves (100 pixels for 0..100, one row a unit) painted into an
// image of 100 × 300, or recorded as a picture first: a vector device, which
// gets every point as polylines, as PDF and print do, played into the image.
QImage paintedColumn(const PlotColumn& column, int maxGap, Painting painting)
{
    // 100 columns give about one pixel per unit of a 0..100 scale, and 300 rows cover main-axis
    // values 0..300 with top 0.
    QImage image = whiteImage(QSize(100, 300));
    QPicture picture;
    QPainter painter;
    // A QPainter on a QPicture records commands instead of rasterising, so the painter takes its
    // vector path, which issues every point as polylines.
    if (painting == ThroughPicture)
        painter.begin(&picture);
    else
        painter.begin(&image);
    // Antialiasing is set on both paths, so the only difference left between them is how the curve
    // is issued.
    painter.setRenderHint(QPainter::Antialiasing);
    // The mapping rect is the image's own in both cases, so the picture path places values exactly
    // as the direct path does.
    const auto painterOf = PlotPainter::createColumn(column, image.rect());
    painterOf->maxGap = maxGap;
    painterOf->drawCurves(painter, 0);
    painter.end();
    // The recorded commands are replayed onto the white image, giving a raster result that can be
    // compared with the direct painting.
    if (painting == ThroughPicture) {
        QPainter player(&image);
        picture.play(&player);
    }
    return image;
}

// Pixels more than half covered in `a` with no ink at all within one pixel in `b`.
QList<QPoint> inkMissingFrom(const QImage& a, const QImage& b)
{
    // HalfCovered selects pixels clearly belonging to a stroke in `a`; AnyInk accepts the faintest
    // antialiased trace in `b`, so only real absences count.
    constexpr int HalfCovered = 128;
    constexpr int AnyInk = 250;
    QList<QPoint> missing;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!inked(a, x, y, HalfCovered))
                continue;
            // Searching the 3 × 3 neighbourhood tolerates a one-pixel shift between the two paths
            // while still catching a missing stroke.
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = inked(b, x + dx, y + dy, AnyInk);
            }
            if (!near)
                missing << QPoint(x, y);
        }
    }
    return missing;
}

// Each pixel row's points (one unit a row) cut down to its first, least,
// greatest and last value, where all of them lie in [lowest, highest]; other
// rows keep every point, as they must be placed one by one.
QList<QPointF> rowExtremes(const QList<QPointF>& points, double lowest, double highest)
{
    QList<QPointF> kept;
    // A row is a run of consecutive points with the same truncated main-axis value; with 0.04
    // units a point, rows 0 and 1 hold 25 points each.
    for (qsizetype from = 0; from < points.size();) {
        qsizetype to = from;
        while (to < points.size() && int(points[to].y()) == int(points[from].y()))
            ++to;
        const auto row = points.mid(from, to - from);
        // least and greatest compare by value only; first and last keep the row's entry and exit,
        // which link it to its neighbours.
        const auto [least, greatest] = std::minmax_element(row.begin(), row.end(),
                                                           [](QPointF a, QPointF b) { return a.x() < b.x(); });
        // A NaN fails both comparisons, so a row with a missing value, like one with a point past
        // the scale, keeps all its points.
        const bool inScale = std::all_of(row.begin(), row.end(),
                                         [&](QPointF p) { return p.x() >= lowest && p.x() <= highest; });
        if (inScale)
            kept << row.front() << *least << *greatest << row.back();
        else
            kept << row;
        from = to;
    }
    return kept;
}

} // namespace

// Registers the list type so QTest can use it as a data column in the wrap and gap tests.
Q_DECLARE_METATYPE(QList<QPolygon>)

// Column painters of a log plot: value grids, value positions, and curves
// clipped to the page, broken at gaps and wrapped back into the column.
class PlotPainterTest : public QObject {
    Q_OBJECT
private slots:
    // The rows expect an integer step of width / (major × minor) pixels from the rect's left edge
    // 10, with every minor-th inner line major: 400 / 20 = 20 puts the one major at 10 + 10 × 20 =
    // 210.
    void linearGrid_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<QList<int>>("majorXs");
        QTest::addColumn<QList<int>>("minorXs");
        QList<int> twoByTen;
        for (int i = 1; i < 20; ++i) {
            if (i != 10)
                twoByTen << 10 + i * 20;
        }
        QTest::newRow("2 major, 10 minor") << 400 << 2 << 10 << QList<int>{210} << twoByTen;
        // 100 / 3 = 33 pixels a division, so lines fall at 43 and 76 and the leftover pixel stays
        // in the last division.
        QTest::newRow("3 divisions keep the remainder last") << 100 << 1 << 3 << QList<int>{} << QList<int>{43, 76};
        QTest::newRow("3 major without minor") << 100 << 3 << 1 << QList<int>{43, 76} << QList<int>{};
        QTest::newRow("no minor divisions") << 400 << 2 << 0 << QList<int>{} << QList<int>{};
        QTest::newRow("one division") << 400 << 1 << 1 << QList<int>{} << QList<int>{};
        // 50 pixels over 100 divisions gives a step of 0, so all 9 majors and the other 90 inner
        // lines land on the left edge, x 10.
        QTest::newRow("more lines than pixels") << 50 << 10 << 10 << QList<int>{10, 10, 10, 10, 10, 10, 10, 10, 10}
                                                << QList<int>(90, 10);
    }

    void linearGrid()
    {
        QFETCH(int, width);
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(QList<int>, majorXs);
        QFETCH(QList<int>, minorXs);
        PlotColumn column = columnOf(PlotColumn::Linear, 0, 100);
        column.major = major;
        column.minor = minor;
        // QRect's bottom is top + height − 1, so each line must run from y 5 to 304.
        const QRect rect(10, 5, width, 300);
        const auto painter = PlotPainter::createColumn(column, rect);
        const PlotPainter::GridLines lines = painter->gridLines();
        QCOMPARE(xsOf(lines.first), majorXs);
        QCOMPARE(xsOf(lines.second), minorXs);
        for (const QLine& line : lines.first + lines.second) {
            QCOMPARE(line.y1(), rect.top());
            QCOMPARE(line.y2(), rect.bottom());
        }
    }

    // Base 10 from 0.2 to 2000 over 401 pixels: 100.25 pixels a decade.
    void logarithmicGrid()
    {
        // Reversed bounds still give 0.2 to 2000: four decades over 401 pixels. Majors at 1, 10,
        // 100 and 1000 fall at log10(value / 0.2) × 100.25, for example 0.699 × 100.25 ≈ 70.
        PlotColumn column = columnOf(PlotColumn::Logarithmic, 2000, 0.2);
        const auto painter = PlotPainter::createColumn(column, QRect(0, 0, 401, 300));
        const PlotPainter::GridLines lines = painter->gridLines();
        QCOMPARE(xsOf(lines.first), (QList<int>{70, 170, 270, 370}));
        QList<int> minor;
        for (double decade : {0.1, 1.0, 10.0, 100.0}) {
            for (int i = 2; i <= 9; ++i) {
                // The small tolerance keeps 0.2 itself, the left edge, from becoming a line; 0.3
                // to 0.9 remain in the first decade.
                if (decade * i > 0.2 + 1e-9)
                    minor << int(100.25 * std::log10(decade * i / 0.2));
            }
        }
        QCOMPARE(xsOf(lines.second), minor);
        QCOMPARE(minor.size(), 31); // 0.3 to 0.9, then 2 to 9 in each decade
    }

    void logarithmicGridOfOtherBase()
    {
        // Two doublings, 1 to 2 and 2 to 4, over 360 pixels give 180 pixels each, so the one
        // major, at value 2, sits at x 180.
        PlotColumn column = columnOf(PlotColumn::Logarithmic, 1, 4);
        column.logbase = 2;
        const auto painter = PlotPainter::createColumn(column, QRect(0, 0, 360, 10));
        const PlotPainter::GridLines lines = painter->gridLines();
        QCOMPARE(xsOf(lines.first), QList<int>{180});
        // Each power of two cut into nine equal steps.
        QCOMPARE(lines.second.size(), 16);
        // Steps are equal in value, not in pixels: 1 + 1/9 maps to 180 × log2(10/9) ≈ 27.
        QCOMPARE(lines.second.front().x1(), int(180 * std::log2(1 + 1.0 / 9)));
    }

    // 1e-300 to 1e300 in base 2: thousands of powers over 50 pixels, one line a pixel at most.
    void logarithmicGridOfManyPowers()
    {
        // About two thousand doublings over 50 pixels; the checks require at least one line, no
        // two lines on one x, and none on either edge, x 10 or 59.
        PlotColumn column = columnOf(PlotColumn::Logarithmic, 1e-300, 1e300);
        column.logbase = 2;
        const auto painter = PlotPainter::createColumn(column, QRect(10, 0, 50, 10));
        const PlotPainter::GridLines lines = painter->gridLines();
        QList<int> xs = xsOf(lines.first + lines.second);
        QVERIFY(!xs.isEmpty());
        std::sort(xs.begin(), xs.end());
        QCOMPARE(std::adjacent_find(xs.begin(), xs.end()), xs.end());
        QVERIFY(xs.front() > 10 && xs.back() < 59);
    }

    void valueToX_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<double>("xmin");
        QTest::addColumn<double>("xmax");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("x");
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // The rect's left is 100 and the test sets 100 pixels over the range, so 30 maps to 130;
        // mirrored, x = 100 + (30 − 100) × −1 = 170.
        QTest::newRow("linear inside") << 0 << 0.0 << 100.0 << 30.0 << 130;
        QTest::newRow("linear mirrored") << 0 << 100.0 << 0.0 << 30.0 << 170;
        // Values past the scale are not clamped to the rect: 250 lands at 350.
        QTest::newRow("linear past the right") << 0 << 0.0 << 100.0 << 250.0 << 350;
        // Huge and infinite values stop at ±2^29 pixels, and NaN lands on the left edge, x 100.
        QTest::newRow("linear outlier") << 0 << 0.0 << 100.0 << 1e30 << (1 << 29);
        QTest::newRow("linear negative outlier") << 0 << 0.0 << 100.0 << -1e300 << -(1 << 29);
        QTest::newRow("linear infinity") << 0 << 0.0 << 100.0 << inf << (1 << 29);
        QTest::newRow("linear not a number") << 0 << 0.0 << 100.0 << nan << 100;
        // Over the 101-wide rect, 1..100 spans two decades at 50.5 pixels each: 10 gives 150.5,
        // truncated to 150; 1e301 gives 100 + 301 × 50.5 = 15300.5, truncated to 15300.
        QTest::newRow("log decade") << 1 << 1.0 << 100.0 << 10.0 << 150; // 50.5 pixels a decade
        QTest::newRow("log at min") << 1 << 1.0 << 100.0 << 1.0 << 100;
        // Values at or below the minimum, and non-positive ones, stay on the left edge instead of
        // failing on the logarithm.
        QTest::newRow("log below min") << 1 << 1.0 << 100.0 << 0.001 << 100;
        QTest::newRow("log negative") << 1 << 1.0 << 100.0 << -9999.0 << 100;
        QTest::newRow("log outlier") << 1 << 1.0 << 100.0 << 1e301 << 15300;
        QTest::newRow("log infinity") << 1 << 1.0 << 100.0 << inf << (1 << 29);
        QTest::newRow("log not a number") << 1 << 1.0 << 100.0 << nan << 100;
    }

    void valueToX()
    {
        QFETCH(int, scale);
        QFETCH(double, xmin);
        QFETCH(double, xmax);
        QFETCH(double, value);
        QFETCH(int, x);
        const PlotColumn column = columnOf(scale, xmin, xmax);
        const auto painter = PlotPainter::createColumn(column, QRect(100, 0, 101, 100));
        // The linear painter's bounds and factor are overwritten so the expected x follows from
        // exactly 100 pixels over the range; logarithmic painters keep the factor createColumn
        // derives from the rect.
        if (auto* linear = dynamic_cast<PlotPainter::Impl::LinearColumn*>(painter.get())) {
            linear->min = xmin;
            linear->max = xmax;
            linear->factor = 100 / (xmax - xmin);
        }
        QCOMPARE(painter->valueToX(value), x);
    }

    void logarithmicRange_data()
    {
        QTest::addColumn<double>("xmin");
        QTest::addColumn<double>("xmax");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::newRow("ordered") << 0.2 << 2000.0 << 0.2 << 2000.0;
        QTest::newRow("reversed") << 2000.0 << 0.2 << 0.2 << 2000.0;
        // A range that is zero-based, negative, empty or infinite is replaced whole by 1..200, not
        // just corrected at one end; a reversed positive range is only put in order.
        QTest::newRow("zero") << 0.0 << 100.0 << 1.0 << 200.0;
        QTest::newRow("negative") << -5.0 << -1.0 << 1.0 << 200.0;
        QTest::newRow("no width") << 10.0 << 10.0 << 1.0 << 200.0;
        QTest::newRow("infinite") << 1.0 << std::numeric_limits<double>::infinity() << 1.0 << 200.0;
    }

    void logarithmicRange()
    {
        QFETCH(double, xmin);
        QFETCH(double, xmax);
        QFETCH(double, min);
        QFETCH(double, max);
        const PlotColumn column = columnOf(PlotColumn::Logarithmic, xmin, xmax);
        const auto painter = PlotPainter::createColumn(column, QRect(0, 0, 400, 10));
        const auto* log = dynamic_cast<const PlotPainter::Impl::LogarithmicColumn*>(painter.get());
        QVERIFY(log);
        QCOMPARE(log->min, min);
        QCOMPARE(log->max, max);
        // The factor must stay finite in every case, including the fallback ones, since every
        // value-to-x mapping multiplies by it.
        QVERIFY(std::isfinite(log->factor));
    }

    void columnWithoutCurvesTakesTheDefaultLogRange()
    {
        PlotColumn column;
        column.scale = PlotColumn::Logarithmic;
        const auto painter = PlotPainter::createColumn(column, QRect(0, 0, 400, 10));
        const auto* log = dynamic_cast<const PlotPainter::Impl::LogarithmicColumn*>(painter.get());
        // With no curves, the painter falls back to the same 1..200 range used for unusable
        // bounds.
        QCOMPARE(log->min, 1.0);
        QCOMPARE(log->max, 200.0);
    }

    void otherScalesHaveNoPainter()
    {
        // Each of these scale values makes createColumn return null instead of a painter.
        for (int scale : {-1, 2, 99}) {
            PlotColumn column = columnOf(scale, 0, 100);
            QVERIFY(!PlotPainter::createColumn(column, QRect(0, 0, 100, 100)));
        }
    }

    // The curve of 0..100 over 100 pixels goes to 130 and back to 50:
    // to the right edge, on from the left at 30 dotted, back through the left edge.
    void wrapsPastTheEdge_data()
    {
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<QList<QPolygon>>("main");
        QTest::addColumn<QList<QPolygon>>("wrapped");
        // From 50 to 130 over 80 rows the curve moves one pixel a row, so it meets x 99 at row 49;
        // 130 wraps to 30 at row 80, and it returns inside at row 110.
        const QList<QPolygon> main{polygon({{50, 0}, {99, 49}}), polygon({{99, 110}, {50, 160}})};
        QTest::newRow("wrap on") << true << main << QList<QPolygon>{polygon({{0, 49}, {30, 80}, {0, 110}})};
        // With wrap off, the main runs are unchanged and nothing is drawn while the curve is past
        // the edge.
        QTest::newRow("wrap off: cut and resumed") << false << main << QList<QPolygon>{};
    }

    void wrapsPastTheEdge()
    {
        QFETCH(bool, wrap);
        QFETCH(QList<QPolygon>, main);
        QFETCH(QList<QPolygon>, wrapped);
        PlotColumn column = columnOf(PlotColumn::Linear, 0, 100);
        column.curves.front().wrap = wrap;
        column.curves.front().points = pointsOf({{50, 0}, {130, 80}, {50, 160}});
        const Drawing drawing = draw(column, QRect(0, 0, 100, 1000), 0);
        QList<QPolygon> mainRuns;
        QList<QPolygon> wrapRuns;
        for (const RecordedPolyline& line : drawing.polylines)
            (line.pen.style() == Qt::DotLine ? wrapRuns : mainRuns) << line.points;
        QCOMPARE(mainRuns, main);
        QCOMPARE(wrapRuns, wrapped);
    }

    void wrapsToTheLeftAndBack()
    {
        PlotColumn column = columnOf(PlotColumn::Linear, 0, 100);
        // Going left, the curve crosses x 0 at row 40, since it moves half a pixel a row; −30 is
        // shown dotted at 70, one range width to the right.
        column.curves.front().points = pointsOf({{20, 0}, {-30, 100}, {20, 200}});
        const Drawing drawing = draw(column, QRect(0, 0, 100, 1000), 0);
        QCOMPARE(drawing.polylines.size(), 3);
        QCOMPARE(drawing.polylines[0].points, polygon({{20, 0}, {0, 40}}));
        QCOMPARE(drawing.polylines[1].points, polygon({{99, 40}, {70, 100}, {99, 158}}));
        QCOMPARE(drawing.polylines[1].pen.style(), Qt::DotLine);
        QCOMPARE(drawing.polylines[2].points, polygon({{0, 158}, {20, 200}}));
    }

    void firstPointPastTheScaleStartsWrapped()
    {
        PlotColumn column = columnOf(PlotColumn::Linear, 0, 100);
        // 250 and 260 lie two ranges past the scale and show at 50 and 60, so the first run starts
        // with the wrap pen.
        column.curves.front().points = pointsOf({{250, 0}, {260, 10}, {-70, 20}});
        const Drawing drawing = draw(column, QRect(0, 0, 100, 1000), 0);
        QCOMPARE(drawing.polylines.front().points.mid(0, 2), polygon({{50, 0}, {60, 10}}));
        QCOMPARE(drawing.polylines.front().pen.style(), Qt::DotLine);
        for (const RecordedPolyline& line : drawing.polylines) {
            for (const QPoint& p : line.points)
                QVERIFY2(p.x() >= 0 && p.x() <= 99, qPrintable(QStringLiteral("x %1").arg(p.x())));
        }
    }

    // An outlier (a foreign NULL left in the data) costs a few strokes, not one per turn.
    void outlierIsDrawnInBoundedTime_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("1e30") << 1e30;
        QTest::newRow("-1e30") << -1e30;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
    }

    void outlierIsDrawnInBoundedTime()
    {
        QFETCH(double, value);
        PlotColumn column = columnOf(PlotColumn::Linear, 0, 100);
        column.curves.front().points = pointsOf({{50, 0}, {value, 10}, {50, 20}});
        // A one-pixel-wide column is checked too: a curve that turns in every pixel is where a
        // per-turn stroke count would blow up.
        const Drawing drawing = draw(column, QRect(0, 0, 1, 1000), 0);
        QVERIFY(drawing.polylines.size() <= 8);
        const Drawing wide = draw(column, QRect(0, 0, 100, 1000), 0);
        QVERIFY(wide.polylines.size() <= 8);
        for (const RecordedPolyline& line : wide.polylines) {
            for (const QPoint& p : line.points)
                QVERIFY(p.x() >= 0 && p.x() <= 99);
        }
    }

    void jumpAcrossManyTurnsKeepsItsLastTurn()
    {
        PlotColumn column = columnOf(PlotColumn::Linear, 0, 100);
        // The value climbs 9.8 units a row, passing ten range widths; only the first turn and the
        // last are drawn, and the last enters at the left edge about row 97.
        column.curves.front().points = pointsOf({{50, 0}, {1030, 100}});
        const Drawing drawing = draw(column, QRect(0, 0, 100, 1000), 0);
        QCOMPARE(drawing.polylines.size(), 2);
        QCOMPARE(drawing.polylines[0].points.first(), QPoint(50, 0));
        QCOMPARE(drawing.polylines[0].points.last().x(), 99);
        // The last turn: from the left edge where the line enters it (x 999 unwrapped) to 30.
        QCOMPARE(drawing.polylines[1].points, polygon({{0, 97}, {30, 100}}));
    }

    void mirroredRange()
    {
        // The range runs right to left, so values are mirrored: 30 shows at 70 and 80 at 20.
        PlotColumn column = columnOf(PlotColumn::Linear, 100, 0);
        column.curves.front().points = pointsOf({{30, 0}, {80, 10}});
        const Drawing drawing = draw(column, QRect(0, 0, 100, 1000), 0);
        QCOMPARE(drawing.polylines.size(), 1);
        QCOMPARE(drawing.polylines.front().points, polygon({{70, 0}, {20, 10}}));
    }

    void gapsBreakTheLine_data()
    {
        QTest::addColumn<int>("maxGap");
        QTest::addColumn<QList<QPolygon>>("runs");
        // The step from row 5 to row 30 is 25: it stays joined under maxGap 30 and breaks under
        // 24.
        QTest::newRow("joined") << 30 << QList<QPolygon>{polygon({{10, 0}, {20, 5}, {30, 30}, {40, 35}})};
        QTest::newRow("broken") << 24 << QList<QPolygon>{polygon({{10, 0}, {20, 5}}), polygon({{30, 30}, {40, 35}})};
    }

    void gapsBreakTheLine()
    {
        QFETCH(int, maxGap);
        QFETCH(QList<QPolygon>, runs);
        PlotColumn column = columnOf(PlotColumn::Linear, 0, 100);
        column.curves.front().points = pointsOf({{10, 0}, {20, 5}, {30, 30}, {40, 35}});
        const Drawing drawing = draw(column, QRect(0, 0, 100, 1000), 0, maxGap);
        QList<QPolygon> drawn;
        for (const RecordedPolyline& line : drawing.polylines)
            drawn << line.points;
        QCOMPARE(drawn, runs);
    }

    void noWrappedStrokeSpansAGap()
    {
        PlotColumn column = columnOf(PlotColumn::Linear, 0, 100);
        // The 490-row step exceeds maxGap 20, so no stroke crosses the edge between 55 and 150;
        // the next run starts wrapped, with 150 and 160 shown at 50 and 60.
        column.curves.front().points = pointsOf({{50, 0}, {55, 10}, {150, 500}, {160, 510}});
        const Drawing drawing = draw(column, QRect(0, 0, 100, 1000), 0, 20);
        QCOMPARE(drawing.polylines.size(), 2);
        QCOMPARE(drawing.polylines[0].points, polygon({{50, 0}, {55, 10}}));
        QCOMPARE(drawing.polylines[1].points, polygon({{50, 500}, {60, 510}}));
        QCOMPARE(drawing.polylines[1].pen.style(), Qt::DotLine);
    }

    // Points at axis values -3 and 5 with the page's top at 0: a segment 8 pixels long.
    void segmentCrossingTheTop_data()
    {
        QTest::addColumn<int>("maxGap");
        QTest::addColumn<QPolygon>("run");
        // With top 0 and the rect's top at 10, axis values −3, 5 and 9 map to rows 7, 15 and 19;
        // the joined run is cut at row 10, three eighths along, at x 19 + 6 × 3/8 ≈ 21.
        QTest::newRow("joined: starts on the top edge") << 9 << polygon({{21, 10}, {25, 15}, {30, 19}});
        // The step of 8 counts as a gap under maxGap 8, so the point above the page is dropped
        // instead of cut.
        QTest::newRow("gap: starts at the first point inside") << 8 << polygon({{25, 15}, {30, 19}});
    }

    void segmentCrossingTheTop()
    {
        QFETCH(int, maxGap);
        QFETCH(QPolygon, run);
        PlotColumn column = columnOf(PlotColumn::Linear, 0, 100);
        column.curves.front().points = pointsOf({{19.0, -3}, {25.0, 5}, {30.0, 9}});
        const Drawing drawing = draw(column, QRect(0, 10, 100, 100), 0, maxGap);
        QCOMPARE(drawing.polylines.size(), 1);
        QCOMPARE(drawing.polylines.front().points, run);
    }

    void pointsOutsideThePage_data()
    {
        QTest::addColumn<double>("top");
        QTest::addColumn<QList<QPolygon>>("runs");
        QTest::newRow("all below") << -500.0 << QList<QPolygon>{};
        QTest::newRow("all above") << 500.0 << QList<QPolygon>{};
        // With top −90, values 0 and 20 fall at rows 90 and 110, so the run is cut at row 99, nine
        // twentieths along: x 10 + 4.5, truncated to 14.
        QTest::newRow("leaves through the bottom") << -90.0 << QList<QPolygon>{polygon({{10, 90}, {14, 99}})};
    }

    void pointsOutsideThePage()
    {
        QFETCH(double, top);
        QFETCH(QList<QPolygon>, runs);
        PlotColumn column = columnOf(PlotColumn::Linear, 0, 100);
        column.curves.front().points = pointsOf({{10, 0}, {20, 20}, {30, 40}});
        const Drawing drawing = draw(column, QRect(0, 0, 100, 100), top);
        QList<QPolygon> drawn;
        for (const RecordedPolyline& line : drawing.polylines)
            drawn << line.points;
        QCOMPARE(drawn, runs);
    }

    void longRunStaysJoined()
    {
        PlotColumn column = columnOf(PlotColumn::Linear, 0, 100);
        QList<QPointF> points;
        // 100 points, more than one polyline holds, rising 0..49 twice; the drop from 49 to 0
        // stays inside the scale, so nothing wraps.
        for (int i = 0; i < 100; ++i)
            points << QPointF(i % 50, i);
        column.curves.front().points = points;
        const Drawing drawing = draw(column, QRect(0, 0, 100, 1000), 0);
        QVERIFY(drawing.polylines.size() >= 4);
        QPolygon joined = drawing.polylines.front().points;
        for (qsizetype i = 1; i < drawing.polylines.size(); ++i) {
            const QPolygon& run = drawing.polylines[i].points;
            QVERIFY(run.size() <= PlotPainter::Polyline::Capacity);
            // Repeating the joint vertex keeps the split runs one continuous line, so dropping it
            // when joining gives each of the 100 points once.
            QCOMPARE(run.front(), joined.back()); // each run starts where the last one ended
            joined += run.mid(1);
        }
        QCOMPARE(joined.size(), 100);
        QCOMPARE(joined[73], QPoint(23, 73));
    }

    void dotsOnlyWhileThePenIsThinner_data()
    {
        QTest::addColumn<double>("penWidth");
        QTest::addColumn<bool>("dots");
        QTest::newRow("screen: 1.5 pixels") << 1.5 << true;
        QTest::newRow("scaled to 3 pixels") << 3.0 << false;
    }

    void dotsOnlyWhileThePenIsThinner()
    {
        QFETCH(double, penWidth);
        QFETCH(bool, dots);
        PlotColumn column = columnOf(PlotColumn::Linear, 0, 100);
        PlotCurve& curve = column.curves.front();
        // Dots appear while the main pen is thinner than dataPointSize: 1.5 against 3 gives dots,
        // 3 against 3 gives none.
        curve.dataPointSize = 3;
        curve.mainPen.setWidthF(penWidth);
        curve.points = pointsOf({{10, 0}, {20, 5}, {130, 10}});
        const Drawing drawing = draw(column, QRect(0, 0, 100, 1000), 0);
        if (dots) {
            // The wrapped part gets none.
            QCOMPARE(drawing.dots.size(), 1);
            // The dots stop at the edge cut (99, 9) where 130 leaves the scale; the wrapped part
            // has no dots.
            QCOMPARE(drawing.dots.front().points, polygon({{10, 0}, {20, 5}, {99, 9}}));
            QCOMPARE(drawing.dots.front().pen.color(), QColor(Qt::green));
        } else {
            QVERIFY(drawing.dots.isEmpty());
        }
    }

    void logarithmicCurveNeverWrapsLeft()
    {
        PlotColumn column = columnOf(PlotColumn::Logarithmic, 1, 100);
        // 10 maps to 50 and 50 to log10(50) × 50.5 ≈ 85.8, truncated to 85; 0.001 and −5 stay on
        // the left edge in one unbroken run, never wrapping.
        column.curves.front().points = pointsOf({{10, 0}, {0.001, 10}, {-5, 20}, {50, 30}});
        const Drawing drawing = draw(column, QRect(0, 0, 101, 1000), 0);
        QCOMPARE(drawing.polylines.size(), 1);
        QCOMPARE(drawing.polylines.front().points, polygon({{50, 0}, {0, 10}, {0, 20}, {85, 30}}));
    }

    void degenerateColumnsDrawNothing_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("xmin");
        QTest::addColumn<double>("xmax");
        QTest::newRow("linear, no range") << 0 << 100 << 5.0 << 5.0;
        QTest::newRow("linear, zero width") << 0 << 0 << 0.0 << 100.0;
        QTest::newRow("linear, negative width") << 0 << -40 << 0.0 << 100.0;
        QTest::newRow("log, zero width") << 1 << 0 << 1.0 << 100.0;
    }

    void degenerateColumnsDrawNothing()
    {
        QFETCH(int, scale);
        QFETCH(int, width);
        QFETCH(double, xmin);
        QFETCH(double, xmax);
        PlotColumn column = columnOf(scale, xmin, xmax);
        // The 1e6 outlier would wrap many times on a usable column, so drawing nothing at all
        // shows these columns are refused before any point is placed.
        column.curves.front().points = pointsOf({{10, 0}, {1e6, 10}, {20, 20}});
        const Drawing drawing = draw(column, QRect(0, 0, width, 1000), 0);
        QVERIFY(drawing.polylines.isEmpty());
    }

    void logBaseOfOneOrLessFallsBackToTen_data()
    {
        QTest::addColumn<double>("logbase");
        QTest::newRow("1") << 1.0;
        QTest::newRow("0.5") << 0.5;
        QTest::newRow("negative") << -2.0;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
    }

    void logBaseOfOneOrLessFallsBackToTen()
    {
        QFETCH(double, logbase);
        PlotColumn column = columnOf(PlotColumn::Logarithmic, 0.2, 2000);
        column.logbase = logbase;
        const auto painter = PlotPainter::createColumn(column, QRect(0, 0, 401, 300));
        // Bad bases give the same majors as base 10 over 0.2..2000 in logarithmicGrid.
        QCOMPARE(xsOf(painter->gridLines().first), (QList<int>{70, 170, 270, 370}));
    }

    // On a raster device the curve is painted faster than as polylines (line
    // segments, a pixel row's points as its span) and must ink the pixels the
    // polylines of every point ink: extremes, tips, wrapped parts, cuts at the edge.
    void rasterPaintsThePolylinesPixels_data()
    {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<int>("maxGap");
        QTest::addColumn<QPen>("pen");
        QList<QPointF> zigzag;
        QList<QPointF> dense;
        QList<QPointF> denseWrapping;
        QList<QPointF> denseBeyond;
        QList<QPointF> straightDown;
        QList<QPointF> sawtooth;
        QList<QPointF> steep;
        for (int i = 0; i < 3000; ++i) {
            // Half a unit a point puts two points in each pixel row, alternating 10 and 90.
            zigzag << QPointF(i % 2 ? 90 : 10, i * 0.5);
            dense << QPointF(10 + (i * 37) % 81, i * 0.1);
            // Every third point jumps to 130, which wraps to 30, so wrapped strokes sit among ten
            // points a row.
            denseWrapping << QPointF(i % 3 ? 40 + i % 7 : 130, i * 0.1);
            // Ten points packed into a hundredth of a unit, every 8 rows, all past the scale at
            // 130 or 150.
            denseBeyond << QPointF(i % 2 ? 130 : 150, (i / 10) * 8 + (i % 10) * 0.01);
            straightDown << QPointF(50, i * 0.05);
        }
        for (int i = 0; i < 160; ++i)
            sawtooth << QPointF((i * 7) % 100, i * 2);
        for (int i = 0; i < 40; ++i)
            steep << QPointF(50 + (i % 3) * 2, i * 9);
        const QPen pen(Qt::red, 1.5);
        QTest::newRow("zig-zag, two points a row") << zigzag << 1000 << pen;
        QTest::newRow("ten points a row") << dense << 1000 << pen;
        QTest::newRow("ten points a row, some wrapped") << denseWrapping << 1000 << pen;
        QTest::newRow("ten points a row, rows apart, wrapped") << denseBeyond << 1000 << pen;
        QTest::newRow("a row's last point leads on")
            << pointsOf({{10, 50}, {60, 50.3}, {30, 50.6}, {30, 90}}) << 1000 << pen;
        // The step between two rows is drawn unless they are neighbours whose spans hold both its ends.
        QTest::newRow("step to a row beside") << pointsOf({{10, 50}, {30, 50.5}, {60, 51}, {80, 51.5}}) << 1000 << pen;
        QTest::newRow("step between rows apart")
            << pointsOf({{10, 50}, {90, 50.3}, {60, 50.6}, {40, 55}, {10, 55.3}, {90, 55.6}}) << 1000 << pen;
        QTest::newRow("straight down, two points a row") << straightDown << 1000 << pen;
        QTest::newRow("sawtooth") << sawtooth << 1000 << pen;
        QTest::newRow("steep, a few pixels wide") << steep << 1000 << pen;
        // The step from 20 to 100 exceeds maxGap 20, and the repeated point at 100 starts the
        // second run.
        QTest::newRow("runs broken by a gap")
            << pointsOf({{30, 10}, {20, 20}, {40, 100}, {40, 100}, {60, 110}}) << 20 << pen;
        QTest::newRow("wide pen") << sawtooth << 1000 << QPen(Qt::red, 4);
        // Its pattern runs on from segment to segment.
        QTest::newRow("dashed, steep") << steep << 1000 << QPen(Qt::red, 3, Qt::DashLine);
        QTest::newRow("dashed, ten points a row") << dense << 1000 << QPen(Qt::red, 2, Qt::DashLine);
    }

    void rasterPaintsThePolylinesPixels()
    {
        QFETCH(QList<QPointF>, points);
        QFETCH(int, maxGap);
        QFETCH(QPen, pen);
        PlotColumn column = columnOf(PlotColumn::Linear, 0, 100);
        column.curves.front().points = points;
        column.curves.front().mainPen = pen;
        // Wide enough that gaps in its pattern show.
        column.curves.front().wrapPen = QPen(Qt::blue, 3, Qt::DotLine);
        const QImage painted = paintedColumn(column, maxGap, Straight);
        const QImage reference = paintedColumn(column, maxGap, ThroughPicture);
        // Checked both ways: the raster painting may neither lose ink the polylines have nor add
        // ink where they have none.
        QCOMPARE(inkMissingFrom(reference, painted), QList<QPoint>());
        QCOMPARE(inkMissingFrom(painted, reference), QList<QPoint>());
    }

    // Rows drawn as spans, a pixel row apart, leave no lighter row between
    // them: a dense curve is as solid as its one stroke was.
    void denseRowsKeepThePenColour()
    {
        PlotColumn column = columnOf(PlotColumn::Linear, 0, 100);
        QList<QPointF> zigzag;
        for (int i = 0; i < 600; ++i)
            zigzag << QPointF(i % 2 ? 90 : 10, i * 0.5);
        column.curves.front().points = zigzag;
        const QImage painted = paintedColumn(column, 1000, Straight);
        // x 50 lies inside every row's span, so it must be pure red, with no blend lighter than
        // the pen between rows.
        for (int y : {50, 51, 150, 251})
            QCOMPARE(painted.pixelColor(50, y), QColor(Qt::red));
    }

    // As a polyline, a run of one place (a point alone between gaps, repeated) draws nothing.
    void loneRepeatedPointLeavesNoDot()
    {
        PlotColumn column = columnOf(PlotColumn::Linear, 0, 100);
        column.curves.front().mainPen.setWidthF(3);
        // The repeated point is alone between gaps, a run of one place; the 90-row step to 60
        // exceeds maxGap 20.
        column.curves.front().points = pointsOf({{30, 10}, {30, 10}, {60, 100}, {70, 110}});
        QImage image = whiteImage(QSize(100, 300));
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            const auto painterOf = PlotPainter::createColumn(column, image.rect());
            painterOf->maxGap = 20;
            painterOf->drawCurves(painter, 0);
        }
        // No trace around (30, 10); the run after the gap must still ink its middle at (65, 105).
        QCOMPARE(image.copy(25, 5, 10, 10), whiteImage(QSize(10, 10)));
        QVERIFY(inked(image, 65, 105, 128));
    }

    // The same column painted into a real image: the curve's colour where the line runs.
    void paintsIntoAnImage()
    {
        PlotColumn column = columnOf(PlotColumn::Linear, 0, 100);
        column.curves.front().mainPen = QPen(Qt::red, 1);
        // A one-pixel pen without antialiasing, straight down x 50, leaves pure red there and
        // white at x 20.
        column.curves.front().points = pointsOf({{50, 0}, {50, 99}});
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            const auto painterOf = PlotPainter::createColumn(column, image.rect());
            painterOf->maxGap = 200;
            painterOf->drawCurves(painter, 0);
        }
        QCOMPARE(image.pixelColor(50, 50), QColor(Qt::red));
        QCOMPARE(image.pixelColor(20, 50), QColor(Qt::white));
    }
    // A dense pixel row is drawn from its values' range without placing each
    // point: the image is, pixel for pixel, that of the row's extremes alone.
    void denseRowsPaintAsTheirExtremes_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<double>("xmin");
        QTest::addColumn<double>("xmax");
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<QPen>("pen");
        QList<QPointF> dense;
        QList<QPointF> denseOffScale;
        QList<QPointF> denseWithoutValues;
        for (int i = 0; i < 6000; ++i) {
            const double y = i * 0.04;
            // 6000 points 0.04 units apart give 25 points in each of 240 rows, spread over 5..95.
            dense << QPointF(5 + (i * 37) % 91, y);
            // Every hundredth point at 130 and every ninetieth a NaN give rows that rowExtremes
            // must keep whole.
            denseOffScale << QPointF(i % 100 == 7 ? 130 : 20 + (i * 13) % 61, y);
            denseWithoutValues << QPointF(i % 90 == 3 ? qQNaN() : 40 + (i * 7) % 23, y);
        }
        const QPen pen(Qt::red, 1.5);
        QTest::newRow("linear") << int(PlotColumn::Linear) << 0.0 << 100.0 << dense << pen;
        QTest::newRow("mirrored") << int(PlotColumn::Linear) << 100.0 << 0.0 << dense << pen;
        QTest::newRow("logarithmic") << int(PlotColumn::Logarithmic) << 1.0 << 1000.0 << dense << pen;
        QTest::newRow("wide pen") << int(PlotColumn::Linear) << 0.0 << 100.0 << dense << QPen(Qt::red, 4);
        QTest::newRow("rows past the scale") << int(PlotColumn::Linear) << 0.0 << 100.0 << denseOffScale << pen;
        QTest::newRow("rows with missing values")
            << int(PlotColumn::Linear) << 0.0 << 100.0 << denseWithoutValues << pen;
    }

    void denseRowsPaintAsTheirExtremes()
    {
        QFETCH(int, scale);
        QFETCH(double, xmin);
        QFETCH(double, xmax);
        QFETCH(QList<QPointF>, points);
        QFETCH(QPen, pen);
        PlotColumn column = columnOf(scale, xmin, xmax);
        column.curves.front().mainPen = pen;
        column.curves.front().points = points;
        const QImage dense = paintedColumn(column, 1000, Straight);
        // Only in-scale rows are cut to their extremes, and their rows are thinned from 25 points
        // to 4, so the count must fall below half.
        column.curves.front().points = rowExtremes(points, std::min(xmin, xmax), std::max(xmin, xmax));
        QVERIFY(column.curves.front().points.size() < points.size() / 2);
        // Exact equality: painting a dense row from its range inks the same pixels as painting
        // just its extremes.
        QCOMPARE(dense, paintedColumn(column, 1000, Straight));
    }

    // A hundred points a pixel row, as at 1:5000, wandering between 40 and 60:
    // one sample off that band still reaches its place in its row, wherever
    // it stands among the row's points, and the rows around it stay in the band.
    void denseRowKeepsAOneSampleSpike_data()
    {
        QTest::addColumn<double>("xmin");
        QTest::addColumn<double>("xmax");
        QTest::addColumn<int>("spikeAt"); // among its row's points
        QTest::addColumn<double>("spike");
        QTest::addColumn<int>("x");
        QTest::newRow("right, amid the row") << 0.0 << 100.0 << 50 << 95.0 << 95;
        QTest::newRow("left, amid the row") << 0.0 << 100.0 << 50 << 3.0 << 3;
        QTest::newRow("the row's first point") << 0.0 << 100.0 << 0 << 95.0 << 95;
        QTest::newRow("the row's last point") << 0.0 << 100.0 << 99 << 3.0 << 3;
        QTest::newRow("mirrored") << 100.0 << 0.0 << 50 << 95.0 << 5;
    }

    void denseRowKeepsAOneSampleSpike()
    {
        QFETCH(double, xmin);
        QFETCH(double, xmax);
        QFETCH(int, spikeAt);
        QFETCH(double, spike);
        QFETCH(int, x);
        constexpr int PerRow = 100;
        constexpr int SpikeRow = 150;
        constexpr int AnyInk = 250;
        QList<QPointF> points;
        for (int i = 0; i < 280 * PerRow; ++i)
            points << QPointF(40 + (i * 7) % 21, double(i) / PerRow);
        // One point of row 150 is moved off the band; on the mirrored scale, 95 shows at x 5.
        points[SpikeRow * PerRow + spikeAt].setX(spike);
        PlotColumn column = columnOf(PlotColumn::Linear, xmin, xmax);
        column.curves.front().points = points;
        const QImage image = paintedColumn(column, 1000, Straight);
        const auto inkAround = [&](int row) {
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (inked(image, x + dx, row + dy, AnyInk))
                        return true;
                }
            }
            return false;
        };
        // Ink must reach the spike's x in its own row, and rows five above and below must not, so
        // the spike neither vanishes nor smears into neighbours.
        QVERIFY(inkAround(SpikeRow));
        QVERIFY(!inkAround(SpikeRow - 5));
        QVERIFY(!inkAround(SpikeRow + 5));
    }
};

VELMORA_TEST_MAIN(PlotPainterTest)
#include "tst_plot_painter.moc"
