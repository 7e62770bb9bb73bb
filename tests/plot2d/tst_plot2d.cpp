/*
 * Tests the 2-D plot at three levels: pure helpers for tick spacing, line interpolation and label
 * anchors; PlotAxis's value-to-pixel mapping and its guards against broken scales; and
 * Plot2DWidget's fitting, visible ranges, wheel and mouse gestures, selection and painting. Widget
 * axes are laid out at the first paint, and a range set before it waits to be shown then. For that
 * reason most widget tests call showPainted before checking anything. The interaction tests send
 * synthetic mouse and wheel events and read the outcome back through visibleRect, scale,
 * selection, measureLine, the curveClicked and viewChanged signals, or pixels of a grabbed image.
 */
#include "plot2d/Plot2DWidget.h"
#include "plot2d/PlotMath.h"
#include "plot2d/PlotObject.h"
#include "tests/support/TestMain.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>

using mwdplot::Plot2DWidget;

namespace {

// Shows the widget and paints it once, so that its axes follow the first-paint rule.
void showPainted(QWidget& widget, QSize size = {460, 340})
{
    // 460 × 340 gives plot bands of 400 × 300; repaint paints at once instead of scheduling, so
    // the first-paint layout is done when this returns.
    widget.resize(size);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    widget.repaint();
}

// Line and vertex markers share one colour and width, so a polyline built here draws no vertex
// dots (see vertexDotsOnlyWhenWiderThanTheLine).
PlotObject polyline(PlotObject::id_t id, const QList<QPointF>& points, QColor colour = Qt::blue, double width = 1.0)
{
    PlotObject object;
    object.kind = PlotObject::Polyline;
    object.id = id;
    object.pen = QPen(QBrush(colour), width);
    object.pointPen = QPen(QBrush(colour), width);
    object.points = points;
    return object;
}

// A null anchor, the default, is replaced when painting, as labelDragMovesTheLabel shows with the
// middle vertex; angle and distance 0 keep the label on its anchor.
PlotObject labelled(PlotObject object, const QString& name, QPointF anchor = {}, double angle = 0.0,
                    double distance = 0.0)
{
    object.name = name;
    object.showName = true;
    object.labelAnchor = anchor;
    object.labelAngle = angle;
    object.labelDistance = distance;
    return object;
}

bool isFiniteAxis(const PlotAxis& axis)
{
    // Every number must be finite, the scale positive and min strictly below max; the tests apply
    // this after extreme inputs.
    return std::isfinite(axis.min) && std::isfinite(axis.max) && std::isfinite(axis.scale) && axis.scale > 0
           && axis.min < axis.max && std::isfinite(axis.originValue) && std::isfinite(axis.signedScale);
}

void wheel(QWidget& widget, QPoint position, QPoint angleDelta, QPoint pixelDelta = {})
{
    // The global position is mapped from the widget one; an angleDelta of 120 is one notch, and a
    // non-null pixelDelta is sent along with it when given.
    QWheelEvent event(position, widget.mapToGlobal(position), pixelDelta, angleDelta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

} // namespace

class Plot2DTest : public QObject {
    Q_OBJECT
private slots:
    void tickStep_data()
    {
        // Rows give min, max, pixels per unit and the expected step and minor-tick count; pixels
        // per major step are scale × step, e.g. 3.0 × 10 = 30 px in the first row.
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("step");
        QTest::addColumn<int>("minorTicks");
        // A tenth of the span is rounded up to 1, 2 or 5 times a power of ten.
        QTest::newRow("span 100, 30 px per step") << 0.0 << 100.0 << 3.0 << 10.0 << 3;
        QTest::newRow("span 100, 25 px") << -50.0 << 50.0 << 2.5 << 10.0 << 3;
        // 24 px per step drops to one minor tick, and below 15 px (1.49 × 10 = 14.9) there is
        // none.
        QTest::newRow("span 100, 24 px") << 0.0 << 100.0 << 2.4 << 10.0 << 1;
        QTest::newRow("span 100, 15 px") << 0.0 << 100.0 << 1.5 << 10.0 << 1;
        QTest::newRow("span 100, 14 px") << 0.0 << 100.0 << 1.49 << 10.0 << 0;
        // A tenth of 45 is 4.5, rounded up to 5; 7 × 5 = 35 px takes four minor ticks, 34.5 px one
        // and 14.5 px none, so the count depends on the step's 1, 2 or 5 as well as the pixels.
        QTest::newRow("span 45 takes five, 35 px") << 0.0 << 45.0 << 7.0 << 5.0 << 4;
        QTest::newRow("span 45, 34 px") << 0.0 << 45.0 << 6.9 << 5.0 << 1;
        QTest::newRow("span 45, 14 px") << 0.0 << 45.0 << 2.9 << 5.0 << 0;
        QTest::newRow("span 70 rounds to ten, five") << 0.0 << 70.0 << 3.5 << 10.0 << 4;
        // A tenth of 15 is 1.5, rounded up to 2, and 12.5 × 2 = 25 px takes three minor ticks.
        QTest::newRow("span 15 rounds to two") << 0.0 << 15.0 << 12.5 << 2.0 << 3;
        QTest::newRow("reversed span") << 45.0 << 0.0 << 7.0 << 5.0 << 4;
        // A tenth of 0.0031 is 0.00031, rounded up to 0.0005, at 100000 × 0.0005 = 50 px; the zero
        // and infinite spans still give a positive step.
        QTest::newRow("small span") << 0.0 << 0.0031 << 100000.0 << 0.0005 << 4;
        QTest::newRow("no span") << 3.0 << 3.0 << 10.0 << 2.0 << 1;
        QTest::newRow("endless span") << -qInf() << qInf() << 1.0 << 1.0 << 0;
    }
    void tickStep()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, scale);
        QFETCH(double, step);
        QFETCH(int, minorTicks);
        const TickSpacing spacing = niceTickStep(min, max, scale);
        // The tolerance is relative, 1e-12 of the step, as decimal steps are not exact in binary;
        // on failure the step is printed with 17 digits.
        QVERIFY2(std::abs(spacing.step - step) <= 1e-12 * step, qPrintable(QString::number(spacing.step, 'g', 17)));
        QCOMPARE(spacing.minorTicks, minorTicks);
    }

    void lineAtY_data()
    {
        // x on the line through a and b, not limited to the segment: from (0, 0) to (2, 4), y 1 is
        // a quarter of the way up, so x is 0.5; a vertical line gives its own x.
        QTest::addColumn<QPointF>("a");
        QTest::addColumn<QPointF>("b");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("x");
        QTest::newRow("rising") << QPointF(0, 0) << QPointF(2, 4) << 1.0 << 0.5;
        QTest::newRow("falling") << QPointF(1, 1) << QPointF(3, -3) << 0.0 << 1.5;
        QTest::newRow("vertical") << QPointF(5, 0) << QPointF(5, 10) << 3.0 << 5.0;
        QTest::newRow("beyond the ends") << QPointF(0, 0) << QPointF(1, 1) << -2.0 << -2.0;
    }
    void lineAtY()
    {
        QFETCH(QPointF, a);
        QFETCH(QPointF, b);
        QFETCH(double, y);
        QFETCH(double, x);
        QCOMPARE(lineXAtY(a, b, y), x);
    }

    void lineAtX_data()
    {
        // Integer points give an integer y rounded half away from zero: (0, 0) to (3, 1) at x 2 is
        // 0.667, so 1, and (0, 0) to (2, 1) at x 1 is 0.5, so 1 (and -0.5 gives -1).
        QTest::addColumn<QPoint>("a");
        QTest::addColumn<QPoint>("b");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::newRow("0.667 rounds up") << QPoint(0, 0) << QPoint(3, 1) << 2 << 1;
        QTest::newRow("-0.667 rounds down") << QPoint(0, 0) << QPoint(3, -1) << 2 << -1;
        QTest::newRow("half away from zero") << QPoint(0, 0) << QPoint(2, 1) << 1 << 1;
        QTest::newRow("negative half away from zero") << QPoint(0, 0) << QPoint(2, -1) << 1 << -1;
        QTest::newRow("offset start") << QPoint(10, 20) << QPoint(20, 40) << 15 << 30;
        // 50000 × 60000 = 3 × 10^9 exceeds the int range, yet the result is 30000.
        QTest::newRow("product beyond 32 bits") << QPoint(0, 0) << QPoint(100000, 50000) << 60000 << 30000;
    }
    void lineAtX()
    {
        QFETCH(QPoint, a);
        QFETCH(QPoint, b);
        QFETCH(int, x);
        QFETCH(int, y);
        QCOMPARE(lineYAtX(a, b, x), y);
    }

    void labelAnchor_data()
    {
        QTest::addColumn<uint>("kind");
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<QPointF>("hint");
        QTest::addColumn<QPointF>("anchor");
        const QList<QPointF> path {{0, 0}, {10, 0}, {10, 10}, {20, 10}};
        // A Point object's first point is its centre and is taken whatever the hint; a Line gets
        // its midpoint.
        QTest::newRow("circle: centre") << uint(PlotObject::Point) << QList<QPointF> {{3, 4}, {5, 5}} << QPointF(9, 9)
                                        << QPointF(3, 4);
        QTest::newRow("line: middle") << uint(PlotObject::Line) << QList<QPointF> {{0, 2}, {4, 6}} << QPointF()
                                      << QPointF(2, 4);
        // Without a hint a polyline takes the vertex at index size / 2, (10, 10) of four; with one
        // it takes the vertex nearest the hint.
        QTest::newRow("polyline: middle vertex") << uint(PlotObject::Polyline) << path << QPointF() << QPointF(10, 10);
        QTest::newRow("polyline: single vertex") << uint(PlotObject::Polyline) << QList<QPointF> {{7, 8}} << QPointF()
                                                 << QPointF(7, 8);
        QTest::newRow("polyline: nearest to hint") << uint(PlotObject::Polyline) << path << QPointF(11, 1)
                                                   << QPointF(10, 0);
        // (5, 5) is 10 from (0, 0), (10, 0) and (10, 10) alike: the first wins.
        QTest::newRow("polyline: first of equals") << uint(PlotObject::Polyline) << path << QPointF(5, 5)
                                                   << QPointF(0, 0);
        // Kind 7 is none of the known kinds and gets a null point.
        QTest::newRow("unknown kind") << 7u << path << QPointF() << QPointF();
    }
    void labelAnchor()
    {
        QFETCH(uint, kind);
        QFETCH(QList<QPointF>, points);
        QFETCH(QPointF, hint);
        QFETCH(QPointF, anchor);
        PlotObject object;
        object.kind = kind;
        object.points = points;
        QCOMPARE(object.labelAnchorFor(hint), anchor);
    }

    void nearestPointBelowLimit()
    {
        const PlotObject object = polyline({0, 1}, {{0, 0}, {4, 0}, {4, 3}});
        // (4, 2) is 1 from (4, 3) and 2 from (4, 0), so (4, 3) wins well inside the limit of 5.
        PlotObject::Nearest found = object.nearestPoint({4, 2}, 5.0);
        QCOMPARE(found.point, QPointF(4, 3));
        QCOMPARE(found.distance, 1.0);
        found = object.nearestPoint({2, 0}, 2.0); // 2 from two vertices: strictly below the limit is needed
        QCOMPARE(found.point, QPointF(0, 0));
        QCOMPARE(found.distance, 2.0);
        found = object.nearestPoint({2, 0}, 2.5);
        QCOMPARE(found.point, QPointF(0, 0)); // the first of equal ones
        QCOMPARE(found.distance, 2.0);
    }

    void axisDirections_data()
    {
        QTest::addColumn<uint>("position");
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<bool>("maxAtStart"); // the largest value at the band's left or top
        QTest::newRow("bottom") << uint(Qt::AlignBottom) << false << false;
        QTest::newRow("bottom inverted") << uint(Qt::AlignBottom) << true << true;
        QTest::newRow("left grows upwards") << uint(Qt::AlignLeft) << false << true;
        QTest::newRow("right inverted grows downwards") << uint(Qt::AlignRight) << true << false;
    }
    void axisDirections()
    {
        QFETCH(uint, position);
        QFETCH(bool, inverted);
        QFETCH(bool, maxAtStart);
        PlotAxis axis(position);
        axis.inverted = inverted;
        // The band is 200 px long either way: width for a horizontal axis, height for a vertical
        // one.
        axis.setRect(axis.isHorizontal() ? QRectF(60, 300, 200, 40) : QRectF(0, 10, 60, 200));
        // 200 px at 2 px per unit span 100 units, so centre 5 gives -45 to 55.
        axis.setCenterAndScale(5.0, 2.0);
        QCOMPARE(axis.min, -45.0);
        QCOMPARE(axis.max, 55.0);
        const double start = axis.isHorizontal() ? 60.0 : 10.0;
        // Horizontal axes grow rightwards and vertical ones upwards unless inverted; maxAtStart
        // says which end of the band holds the max.
        QCOMPARE(axis.toPixel(maxAtStart ? axis.max : axis.min), start);
        QCOMPARE(axis.toPixel(maxAtStart ? axis.min : axis.max), start + 200.0);
        QCOMPARE(axis.toValue(axis.toPixel(12.5)), 12.5);
    }

    void axisRefusesBrokenScales()
    {
        PlotAxis axis(Qt::AlignBottom);
        axis.setRect(QRectF(0, 0, 100, 40));
        axis.setCenterAndScale(0.0, 4.0);
        // Zero, negative and NaN scales are ignored, leaving 4; an infinite one is clamped to
        // MaxScale and 1e-30 to MinScale.
        for (const double broken : {0.0, -3.0, qQNaN()}) {
            axis.setScale(broken);
            QCOMPARE(axis.scale, 4.0);
        }
        axis.setScale(qInf());
        QCOMPARE(axis.scale, PlotAxis::MaxScale);
        axis.setCenterAndScale(qQNaN(), 1e-30);
        QCOMPARE(axis.scale, PlotAxis::MinScale);
        QVERIFY(isFiniteAxis(axis));
        QCOMPARE((axis.min + axis.max) / 2, 0.0); // a NaN centre is not taken
    }

    void fitWithoutPolylines()
    {
        // With no polyline the fit falls back to a box of ±1.25 about the origin, whatever the
        // circle's points; both axes share one scale.
        Plot2DWidget plot(nullptr, Qt::AlignBottom, Qt::AlignLeft);
        PlotObject circle;
        circle.kind = PlotObject::Point; // circles and lines do not count for the fit
        circle.points = {{500, 500}, {10, 10}};
        plot.addObject(circle);
        showPainted(plot);
        const QRectF shown = plot.visibleRect();
        QVERIFY(shown.contains(QRectF(QPointF(-1.25, -1.25), QPointF(1.25, 1.25))));
        // The plot area is wider than tall: the height shows exactly the box.
        QCOMPARE(shown.top(), -1.25);
        QCOMPARE(shown.bottom(), 1.25);
        QCOMPARE(plot.xAxis().scale, plot.yAxis().scale);
    }

    void fitOfCoincidentPointsStaysFinite()
    {
        Plot2DWidget plot(nullptr, Qt::AlignBottom, Qt::AlignLeft);
        plot.addObject(polyline({0, 1}, {{100, 200}, {100, 200}, {100, 200}}));
        showPainted(plot);
        QVERIFY(isFiniteAxis(plot.xAxis()) && isFiniteAxis(plot.yAxis()));
        const QRectF shown = plot.visibleRect();
        QCOMPARE(shown.center(), QPointF(100, 200));
        QCOMPARE(shown.height(), 2.5); // like the empty extent, about the point

        // One zero side alone takes its scale from the other side.
        plot.clearObjects();
        // The x extent is zero and the y extent 1000: the fit shows 1.25 times the extent, 1250
        // tall about the centre (0, 500), and x takes its scale from y.
        plot.addObject(polyline({0, 1}, {{0, 0}, {0, 1000}}));
        plot.zoomToFit();
        QCOMPARE(plot.visibleRect().height(), 1250.0);
        QCOMPARE(plot.visibleRect().center(), QPointF(0, 500));
    }

    void visibleRectTakesTheSmallerScale()
    {
        Plot2DWidget plot(nullptr, Qt::AlignBottom, Qt::AlignLeft);
        showPainted(plot, {460, 340}); // bands of 400 × 300
        plot.setVisibleRect(QRectF(QPointF(0, 0), QPointF(100, 50))); // 4 px/unit across, 6 up: 4 wins
        QCOMPARE(plot.xAxis().scale, 4.0);
        QCOMPARE(plot.yAxis().scale, 4.0);
        // At 4 px per unit the 300 px height shows 75 units, centred on the asked 25, so 25 ± 37.5
        // still holds the whole range.
        const QRectF shown = plot.visibleRect();
        QCOMPARE(shown.left(), 0.0);
        QCOMPARE(shown.right(), 100.0);
        QCOMPARE(shown.top(), 25.0 - 37.5);
        QCOMPARE(shown.bottom(), 25.0 + 37.5);
        // The vertical axis shows the horizontal one's tick spacing.
        QCOMPARE(plot.yAxis().tickStep, plot.xAxis().tickStep);
        QCOMPARE(plot.yAxis().minorTicks, plot.xAxis().minorTicks);
    }

    void brokenRangesAreIgnored_data()
    {
        QTest::addColumn<QRectF>("range");
        // Ranges with no area, a NaN, an infinity or a negative side are refused.
        QTest::newRow("single point") << QRectF(5, 5, 0, 0);
        QTest::newRow("NaN") << QRectF(qQNaN(), 0, 10, 10);
        QTest::newRow("infinite") << QRectF(0, 0, qInf(), 10);
        QTest::newRow("negative width") << QRectF(0, 0, -10, 10);
        QTest::newRow("negative height") << QRectF(0, 0, 10, -10);
    }
    void brokenRangesAreIgnored()
    {
        QFETCH(QRectF, range);
        Plot2DWidget plot(nullptr, Qt::AlignBottom, Qt::AlignLeft);
        plot.addObject(polyline({0, 1}, {{0, 0}, {80, 60}}));
        plot.setVisibleRect(range); // before the first paint: waits, then the widget fits instead
        showPainted(plot);
        // The fit centres on the polyline's extent from (0, 0) to (80, 60), at (40, 30).
        QCOMPARE(plot.visibleRect().center(), QPointF(40, 30));
        const QRectF fitted = plot.visibleRect();
        plot.setVisibleRect(range); // afterwards: nothing changes
        QCOMPARE(plot.visibleRect(), fitted);
        QVERIFY(isFiniteAxis(plot.xAxis()) && isFiniteAxis(plot.yAxis()));
    }

    void rangeBeforeFirstPaintIsShownThen()
    {
        Plot2DWidget plot(nullptr, Qt::AlignBottom, Qt::AlignLeft);
        const QRectF range(QPointF(-10, 0), QPointF(30, 30));
        plot.setVisibleRect(range);
        QCOMPARE(plot.visibleRect(), range); // waiting, reported as it will be shown
        showPainted(plot);
        QCOMPARE(plot.visibleRect().center(), range.center());
        // In 400 × 300 bands the 40 × 30 range gives 10 px per unit on both sides, so the height
        // shows exactly 30.
        QCOMPARE(plot.visibleRect().height(), 30.0);
    }

    void wheelZoomsAboutTheCentre_data()
    {
        // Rows give the deltas and the scale factor one event must give: 1 ± 0.105 for a notch of
        // 120, and 1.05 for a pixel delta of 60, which replaces the angle when both are set.
        QTest::addColumn<QPoint>("angleDelta");
        QTest::addColumn<QPoint>("pixelDelta");
        QTest::addColumn<double>("factor");
        QTest::newRow("one notch in") << QPoint(0, 120) << QPoint() << 1.105;
        QTest::newRow("one notch out") << QPoint(0, -120) << QPoint() << 0.895;
        QTest::newRow("pixel delta wins") << QPoint(0, 120) << QPoint(0, 60) << 1.05;
    }
    void wheelZoomsAboutTheCentre()
    {
        QFETCH(QPoint, angleDelta);
        QFETCH(QPoint, pixelDelta);
        QFETCH(double, factor);
        Plot2DWidget plot(nullptr, Qt::AlignBottom, Qt::AlignLeft);
        showPainted(plot);
        plot.setVisibleRect(QRectF(QPointF(100, 100), QPointF(200, 200)));
        const double scale = plot.scale();
        const QPointF centre = plot.visibleRect().center();
        wheel(plot, QPoint(70, 10), angleDelta, pixelDelta); // far from the centre
        QVERIFY(std::abs(plot.scale() - scale * factor) < 1e-9 * scale);
        // The y axis follows the x scale, and the view zooms about its centre, not about the
        // wheel's position.
        QCOMPARE(plot.yAxis().scale, plot.scale());
        QCOMPARE(plot.visibleRect().center(), centre);
    }

    void endlessZoomStaysFinite()
    {
        Plot2DWidget plot(nullptr, Qt::AlignBottom, Qt::AlignLeft);
        plot.addObject(polyline({0, 1}, {{0, 0}, {1000, 3000}}));
        showPainted(plot);
        // 1000 steps of 1.2 and then 2000 of 0.8 run the scale far past both of its limits; grab
        // paints, so the axes are laid out before they are checked.
        for (int i = 0; i < 1000; ++i)
            plot.setScale(plot.scale() * 1.2);
        plot.grab();
        QVERIFY(isFiniteAxis(plot.xAxis()) && isFiniteAxis(plot.yAxis()));
        for (int i = 0; i < 2000; ++i)
            plot.setScale(plot.scale() * 0.8);
        plot.grab();
        QVERIFY(isFiniteAxis(plot.xAxis()) && isFiniteAxis(plot.yAxis()));
        // A delta that would turn the scale negative does not flip the plot.
        const double scale = plot.scale();
        // 20 notches at 0.105 each would give a factor of 1 - 2.1, and a pixel delta of 3000 at
        // 0.05 per 60 one of 1 - 2.5; both are refused.
        wheel(plot, QPoint(100, 100), QPoint(0, -2400));
        wheel(plot, QPoint(100, 100), QPoint(), QPoint(0, -3000));
        QCOMPARE(plot.scale(), scale);
        QVERIFY(isFiniteAxis(plot.xAxis()) && isFiniteAxis(plot.yAxis()));
    }

    void tinyWidgetPaints()
    {
        Plot2DWidget plot(nullptr, Qt::AlignBottom, Qt::AlignLeft);
        plot.addObject(labelled(polyline({0, 1}, {{0, 0}, {10, 10}}), QStringLiteral("A")));
        // At 460 × 340 the axes take 60 px across and 40 up; each size here is at or below that in
        // one direction, or 1 px above it, and fitting and painting must still give an image.
        for (const QSize size : {QSize(60, 40), QSize(10, 300), QSize(300, 10), QSize(61, 900)}) {
            plot.resize(size);
            plot.zoomToFit();
            QVERIFY(!plot.grab().isNull());
        }
    }

    void dragPansAndKeepsTheScale()
    {
        Plot2DWidget plot(nullptr, Qt::AlignBottom, Qt::AlignLeft);
        showPainted(plot);
        plot.setVisibleRect(QRectF(QPointF(100, 100), QPointF(200, 200)));
        const double scale = plot.scale();
        const QRectF before = plot.visibleRect();
        // With no objects to pick, a plain left drag pans.
        QTest::mousePress(&plot, Qt::LeftButton, {}, QPoint(200, 100));
        QTest::mouseMove(&plot, QPoint(240, 70));
        QTest::mouseRelease(&plot, Qt::LeftButton, {}, QPoint(240, 70));
        QCOMPARE(plot.scale(), scale);
        // Right by 40 px shows smaller x; up by 30 px shows smaller y (y grows upwards).
        QVERIFY(std::abs(plot.visibleRect().left() - (before.left() - 40 / scale)) < 1e-9);
        QVERIFY(std::abs(plot.visibleRect().top() - (before.top() - 30 / scale)) < 1e-9);
    }

    void ctrlDragZoomsToTheRectangle()
    {
        Plot2DWidget plot(nullptr, Qt::AlignBottom, Qt::AlignLeft);
        showPainted(plot);
        plot.setVisibleRect(QRectF(QPointF(0, 0), QPointF(400, 300)));
        const QPointF from = plot.toValue(QPointF(100, 50));
        const QPointF to = plot.toValue(QPointF(180, 110));
        // Control with a drag selects a rectangle by two corners; the zoom shows it whole and
        // centred on it, within 1e-9.
        QTest::mousePress(&plot, Qt::LeftButton, Qt::ControlModifier, QPoint(100, 50));
        QTest::mouseMove(&plot, QPoint(180, 110));
        QTest::mouseRelease(&plot, Qt::LeftButton, Qt::ControlModifier, QPoint(180, 110));
        const QRectF wanted = QRectF(from, to).normalized();
        QVERIFY(plot.visibleRect().adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(wanted));
        QCOMPARE(plot.visibleRect().center(), wanted.center());

        // Released without moving: a single point, ignored.
        const QRectF zoomed = plot.visibleRect();
        QTest::mouseClick(&plot, Qt::LeftButton, Qt::ControlModifier, QPoint(200, 200));
        QCOMPARE(plot.visibleRect(), zoomed);
        QVERIFY(isFiniteAxis(plot.xAxis()) && isFiniteAxis(plot.yAxis()));
    }

    void pressPicksVertexWithinTenPixels_data()
    {
        // The pick distance is |dx| + |dy| in pixels and must stay below 10: (5, 4) is 9 and
        // picks, (6, -4) is 10 and does not.
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<bool>("picked");
        QTest::newRow("on the vertex") << QPoint(0, 0) << true;
        QTest::newRow("9 px by |dx| + |dy|") << QPoint(5, 4) << true;
        QTest::newRow("10 px") << QPoint(6, -4) << false;
        QTest::newRow("far") << QPoint(40, 0) << false;
    }
    void pressPicksVertexWithinTenPixels()
    {
        QFETCH(QPoint, offset);
        QFETCH(bool, picked);
        Plot2DWidget plot(nullptr, Qt::AlignBottom, Qt::AlignLeft);
        plot.addObject(polyline({0, 7}, {{100, 100}, {200, 150}, {300, 100}}));
        // A second polyline, far from the vertex tried, shows that the pick goes to the nearest
        // object.
        plot.addObject(polyline({0, 8}, {{100, 300}, {300, 300}}));
        showPainted(plot);
        plot.setScale(1.0); // value distances in pixels
        QSignalSpy clicked(&plot, &Plot2DWidget::curveClicked);
        const QPoint vertex = plot.toPixel(QPointF(200, 150)).toPoint();
        QTest::mouseClick(&plot, Qt::LeftButton, {}, vertex + offset);
        QCOMPARE(clicked.count(), picked ? 1 : 0);
        if (!picked) {
            QCOMPARE(plot.selection(), Plot2DWidget::NoSelection);
            return;
        }
        // The signal carries the object's id and the picked vertex in value units.
        QCOMPARE(clicked[0][0].value<PlotObject::id_t>(), PlotObject::id_t(0, 7));
        QCOMPARE(clicked[0][1].toPointF(), QPointF(200, 150));
        QCOMPARE(plot.selection(), Plot2DWidget::PointSelected);
        QCOMPARE(plot.selectedPoint(), QPointF(200, 150));
    }

    void labelsWinOverEverything()
    {
        Plot2DWidget plot(nullptr, Qt::AlignBottom, Qt::AlignLeft);
        const QList<QPointF> path {{10, 10}, {20, 10}, {30, 10}};
        // Two labels on one vertex, over a vertex and the measuring line's origin.
        plot.addObject(labelled(polyline({0, 1}, {{0, 0}, {20, 10}}), QStringLiteral("first"), QPointF(20, 10)));
        plot.addObject(labelled(polyline({0, 2}, path), QStringLiteral("second"), QPointF(20, 10)));
        showPainted(plot);
        QSignalSpy clicked(&plot, &Plot2DWidget::curveClicked);
        // labelRect is set by painting, in widget pixels; both labels anchor at (20, 10) and
        // overlap, and the press on the first's corner selects object (0, 1), added first.
        const QRect first = plot.objects()[0].labelRect;
        QVERIFY(first.isValid());
        QVERIFY(first.intersects(plot.objects()[1].labelRect));
        // A press takes the label, for a drag: the vertex under it is not picked.
        QTest::mousePress(&plot, Qt::LeftButton, {}, first.topLeft() + QPoint(1, 1));
        QCOMPARE(plot.selection(), Plot2DWidget::LabelSelected);
        QCOMPARE(plot.selectedId(), PlotObject::id_t(0, 1));
        QCOMPARE(clicked.count(), 0);
        // Let go where it was pressed, it was a click: the vertex the label lies on is picked.
        QTest::mouseRelease(&plot, Qt::LeftButton, {}, first.topLeft() + QPoint(1, 1));
        QCOMPARE(plot.selection(), Plot2DWidget::PointSelected);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked[0][1].toPointF(), QPointF(20, 10));
        // Clicked away from every vertex, the label stays selected.
        QTest::mouseClick(&plot, Qt::LeftButton, {}, QPoint(first.right() - 1, first.center().y()));
        QCOMPARE(plot.selection(), Plot2DWidget::LabelSelected);
        QCOMPARE(clicked.count(), 1);
    }

    // The measuring line rests as the null line at the origin until the operator draws
    // one: a press there picks the vertex drawn there. Shift measures from a vertex; an
    // end of the drawn line is dragged where it lies, and a click on it picks the vertex
    // under it.
    void aClickPicksTheVertexUnderTheMeasuringLine()
    {
        Plot2DWidget plot(nullptr, Qt::AlignBottom, Qt::AlignLeft);
        plot.addObject(polyline({0, 1}, {{0, 0}, {50, 50}}));
        showPainted(plot);
        plot.setVisibleRect(QRectF(QPointF(-20, -20), QPointF(80, 80)));
        QSignalSpy clicked(&plot, &Plot2DWidget::curveClicked);
        // Pixel positions of the vertex at the origin, a target with no vertex and a spot beside
        // the line, taken after the view is set so that they match it.
        const QPoint origin = plot.toPixel(QPointF(0, 0)).toPoint();
        const QPoint target = plot.toPixel(QPointF(30, -10)).toPoint();
        const QPoint aside = plot.toPixel(QPointF(10, 40)).toPoint();
        const auto drag = [&](QPoint from, QPoint to, Qt::KeyboardModifiers modifiers) {
            QTest::mousePress(&plot, Qt::LeftButton, modifiers, from);
            QTest::mouseMove(&plot, to);
            QTest::mouseRelease(&plot, Qt::LeftButton, modifiers, to);
        };
        const auto near = [&](QPointF value, QPointF expected) {
            // Within 2 px, turned into value units by the scale, to allow for positions rounded to
            // whole pixels.
            return QLineF(value, expected).length() < 2 / plot.scale();
        };

        // Nothing measured yet: the press picks the vertex, and a drag measures nothing.
        drag(origin, target, {});
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked[0][1].toPointF(), QPointF(0, 0));
        QCOMPARE(plot.selection(), Plot2DWidget::PointSelected);
        // A null line means nothing is measured.
        QCOMPARE(plot.measureLine(), QLineF());

        // Shift measures from the vertex.
        drag(origin, target, Qt::ShiftModifier);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(plot.measureLine().p1(), QPointF(0, 0));
        QVERIFY(near(plot.measureLine().p2(), QPointF(30, -10)));
        QCOMPARE(plot.selection(), Plot2DWidget::SecondEndHeld); // the release keeps it

        // The drawn line's first end, on the vertex, is dragged away; the vertex is not picked.
        QTest::mousePress(&plot, Qt::LeftButton, {}, origin);
        QCOMPARE(plot.selection(), Plot2DWidget::FirstEndHeld);
        QTest::mouseMove(&plot, aside);
        QTest::mouseRelease(&plot, Qt::LeftButton, {}, aside);
        QCOMPARE(clicked.count(), 1);
        QVERIFY(near(plot.measureLine().p1(), QPointF(10, 40)));

        // Dragged back onto the vertex, a click there picks the vertex and leaves the line.
        drag(aside, origin, {});
        const QLineF measured = plot.measureLine();
        QVERIFY(near(measured.p1(), QPointF(0, 0)));
        QTest::mouseClick(&plot, Qt::LeftButton, {}, origin);
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(plot.selection(), Plot2DWidget::PointSelected);
        QCOMPARE(plot.measureLine(), measured);

        // A click on an end with no vertex under it holds the end.
        QTest::mouseClick(&plot, Qt::LeftButton, {}, target);
        QCOMPARE(plot.selection(), Plot2DWidget::SecondEndHeld);
        QCOMPARE(clicked.count(), 2);
        // Away from both ends the vertex is picked.
        QTest::mouseClick(&plot, Qt::LeftButton, {}, plot.toPixel(QPointF(50, 50)).toPoint());
        QCOMPARE(clicked.count(), 3);

        // A line too short to be drawn has no ends to take: the press at the vertex picks it.
        drag(origin, origin + QPoint(3, 0), Qt::ShiftModifier);
        QTest::mouseClick(&plot, Qt::LeftButton, {}, origin);
        QCOMPARE(clicked.count(), 4);
        QCOMPARE(plot.selection(), Plot2DWidget::PointSelected);
    }

    void shiftDragMeasuresAndShowsTheLength()
    {
        Plot2DWidget plot(nullptr, Qt::AlignBottom, Qt::AlignLeft);
        showPainted(plot);
        plot.setVisibleRect(QRectF(QPointF(0, 0), QPointF(400, 300)));
        const QImage before = plot.grab().toImage();
        // Shift with a drag from (120, 150) to (320, 150) measures 200 px, i.e. 200 / scale in
        // values, within 2 px.
        QTest::mousePress(&plot, Qt::LeftButton, Qt::ShiftModifier, QPoint(120, 150));
        QTest::mouseMove(&plot, QPoint(320, 150));
        QTest::mouseRelease(&plot, Qt::LeftButton, Qt::ShiftModifier, QPoint(320, 150));
        const QLineF line = plot.measureLine();
        QVERIFY(std::abs(line.length() - 200 / plot.scale()) < 2 / plot.scale());
        QCOMPARE(plot.selection(), Plot2DWidget::SecondEndHeld);
        const QImage after = plot.grab().toImage();
        // The line and its length text darken the row above it.
        int changed = 0;
        // The window spans 180 columns and the 22 rows up to the line's row, so more than 180
        // changed pixels means more than one per column: the line plus its text.
        for (int x = 130; x < 310; ++x)
            for (int y = 130; y < 152; ++y)
                changed += before.pixelColor(x, y) != after.pixelColor(x, y);
        QVERIFY2(changed > 180, qPrintable(QString::number(changed)));
    }

    void labelDragMovesTheLabel()
    {
        Plot2DWidget plot(nullptr, Qt::AlignBottom, Qt::AlignLeft);
        plot.addObject(labelled(polyline({0, 3}, {{10, 10}, {50, 10}, {90, 10}}), QStringLiteral("track")));
        showPainted(plot);
        plot.setVisibleRect(QRectF(QPointF(0, -40), QPointF(100, 60)));
        plot.repaint();
        QCOMPARE(plot.objects()[0].labelAnchor, QPointF(50, 10)); // automatic: the middle vertex
        const QRect label = plot.objects()[0].labelRect;
        const QPoint grab = label.topLeft() + QPoint(3, 2);
        // Drop the label's corner 40 px right and 30 px up of the last vertex.
        const QPoint corner = plot.toPixel(QPointF(90, 10)).toPoint() + QPoint(40, -30);
        QTest::mousePress(&plot, Qt::LeftButton, {}, grab);
        QTest::mouseMove(&plot, corner + QPoint(3, 2));
        QTest::mouseRelease(&plot, Qt::LeftButton, {}, corner + QPoint(3, 2));
        const PlotObject& moved = plot.objects()[0];
        // The label is re-anchored at (90, 10), the vertex nearest the drop, and keeps its offset
        // in pixels: 40 right and 30 up is √(40² + 30²) = 50 px at atan2(-30, 40), negative since
        // screen y grows downwards.
        QCOMPARE(moved.labelAnchor, QPointF(90, 10));
        QVERIFY(std::abs(moved.labelDistance - 50.0) < 1.5);
        QVERIFY(std::abs(moved.labelAngle - std::atan2(-30.0, 40.0)) < 0.03);
        plot.repaint();
        // Repainted, the label's corner lands within 2 px of the drop corner, so the stored angle
        // and distance reproduce the drag.
        QVERIFY((plot.objects()[0].labelRect.topLeft() - corner).manhattanLength() <= 2);
    }

    void viewChangesAreToldOncePerGesture_data()
    {
        // The gesture number picks a case in the switch below; told is how often viewChanged must
        // fire.
        QTest::addColumn<int>("gesture");
        QTest::addColumn<int>("told");
        QTest::newRow("drag pans") << 0 << 1;
        QTest::newRow("wheel step") << 1 << 1;
        QTest::newRow("ctrl-drag zooms") << 2 << 1;
        QTest::newRow("label moved") << 3 << 1;
        // A click that moves nothing and a measuring drag leave the view as it was, so neither is
        // told.
        QTest::newRow("click without a drag") << 4 << 0;
        QTest::newRow("shift-drag measures") << 5 << 0;
    }
    // What the operator chose to see is kept by the window: told once at the end of each gesture.
    void viewChangesAreToldOncePerGesture()
    {
        QFETCH(int, gesture);
        QFETCH(int, told);
        Plot2DWidget plot(nullptr, Qt::AlignBottom, Qt::AlignLeft);
        plot.addObject(labelled(polyline({0, 3}, {{10, 10}, {50, 10}, {90, 10}}), QStringLiteral("track")));
        showPainted(plot);
        plot.setVisibleRect(QRectF(QPointF(0, -40), QPointF(100, 60)));
        plot.repaint();
        QSignalSpy changed(&plot, &Plot2DWidget::viewChanged);
        const QPoint label = plot.objects()[0].labelRect.topLeft() + QPoint(3, 2);
        const QPoint empty = plot.toPixel(QPointF(30, -25)).toPoint(); // no vertex, label or line end near
        // Two moves per drag, so a signal sent on every move would count more than once.
        const auto drag = [&](QPoint from, QPoint to, Qt::KeyboardModifiers modifiers) {
            QTest::mousePress(&plot, Qt::LeftButton, modifiers, from);
            QTest::mouseMove(&plot, from + (to - from) / 2);
            QTest::mouseMove(&plot, to);
            QTest::mouseRelease(&plot, Qt::LeftButton, modifiers, to);
        };
        switch (gesture) {
        case 0:
            drag(empty, empty + QPoint(40, -30), {});
            break;
        case 1:
            wheel(plot, empty, QPoint(0, 120));
            break;
        case 2:
            drag(empty, empty + QPoint(80, 40), Qt::ControlModifier);
            break;
        case 3:
            drag(label, label + QPoint(40, -30), {});
            break;
        case 4:
            QTest::mouseClick(&plot, Qt::LeftButton, {}, empty);
            break;
        case 5:
            drag(empty, empty + QPoint(80, 0), Qt::ShiftModifier);
            break;
        }
        QCOMPARE(changed.count(), told);
    }

    void vertexDotsOnlyWhenWiderThanTheLine_data()
    {
        QTest::addColumn<double>("marker");
        QTest::addColumn<bool>("dots");
        QTest::newRow("as wide") << 2.0 << false;
        QTest::newRow("wider") << 9.0 << true;
    }
    void vertexDotsOnlyWhenWiderThanTheLine()
    {
        QFETCH(double, marker);
        QFETCH(bool, dots);
        const QColor colour(0x12, 0x9a, 0x56);
        Plot2DWidget plot(nullptr, Qt::AlignBottom, Qt::AlignLeft);
        PlotObject object = polyline({0, 1}, {{0, 0}, {100, 0}, {100, 100}}, colour, 2.0);
        object.pointPen = QPen(QBrush(colour), marker);
        plot.addObject(object);
        showPainted(plot);
        const QImage image = plot.grab().toImage();
        // Beside the line, next to the middle vertex, only a dot paints.
        const QPoint vertex = plot.toPixel(QPointF(100, 0)).toPoint();
        // (3, 3) px from the vertex lies right of the vertical segment and below the horizontal
        // one, clear of both 2 px lines; a 9 px dot reaches 4.5 px, past the 4.24 of (3, 3).
        QCOMPARE(image.pixelColor(vertex + QPoint(3, 3)) == colour, dots);
    }

    void shapesAreDrawn()
    {
        const QColor colour(0x9a, 0x12, 0x34);
        Plot2DWidget plot(nullptr, Qt::AlignBottom, Qt::AlignLeft);
        // A transparent polyline gives the fit an extent from (0, 0) to (100, 100) without
        // painting over the shapes.
        plot.addObject(polyline({0, 1}, {{0, 0}, {100, 100}}, Qt::transparent));
        PlotObject bar;
        bar.kind = PlotObject::Line;
        bar.pen = QPen(QBrush(colour), 2.0);
        bar.points = {{50, 30}, {50, 30}}; // no length: the end ticks still show
        plot.addObject(bar);
        PlotObject circle;
        circle.kind = PlotObject::Point;
        circle.pen = QPen(QBrush(colour), 2.0);
        // The second point's 10 is the radius in value units, as r below takes it.
        circle.points = {{30, 70}, {10, 10}};
        plot.addObject(circle);
        showPainted(plot);
        const QImage image = plot.grab().toImage();
        const QPoint tick = plot.toPixel(QPointF(50, 30)).toPoint();
        int tickPixels = 0;
        // A 5 × 7 window about the bar's point: at least 4 pixels of its colour show the ticks of
        // a bar with no length.
        for (int y = tick.y() - 3; y <= tick.y() + 3; ++y)
            for (int x = tick.x() - 2; x <= tick.x() + 2; ++x)
                tickPixels += image.pixelColor(x, y) == colour;
        QVERIFY2(tickPixels >= 4, qPrintable(QString::number(tickPixels)));
        // The circle: its pen at the radius, nothing between rim and centre cross.
        const QPointF centre = plot.toPixel(QPointF(30, 70));
        const double r = 10 * plot.scale();
        const auto around = [&](QPointF p) {
            int count = 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    count += image.pixelColor(p.toPoint() + QPoint(dx, dy)) == colour;
            return count;
        };
        QVERIFY(around(centre + QPointF(r, 0)) > 0);
        QVERIFY(around(centre + QPointF(0, -r)) > 0);
        QCOMPARE(around(centre + QPointF(r / 2, 0)), 0);
    }
};

VELMORA_TEST_MAIN(Plot2DTest)
#include "tst_plot2d.moc"
