// The pressure gauge: what a transducer current shows, how the bound pumps
// range follows, and dragging its markers with the mouse.
#include "session/PressureView.h"

#include "decoder/PressureRange.h"
#include "decoder/PressureTransducer.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestMain.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

using testsupport::ModalAnswerer;

namespace {

// 4 mA is 0 and 20 mA is 40 MPa; full range 40 MPa.
PressureTransducer transducer40MPa()
{
    PressureTransducer t;
    t.setDefault(QStringLiteral("test"));
    t.setUnit(PressureValue::MPa);
    t.setRange(40.0);
    return t;
}

// The defaults are the values the tests compare against: marker 0 (minimum) is 2, marker 1
// (maximum) is 30, and the threshold is 10, all in MPa.
void bind(PressureRange& range, double minimum = 2.0, double maximum = 30.0, double threshold = 10.0)
{
    range.setAll(minimum, maximum, threshold, PressureValue::MPa);
    range.setTransducer(transducer40MPa(), 2500.0, -10000.0);
}

// Shown and painted once, so that the markers have their places.
struct Gauge {
    Gauge()
    {
        bind(range);
        view.setPressureSettings(&range);
        view.resize(90, 400);
        view.show();
        paint();
    }
    // grab() renders off screen, which runs the paint code. Tests call it again after changing the
    // range so that marker places and markersEnabled() match the new settings.
    void paint() { view.grab(); }
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::NoButton)
    {
        // After a release no button is held anymore. Other events hold the button they carry,
        // which is NoButton for a plain hover.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        // sendEvent delivers synchronously, so the view's cursor, marker values and signals can be
        // checked right after the call.
        QMouseEvent event(type, at, view.mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    }
    // Hover, press, move and release, as the operator drags.
    void drag(QPointF from, QPointF to)
    {
        // A move without a button comes before the press, as when the operator hovers onto a
        // marker and then grabs it.
        mouse(QEvent::MouseMove, from);
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton);
    }

    PressureRange range;
    PressureView view;
};

} // namespace

class PressureViewTest : public QObject {
    Q_OBJECT
private slots:
    void currentShowsPressureNeverBelowZero_data();
    void currentShowsPressureNeverBelowZero();
    void pressureAboveTheGaugeOverfillsTheBar();
    void thresholdChangeKeepsTheFullRange();
    void hiddenOrAutoscaledRangeHasNoMarkersAndIgnoresTheMouse_data();
    void hiddenOrAutoscaledRangeHasNoMarkersAndIgnoresTheMouse();
    void markerHoverBox_data();
    void markerHoverBox();
    void draggedMarkerStaysOnTheBar_data();
    void draggedMarkerStaysOnTheBar();
    void minimumDraggedAboveMaximumIsStoredOrdered();
    void unitMenuConvertsTheRange();
    void zeroFullRangeDrawsTheBarAlone();
};

void PressureViewTest::currentShowsPressureNeverBelowZero_data()
{
    QTest::addColumn<double>("milliamps");
    QTest::addColumn<double>("pressure");
    QTest::newRow("zero pressure") << 4.0 << 0.0;
    // (12 - 4) / 16 * 40 = 20 MPa. 2 mA gives -5 MPa and 0 mA gives -10 MPa; both show 0.
    QTest::newRow("mid range") << 12.0 << 20.0;
    QTest::newRow("full range") << 20.0 << 40.0;
    QTest::newRow("below zero shows 0") << 2.0 << 0.0;
    QTest::newRow("broken loop shows 0") << 0.0 << 0.0;
}

void PressureViewTest::currentShowsPressureNeverBelowZero()
{
    QFETCH(double, milliamps);
    QFETCH(double, pressure);
    Gauge gauge;
    gauge.view.setValue(milliamps);
    QCOMPARE(gauge.view.value(), pressure);
}

void PressureViewTest::pressureAboveTheGaugeOverfillsTheBar()
{
    Gauge gauge;
    const QRectF bar = gauge.view.bar();
    // A point 6 px above the bar, horizontally centred. Its colour before any value is set is the
    // background the test compares with.
    const QPoint above(int(bar.center().x()), int(bar.top()) - 6);
    const QColor background = gauge.view.grab().toImage().pixelColor(above);
    // (24 - 4) / 16 * 40 = 50 MPa, above the 40 MPa full range. The value is still reported whole,
    // and the fill paints past the bar's top.
    gauge.view.setValue(24.0);
    QCOMPARE(gauge.view.value(), 50.0); // the digits show it whole
    const QImage overfilled = gauge.view.grab().toImage();
    QVERIFY(overfilled.pixelColor(above) != background);
    // 20 MPa fits inside the bar again, so the point above it returns to the background colour.
    gauge.view.setValue(12.0);
    QCOMPARE(gauge.view.grab().toImage().pixelColor(above), background);
}

void PressureViewTest::thresholdChangeKeepsTheFullRange()
{
    Gauge gauge;
    QCOMPARE(gauge.view.gaugeMaximum(), 40.0);
    QCOMPARE(gauge.view.gaugeMinimum(), 0.0);
    gauge.range.setThreshold(12.5);
    QCOMPARE(gauge.view.threshold(), 12.5);
    QCOMPARE(gauge.view.gaugeMaximum(), 40.0);
    QCOMPARE(gauge.view.gaugeMinimum(), 0.0);
    QCOMPARE(gauge.view.markerValue(0), 2.0);
    QCOMPARE(gauge.view.markerValue(1), 30.0);
}

void PressureViewTest::hiddenOrAutoscaledRangeHasNoMarkersAndIgnoresTheMouse_data()
{
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("autoscale");
    QTest::addColumn<bool>("markers");
    QTest::newRow("shown") << true << false << true;
    QTest::newRow("hidden") << false << false << false;
    QTest::newRow("autoscaled") << true << true << false;
}

void PressureViewTest::hiddenOrAutoscaledRangeHasNoMarkersAndIgnoresTheMouse()
{
    QFETCH(bool, visible);
    QFETCH(bool, autoscale);
    QFETCH(bool, markers);
    Gauge gauge;
    // The place is taken while the markers still exist. Moving 4 px left puts the grip inside the
    // hover box checked in markerHoverBox.
    const QPointF maximum = gauge.view.markerPlace(1) - QPointF(4, 0);
    gauge.range.setVisible(visible);
    gauge.range.setAutoscale(autoscale);
    // Repainting makes the view pick up the changed visibility and autoscale.
    gauge.paint();
    QCOMPARE(gauge.view.markersEnabled(), markers);
    QSignalSpy sent(&gauge.view, &PressureView::userChangeRange);
    gauge.drag(maximum, maximum - QPointF(0, 40));
    // A 40 px drag on an enabled marker emits one range change. With markers disabled it emits
    // nothing.
    QCOMPARE(sent.size(), markers ? 1 : 0);
}

void PressureViewTest::markerHoverBox_data()
{
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<bool>("hovered");
    // Relative to markerPlace, the box spans x from -9 to 0 and y from -4 to +4. The rows test
    // both sides of each edge.
    QTest::newRow("left edge") << QPointF(-9, 0) << true;
    QTest::newRow("right edge") << QPointF(0, 0) << true;
    QTest::newRow("4 px below") << QPointF(-4, 4) << true;
    QTest::newRow("4 px above") << QPointF(-4, -4) << true;
    QTest::newRow("left of the box") << QPointF(-10, 0) << false;
    QTest::newRow("on the bar") << QPointF(1, 0) << false;
    QTest::newRow("5 px below") << QPointF(-4, 5) << false;
}

void PressureViewTest::markerHoverBox()
{
    QFETCH(QPointF, offset);
    QFETCH(bool, hovered);
    Gauge gauge;
    gauge.mouse(QEvent::MouseMove, gauge.view.markerPlace(0) + offset);
    QCOMPARE(gauge.view.cursor().shape() == Qt::SizeVerCursor, hovered);
    // (1, 1) lies away from every marker, so the cursor returns to the arrow.
    gauge.mouse(QEvent::MouseMove, QPointF(1, 1));
    QCOMPARE(gauge.view.cursor().shape(), Qt::ArrowCursor);
}

void PressureViewTest::draggedMarkerStaysOnTheBar_data()
{
    QTest::addColumn<int>("marker");
    QTest::addColumn<double>("move");
    QTest::addColumn<double>("pixelsBelowTop"); // where the marker ends, from the bar's top
    // -1 stands for the bar's bottom, since that height is only known once the bar is laid out.
    QTest::newRow("maximum far above") << 1 << -1000.0 << 1.0;
    QTest::newRow("minimum far below") << 0 << 1000.0 << -1.0; // the bar's bottom
}

void PressureViewTest::draggedMarkerStaysOnTheBar()
{
    QFETCH(int, marker);
    QFETCH(double, move);
    QFETCH(double, pixelsBelowTop);
    Gauge gauge;
    const QRectF bar = gauge.view.bar();
    // Pixels per MPa across the 0 to 40 MPa bar.
    const double pixelsPerUnit = bar.height() / 40.0;
    const double y = pixelsBelowTop < 0 ? bar.height() : pixelsBelowTop;
    const QPointF grip = gauge.view.markerPlace(marker) - QPointF(4, 0);
    QSignalSpy sent(&gauge.view, &PressureView::userChangeRange);
    gauge.drag(grip, grip + QPointF(0, move));
    QCOMPARE(sent.size(), 1);
    // For a 320 px bar, 8 px per MPa: the maximum stopped 1 px below the top reads 40 - 1/8 =
    // 39.875, and the minimum at the bottom reads 40 - 320/8 = 0.
    QCOMPARE(gauge.view.markerValue(marker), 40.0 - y / pixelsPerUnit);
}

void PressureViewTest::minimumDraggedAboveMaximumIsStoredOrdered()
{
    Gauge gauge;
    const QPointF minimum = gauge.view.markerPlace(0) - QPointF(4, 0);
    const QPointF maximum = gauge.view.markerPlace(1) - QPointF(4, 0);
    QSignalSpy sent(&gauge.view, &PressureView::userChangeRange);
    // Dropping the minimum 20 px above the maximum's grip gives it a value above 30.
    gauge.drag(minimum, maximum - QPointF(0, 20));
    QCOMPARE(sent.size(), 1);
    const double sentMinimum = sent.at(0).at(0).toDouble();
    const double sentMaximum = sent.at(0).at(1).toDouble();
    // The signal carries the values in marker order, so the dragged minimum arrives first and is
    // larger. The range stores the two swapped.
    QVERIFY(sentMinimum > sentMaximum);
    QCOMPARE(sentMaximum, 30.0);
    QCOMPARE(gauge.range.minimum(), 30.0);
    QCOMPARE(gauge.range.maximum(), sentMinimum);
    // The view takes the ordered range back.
    QCOMPARE(gauge.view.markerValue(0), 30.0);
    QCOMPARE(gauge.view.markerValue(1), sentMinimum);
}

void PressureViewTest::unitMenuConvertsTheRange()
{
    Gauge gauge;
    gauge.view.setValue(12.0);
    ModalAnswerer answers;
    // The second member of the unit list entry is the text of the menu entry that ModalAnswerer
    // picks in the next menu that opens.
    const QString bar = PressureValue::unitList().at(PressureValue::bar).second;
    answers.triggerNextMenu({bar});
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), gauge.view.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(&gauge.view, &event);
    QVERIFY(answers.waitAllAnswered());
    QCOMPARE(gauge.range.unit(), PressureValue::bar);
    // 1 MPa is 10 bar: the maximum 30 becomes 300, the 20 MPa value becomes 200, and the 40 MPa
    // full range becomes 400.
    QCOMPARE(gauge.range.maximum(), 300.0);
    QCOMPARE(gauge.view.value(), 200.0);
    QCOMPARE(gauge.view.gaugeMaximum(), 400.0);
}

// A transducer without range gives no scale: the bar alone, without division by zero.
void PressureViewTest::zeroFullRangeDrawsTheBarAlone()
{
    Gauge gauge;
    PressureTransducer none = transducer40MPa();
    none.setRange(0.0);
    // Setting the transducer again replaces the 40 MPa one that the Gauge bound.
    gauge.range.setTransducer(none, 2500.0, -10000.0);
    gauge.view.setValue(12.0);
    QCOMPARE(gauge.view.gaugeMaximum(), 0.0);
    const QImage image = gauge.view.grab().toImage();
    QVERIFY(!image.isNull());
    QSignalSpy sent(&gauge.view, &PressureView::userChangeRange);
    // The grip is the marker's place itself, which still lies inside the hover box. No signal
    // therefore shows that the markers do not respond at all.
    gauge.drag(gauge.view.markerPlace(1), gauge.view.markerPlace(1) + QPointF(0, 30));
    QCOMPARE(sent.size(), 0);
}

VELMORA_TEST_MAIN(PressureViewTest)
#include "tst_pressure_view.moc"
