// The pressure waveform: the window a frame draws from the rings, the time
// scale and scroll range, autoscale, labels, the mouse on the threshold and
// the decoder commands of its menu; and frames of hostile rings and sizes.
#include "session/WaveformView.h"

#include "base/Settings.h"
#include "decoder/DecodedValue.h"
#include "decoder/PressureDecoder.h"
#include "decoder/PressureRange.h"
#include "decoder/PressureSettings.h"
#include "decoder/SampleRing.h"
#include "session/WaveformRaster.h"
#include "session/WaveformRenderer.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/RecordingLogger.h"
#include "tests/support/TestMain.h"

#include <QContextMenuEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSettings>
#include <QtTest>

#include <cmath>
#include <random>

using testsupport::ModalAnswerer;

namespace {

// The canvas colour where nothing has been drawn; rowDrawn counts any other colour as drawn, and
// the raster checks at the end of the hostile test expect untouched rows to keep exactly this
// value.
const QRgb kBackground = qRgb(0x25, 0x26, 0x27);

// Rings and ranges as the decoder has them, drawn into an image. Both ranges
// in kPa with 1 kPa per mA, so that samples are values.
struct Frame {
    // Each frame starts from the defaults, then fixes both ranges at 0..100 kPa with autoscale
    // off, so a sample of 50 sits mid-axis. Pumps start hidden so only one axis takes width unless
    // a test shows them.
    Frame()
    {
        settings.setDefaults();
        settings.setMa2Base(1.0, 0.0);
        for (PressureRange* range : {settings.pulse(), settings.pumps()}) {
            range->setUnit(PressureValue::kPa);
            range->setRange(0.0, 100.0);
            range->setAutoscale(false);
        }
        settings.pumps()->setVisible(false);
    }

    // Measures the width of " 9999 " in the default font of a painter on a throwaway image.
    // setPlotWidth takes this as one axis's width, and windowAndScrollRangeFollowTheTimeScale
    // checks that the renderer's plot then has exactly the columns asked for.
    static int axisWidth()
    {
        QImage probe(10, 10, QImage::Format_RGB32);
        QPainter painter(&probe);
        return painter.fontMetrics().boundingRect(QStringLiteral(" 9999 ")).width();
    }
    // An image whose plot is that many columns wide.
    void setPlotWidth(int columns, int height = 200)
    {
        // Visibility is read here, so a test that shows the pumps trace must do so before calling
        // this, or the image has no room for the second axis.
        const int axes = settings.pumps()->isVisible() ? 2 : 1;
        image = QImage(axes * axisWidth() + columns, height, QImage::Format_RGB32);
    }
    // Tops the ring up to count samples, asking value for each absolute sample number from the
    // ring's current count on, so repeated calls continue one sequence. Callers pass a count no
    // smaller than ring.count().
    void fill(SampleRing& ring, uint64_t count, const std::function<float(uint64_t)>& value)
    {
        std::vector<float> samples(count - ring.count());
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = value(ring.count() + i);
        ring.append(samples);
    }
    // scroll is in samples back from the newest: scrollingBackFreezesTheWindow gets a window end
    // of 10000 − 1000 = 9000. The filter delay travels with the rings to the renderer.
    void draw(int scroll = 0)
    {
        QPainter painter(&image);
        renderer.draw(painter, {&filtered, &raw, settings.pulse(), settings.pumps(), delay}, scroll);
    }
    // Canvas rows are screen columns.
    bool rowHas(int row, const std::function<bool(QColor)>& test) const
    {
        const QImage& canvas = renderer.raster().image();
        for (int x = 0; x < canvas.width(); ++x)
            if (test(canvas.pixelColor(x, row)))
                return true;
        return false;
    }
    bool rowDrawn(int row) const
    {
        return rowHas(row, [](QColor c) { return c.rgb() != kBackground; });
    }
    bool rowHasPulse(int row) const
    {
        // Picks out the pulse trace by colour: green above 100 and above red.
        // pulseTraceLagsByTheFilterDelay relies on it to tell the pulse columns from the pumps
        // trace that reaches the last column.
        return rowHas(row, [](QColor c) { return c.green() > 100 && c.green() > c.red(); });
    }

    SampleRing filtered;
    SampleRing raw;
    PressureSettings settings;
    WaveformRenderer renderer;
    // The filter delay in samples; pulseTraceLagsByTheFilterDelay shows the window end moving that
    // many samples past the ring's count.
    uint64_t delay = 0;
    QImage image;
};

// A decoder that has filtered the samples and stopped, so that the commands
// the view queues stay in its queue.
struct StoppedDecoder {
    // Runs the decoder thread just long enough to filter the samples, all of value 10, then
    // interrupts and joins it. ok reports whether the filtered ring caught up within 60 s, and
    // each test checks it first. The pumps are hidden only after the thread has stopped.
    explicit StoppedDecoder(size_t samples)
        : decoder(std::make_shared<RecordingLogger>())
    {
        decoder.start();
        decoder.rawRing().append(std::vector<float>(samples, 10.0f));
        ok = QTest::qWaitFor([&] { return decoder.filteredRing().count() == samples; }, 60000);
        decoder.requestInterruption();
        decoder.wait();
        decoder.settings()->pumps()->setVisible(false);
    }
    // The pulse range fixed at 0..100 with the threshold given.
    PressureRange* fixPulseRange(double threshold)
    {
        // setAll is given the range's current unit, so only the limits and the threshold change.
        PressureRange* pulse = decoder.settings()->pulse();
        pulse->setAutoscale(false);
        pulse->setAll(0.0, 100.0, threshold, pulse->unit());
        return pulse;
    }
    PressureDecoder decoder;
    bool ok = false;
};

// A view of the stopped decoder, on screen at the size given.
bool showView(WaveformView& view, StoppedDecoder& stopped, QSize size = {600, 300})
{
    // Returns only whether the window was exposed; the renderer's plot and scroll range come from
    // a later paint, which is why callers then wait with QTRY.
    view.setDecoder(&stopped.decoder);
    view.resize(size);
    view.show();
    return QTest::qWaitForWindowExposed(&view);
}

// A complete decoded word starting at sample start. slot and layout reappear as the label's
// pulseWidth and layout, which labelsReplacedAndDropped checks against these defaults.
DecodedValue word(uint64_t start, const char* name, double slot = 50.0, uint64_t layout = 0x3'2'1'3)
{
    DecodedValue value;
    value.name = name;
    value.startSample = start;
    value.slot = slot;
    value.layout = layout;
    value.complete = true;
    return value;
}

} // namespace

class WaveformViewTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void storedTimeScaleOutsideTheMenuReadsAsFour_data();
    void storedTimeScaleOutsideTheMenuReadsAsFour();
    void windowAndScrollRangeFollowTheTimeScale_data();
    void windowAndScrollRangeFollowTheTimeScale();
    void scrollBarTakesTheLayout();
    void fewSamplesStartAfterBlankColumns();
    void pulseTraceLagsByTheFilterDelay();
    void scrollingBackFreezesTheWindow();
    void autoscale_data();
    void autoscale();
    void windowAcrossTheRingsWrap();
    void labelsReplacedAndDropped();
    void wordBegunBeforeTheWindowIsDrawn();
    void pressNearTheThresholdDragsIt_data();
    void pressNearTheThresholdDragsIt();
    void draggingShiftsThePulseRange();
    void menuQueuesSyncCommands_data();
    void menuQueuesSyncCommands();
    void timeScaleMenuStoresTheScale();
    void labelLineBlendsItsAlphaOnItsDots_data();
    void labelLineBlendsItsAlphaOnItsDots();
    void hostileFramesStayInTheCanvas();
};

// Qt Test runs this before every test function and every data row. Clearing the settings keeps a
// decimate stored by one test from changing the next.
void WaveformViewTest::init()
{
    QSettings().clear();
}

// Of these rows only 1 and 16 are read back as stored. A missing setting, 0, 3, 32, a negative
// number and text all give the x4 scale.
void WaveformViewTest::storedTimeScaleOutsideTheMenuReadsAsFour_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<uint>("decimate");
    QTest::newRow("none") << QVariant() << 4u;
    QTest::newRow("1") << QVariant(1) << 1u;
    QTest::newRow("16") << QVariant(16) << 16u;
    QTest::newRow("0 would divide by zero") << QVariant(0) << 4u;
    QTest::newRow("3") << QVariant(3) << 4u;
    QTest::newRow("32") << QVariant(32) << 4u;
    QTest::newRow("negative") << QVariant(-8) << 4u;
    QTest::newRow("text") << QVariant("x8") << 4u;
}

void WaveformViewTest::storedTimeScaleOutsideTheMenuReadsAsFour()
{
    QFETCH(QVariant, stored);
    QFETCH(uint, decimate);
    // Left unset for the "none" row, so the view's own default is what is read.
    if (stored.isValid())
        setSettingValue("gui/waveform/decimate", stored);
    WaveformView view;
    QCOMPARE(view.renderer().decimate(), decimate);
}

void WaveformViewTest::windowAndScrollRangeFollowTheTimeScale_data()
{
    QTest::addColumn<int>("decimate");
    QTest::addColumn<int>("plotWidth");
    QTest::addColumn<int>("pageStep");
    QTest::addColumn<int>("scrollMaximum");
    QTest::addColumn<int>("windowSamples");
    QTest::addColumn<int>("blankColumns");
    // Page step and window are decimate × plot width in samples: 4 × 500 = 2000. The scroll
    // maximum is the 65536-sample ring less that: 65536 − 2000 = 63536.
    QTest::newRow("x4, 500 px") << 4 << 500 << 2000 << 63536 << 2000 << 0;
    QTest::newRow("x1, 500 px") << 1 << 500 << 500 << 65036 << 500 << 0;
    // 16 × 4096 = 65536 is the whole ring, so nothing is left to scroll. At 5000 px the page is
    // 80000 but the window holds at 65536, which covers 65536 / 16 = 4096 columns, leaving 5000 −
    // 4096 = 904 blank.
    QTest::newRow("x16, 4096 px fills the ring") << 16 << 4096 << 65536 << 0 << 65536 << 0;
    // Wider than the ring: held to it, the surplus blank at the left.
    QTest::newRow("x16, 5000 px") << 16 << 5000 << 80000 << 0 << 65536 << 904;
}

void WaveformViewTest::windowAndScrollRangeFollowTheTimeScale()
{
    QFETCH(int, decimate);
    QFETCH(int, plotWidth);
    QFETCH(int, pageStep);
    QFETCH(int, scrollMaximum);
    QFETCH(int, windowSamples);
    QFETCH(int, blankColumns);
    auto frame = std::make_unique<Frame>();
    frame->renderer.setDecimate(decimate);
    frame->setPlotWidth(plotWidth);
    // 200000 samples is far past one ring, so the window end is the count and its start is bounded
    // by what the ring still holds.
    frame->fill(frame->filtered, 200000, [](uint64_t p) { return float(p % 100); });
    frame->draw();
    QCOMPARE(frame->renderer.plotRect().width(), plotWidth);
    QVERIFY(frame->renderer.takeScrollRangeChanged());
    QCOMPARE(frame->renderer.pageStep(), pageStep);
    QCOMPARE(frame->renderer.scrollMaximum(), scrollMaximum);
    QCOMPARE(frame->renderer.windowEnd(), 200000u);
    QCOMPARE(frame->renderer.windowEnd() - frame->renderer.windowStart(), uint64_t(windowSamples));
    QCOMPARE(frame->renderer.blankColumns(), uint32_t(blankColumns));
    // Nothing older than the ring is read.
    QVERIFY(frame->renderer.windowStart() >= 200000u - 65536u);
    // The last blank column must stay background, while the first column after the blanks and the
    // plot's last column must both be drawn.
    if (blankColumns > 0)
        QVERIFY(!frame->rowDrawn(blankColumns - 1));
    QVERIFY(frame->rowDrawn(blankColumns));
    QVERIFY(frame->rowDrawn(plotWidth - 1));
}

void WaveformViewTest::scrollBarTakesTheLayout()
{
    // The view is built without a Frame, so its decimate comes from the stored setting.
    setSettingValue("gui/waveform/decimate", 4);
    StoppedDecoder stopped(1000);
    QVERIFY(stopped.ok);
    WaveformView view;
    QVERIFY(showView(view, stopped, {700, 300}));
    QScrollBar* bar = view.horizontalScrollBar();
    QTRY_VERIFY(bar->pageStep() > 0);
    const int plot = view.renderer().plotRect().width();
    // The page step is the window in samples and a single step is one column of 4 samples. The
    // maximum comes from the 65536-sample ring capacity even though only 1000 samples exist.
    QCOMPARE(bar->pageStep(), 4 * plot);
    QCOMPARE(bar->singleStep(), 4);
    QCOMPARE(bar->maximum(), 65536 - 4 * plot);
    QCOMPARE(bar->minimum(), 0);
    QVERIFY(bar->invertedAppearance());
}

void WaveformViewTest::fewSamplesStartAfterBlankColumns()
{
    auto frame = std::make_unique<Frame>();
    frame->renderer.setDecimate(1);
    frame->setPlotWidth(500);
    // At x1, 300 samples fill 300 of the 500 columns; the 200 columns on the left stay blank, and
    // the trace starts at column 200.
    frame->fill(frame->filtered, 300, [](uint64_t) { return 50.0f; });
    frame->draw();
    QCOMPARE(frame->renderer.windowStart(), 0u);
    QCOMPARE(frame->renderer.blankColumns(), 200u);
    QVERIFY(!frame->rowDrawn(199));
    QVERIFY(frame->rowHasPulse(200));
    QVERIFY(frame->rowHasPulse(499));
}

void WaveformViewTest::pulseTraceLagsByTheFilterDelay()
{
    auto frame = std::make_unique<Frame>();
    // The pumps are shown before setPlotWidth, so two axes are reserved.
    frame->settings.pumps()->setVisible(true);
    frame->renderer.setDecimate(4);
    frame->delay = 8;
    frame->setPlotWidth(500);
    frame->fill(frame->filtered, 10000, [](uint64_t) { return 50.0f; });
    frame->fill(frame->raw, 10000, [](uint64_t) { return 20.0f; });
    frame->draw();
    // The window ends at the count plus the delay: 10000 + 8.
    QCOMPARE(frame->renderer.windowEnd(), 10008u);
    // The pulse trace ends 8 / 4 columns early; the pumps trace reaches the edge.
    QVERIFY(frame->rowHasPulse(497));
    QVERIFY(!frame->rowHasPulse(498));
    QVERIFY(!frame->rowHasPulse(499));
    QVERIFY(frame->rowDrawn(499));
}

void WaveformViewTest::scrollingBackFreezesTheWindow()
{
    auto frame = std::make_unique<Frame>();
    frame->setPlotWidth(500);
    frame->fill(frame->filtered, 10000, [](uint64_t) { return 50.0f; });
    // Scrolled 1000 samples back from 10000, the window ends at 9000.
    frame->draw(1000);
    QCOMPARE(frame->renderer.windowEnd(), 9000u);
    frame->fill(frame->filtered, 10500, [](uint64_t) { return 50.0f; });
    // 500 new samples arrive, but the scrolled window stays at 9000 instead of moving to 9500.
    frame->draw(1000);
    QCOMPARE(frame->renderer.windowEnd(), 9000u);
    // A scroll beyond the count clamps both ends of the window to 0 rather than wrapping the
    // unsigned position.
    frame->draw(20000);
    QCOMPARE(frame->renderer.windowEnd(), 0u);
    QCOMPARE(frame->renderer.windowStart(), 0u);
    // Back at scroll 0, the window follows the live count again (10500) and the freeze is
    // released.
    frame->draw(0);
    QCOMPARE(frame->renderer.windowEnd(), 10500u);
    // A new scroll freezes at the count of its own start.
    frame->fill(frame->filtered, 11000, [](uint64_t) { return 50.0f; });
    // 11000 − 100 = 10900.
    frame->draw(100);
    QCOMPARE(frame->renderer.windowEnd(), 10900u);
}

void WaveformViewTest::autoscale_data()
{
    QTest::addColumn<int>("firstColumns");
    QTest::addColumn<double>("secondCentre"); // of the newer half of a second frame; NaN for none
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    // 15 columns are too few to autoscale, so the fixed 0..100 stays.
    QTest::newRow("15 columns take the range") << 15 << qQNaN() << 0.0 << 100.0;
    // With 16 columns, the newer 8 alternate between 40 and 60, and the axis becomes 35..65, 30
    // wide around their centre of 50.
    QTest::newRow("16 centre on the newer half") << 16 << qQNaN() << 35.0 << 65.0;
    // In the second frame, a newer half centred at 55 is a move of 5 and keeps 35..65. At 56 the
    // axis re-centres to 41..71, and at 44 to 29..59.
    QTest::newRow("a move of 5 keeps the axis") << 16 << 55.0 << 35.0 << 65.0;
    QTest::newRow("a move of 6 follows") << 16 << 56.0 << 41.0 << 71.0;
    QTest::newRow("downward too") << 16 << 44.0 << 29.0 << 59.0;
}

// The older half of a frame is far off; the newer half spans 40 .. 60 around its centre.
void WaveformViewTest::autoscale()
{
    QFETCH(int, firstColumns);
    QFETCH(double, secondCentre);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    auto frame = std::make_unique<Frame>();
    frame->settings.pulse()->setAutoscale(true);
    frame->renderer.setDecimate(1);
    frame->setPlotWidth(500);
    // For sample p, the older half of [begin, begin + size) is 500, far above any axis the newer
    // half would give. The newer half alternates centre − 10 and centre + 10 by parity, so 16
    // columns give 8 at 500 and 8 alternating 40 and 60.
    const auto half = [](uint64_t begin, uint64_t size, double centre) {
        return [=](uint64_t p) { return p < begin + size / 2 ? 500.0f : float(centre - 10 + 20.0 * ((p - begin) % 2)); };
    };
    // At decimate 1 each sample is one column, so firstColumns samples give that many columns.
    frame->fill(frame->filtered, firstColumns, half(0, firstColumns, 50.0));
    frame->draw();
    if (!std::isnan(secondCentre)) {
        // 16 more: the newer half of all 32 columns.
        frame->fill(frame->filtered, firstColumns + 16, [&](uint64_t p) {
            return float(secondCentre - 10 + 20.0 * (p % 2));
        });
        frame->draw();
    }
    // The axis itself is compared, since its minimum and maximum are what autoscale chose rather
    // than the fixed 0..100 settings.
    const WaveformAxis& axis = frame->renderer.pulseTrace().axis;
    QCOMPARE(axis.minimum(), minimum);
    QCOMPARE(axis.maximum(), maximum);
}

void WaveformViewTest::windowAcrossTheRingsWrap()
{
    auto frame = std::make_unique<Frame>();
    frame->settings.pumps()->setVisible(true);
    frame->renderer.setDecimate(4);
    frame->setPlotWidth(500);
    const auto sample = [](uint64_t p) { return float(p % 1000); };
    // 66536 is 1000 past the 65536-sample ring, so the ring has wrapped and the window crosses the
    // wrap point.
    frame->fill(frame->filtered, 66536, sample);
    frame->fill(frame->raw, 66536, sample);
    frame->delay = 3;
    frame->draw();
    // The end is 66536 + delay 3 = 66539; the start is the end − 4 × 500 = 64539.
    QCOMPARE(frame->renderer.windowStart(), 64539u);
    QCOMPARE(frame->renderer.windowEnd(), 66539u);
    // Filtered: 1,997 samples left before the count; the trailing partial group goes.
    const std::vector<float> columns = frame->renderer.decimated(frame->filtered, 66536);
    QCOMPARE(columns.size(), size_t(499));
    for (size_t i = 0; i < columns.size(); ++i) {
        const uint64_t first = 64539 + 4 * i;
        // Each column is the mean of 4 consecutive samples, the first group starting at the window
        // start.
        const float expected = (sample(first) + sample(first + 1) + sample(first + 2) + sample(first + 3)) / 4;
        QCOMPARE(columns[i], expected);
    }
}

void WaveformViewTest::labelsReplacedAndDropped()
{
    WaveformView view;
    WaveformRenderer& renderer = view.renderer();
    // Two words at the same start sample: the second replaces the first under that key, and its
    // text is the name, a colon and the value.
    view.addDecodedValue(word(1000, "Inc"), "45.00");
    view.addDecodedValue(word(1000, "Azm"), "180.00");
    QCOMPARE(renderer.labels().size(), size_t(1));
    QCOMPARE(renderer.labels().at(1000).text, QStringLiteral("Azm: 180.00"));
    QCOMPARE(renderer.labels().at(1000).pulseWidth, 50.0);
    QCOMPARE(renderer.labels().at(1000).layout, uint64_t(0x3213));

    auto frame = std::make_unique<Frame>();
    frame->setPlotWidth(300);
    // Labels are keyed by start sample. Once the ring holds 70536 samples, its oldest kept sample
    // is 70536 − 65536 = 5000, so 1000 is older than the ring.
    frame->renderer.addLabel(1000, {QStringLiteral("old"), 50.0, 0x11});
    frame->renderer.addLabel(5000, {QStringLiteral("kept"), 50.0, 0x11});
    frame->fill(frame->filtered, 65536 + 5000, [](uint64_t) { return 1.0f; });
    frame->draw();
    frame->renderer.addLabel(70000, {QStringLiteral("new"), 50.0, 0x11});
    // The label at 1000 is gone, the one exactly at the oldest kept sample 5000 remains, and the
    // new one is added.
    QCOMPARE(frame->renderer.labels().size(), size_t(2));
    QVERIFY(frame->renderer.labels().count(5000));
    QVERIFY(frame->renderer.labels().count(70000));
}

// Only the labels draw on an empty canvas: the samples are NaN.
void WaveformViewTest::wordBegunBeforeTheWindowIsDrawn()
{
    // Builds a fresh frame for each word start. At x1 over 400 columns of 10000 samples the window
    // is 9600..10000, and NaN samples leave the traces undrawn.
    const auto drawnColumns = [](uint64_t wordStart) {
        auto frame = std::make_unique<Frame>();
        frame->renderer.setDecimate(1);
        frame->setPlotWidth(400);
        frame->fill(frame->filtered, 10000, [](uint64_t) { return qQNaN(); });
        // Four symbols of 4 pulse widths of 50 samples: 800 samples.
        frame->renderer.addLabel(wordStart, {QStringLiteral("Inc: 45.00"), 50.0, 0x4444'4});
        frame->draw();
        const QRect plot = frame->renderer.plotRect();
        int columns = 0;
        // Counts the screen columns, on the image rather than the canvas, that are not background
        // two pixels above the plot's bottom, skipping the plot's leftmost column.
        for (int x = plot.left() + 1; x <= plot.right(); ++x)
            columns += frame->image.pixel(x, plot.bottom() - 2) != kBackground;
        return columns;
    };
    // 9300 + 800 ends at 10100, covering the window's start; 6000 + 800 = 6800 ends before 9600.
    QVERIFY(drawnColumns(9300) > 0);  // begins 300 samples before the window of 400
    QVERIFY(drawnColumns(9650) > 0);  // inside
    QCOMPARE(drawnColumns(6000), 0); // ended long before the window
}

void WaveformViewTest::pressNearTheThresholdDragsIt_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("mode");
    // A press within 6 px of the threshold line grabs the threshold (mode 2); at 7 px the press
    // drags the range instead (mode 1).
    QTest::newRow("on it") << 0 << 2;
    QTest::newRow("6 px below") << 6 << 2;
    QTest::newRow("6 px above") << -6 << 2;
    QTest::newRow("7 px below") << 7 << 1;
    QTest::newRow("7 px above") << -7 << 1;
}

void WaveformViewTest::pressNearTheThresholdDragsIt()
{
    QFETCH(int, offset);
    QFETCH(int, mode);
    StoppedDecoder stopped(1000);
    QVERIFY(stopped.ok);
    PressureRange* pulse = stopped.fixPulseRange(40.0);
    WaveformView view;
    QVERIFY(showView(view, stopped));
    // Waits for the first paint to lay out the plot and place the threshold line.
    QTRY_VERIFY(view.thresholdLineY() > 0);
    const WaveformAxis& axis = view.renderer().pulseTrace().axis;
    const int y = view.thresholdLineY();
    // The line's y counts down from 100 at the top: (100 − 40) × pixelsPerUnit.
    QCOMPARE(y, int((100.0 - 40.0) * axis.pixelsPerUnit()));
    const QPoint at(view.renderer().plotRect().center().x(), y + offset);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(view.dragMode(), mode);
    if (mode == 2) {
        // The threshold goes where the line is let go.
        QTest::mouseMove(view.viewport(), at + QPoint(0, 30));
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at + QPoint(0, 30));
        // The offset is included: the threshold lands at the release point rather than at the line
        // moved by 30 px, so a grab 6 px below moves it by 36 px in all.
        QCOMPARE(pulse->threshold(), 100.0 - (y + offset + 30) / axis.pixelsPerUnit());
    } else {
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at);
        // A range drag with no movement leaves the threshold at 40.
        QCOMPARE(pulse->threshold(), 40.0);
    }
    // Releasing ends either kind of drag.
    QCOMPARE(view.dragMode(), 0);
}

void WaveformViewTest::draggingShiftsThePulseRange()
{
    StoppedDecoder stopped(1000);
    QVERIFY(stopped.ok);
    PressureRange* pulse = stopped.fixPulseRange(90.0);
    WaveformView view;
    QVERIFY(showView(view, stopped));
    QTRY_VERIFY(view.thresholdLineY() > 0);
    const double pixelsPerUnit = view.renderer().pulseTrace().axis.pixelsPerUnit();
    // Pressed at y 200, away from the threshold line at (100 − 90) × pixelsPerUnit; the mode check
    // below confirms that the press missed the line.
    const QPoint at(view.renderer().plotRect().center().x(), 200);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(view.dragMode(), 1);
    QTest::mouseMove(view.viewport(), at + QPoint(0, 20));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at + QPoint(0, 20));
    // Dragged down: the trace follows, so the range moves up.
    QCOMPARE(pulse->minimum(), 20.0 / pixelsPerUnit);
    QCOMPARE(pulse->maximum(), 100.0 + 20.0 / pixelsPerUnit);
    QCOMPARE(pulse->threshold(), 90.0);
}

void WaveformViewTest::menuQueuesSyncCommands_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<uint>("type");
    QTest::addColumn<QVariant>("argument");
    // Resync queues type 0 with no argument; an override queues type 1 with the sequence number as
    // its argument.
    QTest::newRow("resync") << QStringList{"Resync"} << 0u << QVariant();
    QTest::newRow("override for #3") << QStringList{"Override sync position", "for Sequence #3"} << 1u << QVariant(3);
    QTest::newRow("override for #1") << QStringList{"Override sync position", "for Sequence #1"} << 1u << QVariant(1);
}

void WaveformViewTest::menuQueuesSyncCommands()
{
    QFETCH(QStringList, path);
    QFETCH(uint, type);
    QFETCH(QVariant, argument);
    setSettingValue("gui/waveform/decimate", 4);
    StoppedDecoder stopped(20000);
    QVERIFY(stopped.ok);
    WaveformView view;
    QVERIFY(showView(view, stopped));
    WaveformRenderer& renderer = view.renderer();
    // With 20000 samples and scroll 0, the window ends at the count once it has been laid out.
    QTRY_COMPARE(renderer.windowEnd(), 20000u);
    const uint64_t start = renderer.windowStart();
    // One label just before the window's start and one just after, to show which side the command
    // clears.
    view.addDecodedValue(word(start - 10, "Inc"), "1");
    view.addDecodedValue(word(start + 10, "Azm"), "2");
    const QRect plot = renderer.plotRect();
    // 100 columns left of the plot's last column; at x4 that is 400 samples before the end: 20000
    // − 400 = 19600.
    const QPoint at(plot.right() - 100, plot.center().y());
    ModalAnswerer answers;
    // The answerer is armed before the event is sent, so it is ready when the menu opens.
    answers.triggerNextMenu(path);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &event);
    QVERIFY(answers.waitAllAnswered());
    const uint64_t expected = 20000 - 4 * 100;
    QCOMPARE(view.selectedPosition(), expected);
    // The decoder thread has stopped, so the queued command is still pending, with the newest at
    // the back.
    const std::deque<DecoderCommand> commands = stopped.decoder.pendingCommands();
    QVERIFY(!commands.empty());
    QCOMPARE(commands.back().type, type);
    QCOMPARE(commands.back().position, expected);
    QCOMPARE(commands.back().argument.toInt(), argument.toInt());
    // toInt() of an invalid QVariant is 0, so validity is compared separately to tell Resync's
    // missing argument from a zero.
    QCOMPARE(commands.back().argument.isValid(), argument.isValid());
    // Labels from the window's start on are cleared; older ones stay.
    QCOMPARE(renderer.labels().size(), size_t(1));
    QVERIFY(renderer.labels().count(start - 10));
}

void WaveformViewTest::timeScaleMenuStoresTheScale()
{
    StoppedDecoder stopped(1000);
    QVERIFY(stopped.ok);
    WaveformView view;
    QVERIFY(showView(view, stopped));
    // Waits for the first layout, so the plot width is known at the default x4 scale.
    QTRY_VERIFY(view.renderer().pageStep() > 0);
    const int plot = view.renderer().plotRect().width();
    ModalAnswerer answers;
    // Choosing x16 stores and applies the scale at once; the scroll bar's page step follows on a
    // later layout, hence the QTRY below.
    answers.triggerNextMenu({"Time scale", "x16"});
    const QPoint at = view.renderer().plotRect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &event);
    QVERIFY(answers.waitAllAnswered());
    QCOMPARE(settingValue("gui/waveform/decimate").toUInt(), 16u);
    QCOMPARE(view.renderer().decimate(), 16u);
    QTRY_COMPARE(view.horizontalScrollBar()->pageStep(), 16 * plot);
}

void WaveformViewTest::labelLineBlendsItsAlphaOnItsDots_data()
{
    QTest::addColumn<int>("x1");
    QTest::addColumn<int>("x2");
    QTest::addColumn<int>("step");
    QTest::addColumn<QList<int>>("dots");
    // A step of 1 draws every pixel from x1 to x2 inclusive. With step 3, dots fall on every third
    // pixel counted from the smaller end.
    QTest::newRow("solid") << 2 << 5 << 1 << QList<int>{2, 3, 4, 5};
    QTest::newRow("dotted") << 0 << 9 << 3 << QList<int>{0, 3, 6, 9};
    QTest::newRow("reversed") << 9 << 0 << 3 << QList<int>{0, 3, 6, 9};
    // Clipped at the left, the dots stay where the whole line has them.
    QTest::newRow("dotted from outside") << -4 << 7 << 3 << QList<int>{2, 5};
    // Only 8 and 11 fall on the 12-pixel row; the rest of the line lies off the raster.
    QTest::newRow("beyond the right") << 8 << 40 << 3 << QList<int>{8, 11};
}

void WaveformViewTest::labelLineBlendsItsAlphaOnItsDots()
{
    QFETCH(int, x1);
    QFETCH(int, x2);
    QFETCH(int, step);
    QFETCH(QList<int>, dots);
    WaveformRaster raster;
    // A 12 × 3 raster at scale 1, filled opaque black, so the half-alpha grey of 200 blends on
    // each dot to 200 × 128 / 255 ≈ 100.
    raster.resize(QSize(12, 3), 1.0);
    raster.fill(0xff000000u);
    raster.blendLine(1, x1, x2, 0x80c8c8c8u, step);
    QList<int> drawn;
    for (int x = 0; x < 12; ++x) {
        const QRgb pixel = raster.image().pixel(x, 1);
        if (pixel != 0xff000000u) {
            QCOMPARE(pixel, qRgb(100, 100, 100));
            drawn << x;
        }
        // Rows 0 and 2 must stay untouched whatever the line on row 1 does.
        QCOMPARE(raster.image().pixel(x, 0), 0xff000000u);
        QCOMPARE(raster.image().pixel(x, 2), 0xff000000u);
    }
    QCOMPARE(drawn, dots);
}

// Random rings (NaN, infinities, huge values), sizes down to 100 x 100, time
// scales, ranges, labels and scroll positions: no undefined behaviour, and
// every primitive stays on its own row inside the canvas.
void WaveformViewTest::hostileFramesStayInTheCanvas()
{
    // A fixed seed makes every run draw the same sequence, so a failing round reproduces.
    std::mt19937 random(20261213);
    // Chooses one of its arguments uniformly; std::array's deduction needs them all to have one
    // type.
    const auto pick = [&](auto... values) {
        const std::array choices{values...};
        return choices[std::uniform_int_distribution<size_t>(0, choices.size() - 1)(random)];
    };
    // One value in six is NaN, one an infinity, and one float max, its negative or the subnormal
    // 1e-40f; the other half are ordinary values from −50 to 200.
    const auto anyFloat = [&] {
        switch (random() % 6) {
        case 0:
            return std::numeric_limits<float>::quiet_NaN();
        case 1:
            return pick(std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity());
        case 2:
            return pick(std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), 1e-40f);
        default:
            return std::uniform_real_distribution<float>(-50.0f, 200.0f)(random);
        }
    };
    // One double in five comes from anyFloat, so NaN and infinities reach ranges and thresholds;
    // the rest lie within ±10000.
    const auto anyDouble = [&] {
        return random() % 5 == 0 ? double(anyFloat()) : std::uniform_real_distribution<double>(-1e4, 1e4)(random);
    };
    for (int round = 0; round < 40; ++round) {
        auto frame = std::make_unique<Frame>();
        PressureRange* pulse = frame->settings.pulse();
        PressureRange* pumps = frame->settings.pumps();
        pumps->setVisible(random() % 2);
        pulse->setAutoscale(random() % 2);
        pumps->setAutoscale(random() % 2);
        // In about half the rounds the pulse maximum is 0, giving zero-width or inverted ranges.
        pulse->setRange(anyDouble(), pick(0.0, anyDouble()));
        pumps->setRange(anyDouble(), anyDouble());
        pulse->setThreshold(anyDouble());
        if (random() % 4 == 0)
            frame->settings.setMa2Base(pick(0.0, 1e-30, 1e30, -3.0), anyDouble());
        // Includes 0, 3 and 64, set directly on the renderer and so bypassing the stored-setting
        // path.
        frame->renderer.setDecimate(pick(0, 1, 2, 3, 4, 8, 16, 64));
        frame->renderer.setShowLabels(true);
        // 70000 is a delay longer than the ring.
        frame->delay = pick(0u, 3u, 100u, 70000u);
        // Counts from empty, around the 65536 ring capacity, and past two rings.
        const uint64_t count = pick(0u, 1u, 17u, 5000u, 65535u, 65537u, 140000u);
        frame->fill(frame->filtered, count, [&](uint64_t) { return anyFloat(); });
        // The raw ring may run up to 1000 samples ahead of the filtered one.
        frame->fill(frame->raw, count + pick(0u, 5u, 1000u), [&](uint64_t) { return anyFloat(); });
        // Label starts may lie up to 2000 past the count, the pulse width can be NaN, infinite or
        // negative, and the layout is 64 random bits built from two 32-bit draws.
        for (int i = 0; i < 20; ++i)
            frame->renderer.addLabel(random() % (count + 2000), {QStringLiteral("Word: 12.5"), anyDouble(), uint64_t(random()) << 32 | random()});
        frame->image = QImage(std::uniform_int_distribution<int>(100, 1700)(random),
                              std::uniform_int_distribution<int>(100, 800)(random), QImage::Format_RGB32);
        // Live, then a random scroll that may pass the count, then live again, so a frozen window
        // is also left.
        for (int scroll : {0, pick(1, 500, 70000), 0})
            frame->draw(scroll);
        const QRect plot = frame->renderer.plotRect();
        // After every draw, the canvas must still be the transposed plot size.
        QCOMPARE(frame->renderer.raster().image().size(), QSize(plot.height(), plot.width()));
    }

    // Each round refills the background and draws one primitive, chosen by round % 5, at rows
    // −5..35 of a 30-row raster and at x from −1000 to 1000.
    WaveformRaster raster;
    raster.resize(QSize(40, 30), 1.0);
    for (int round = 0; round < 2000; ++round) {
        raster.fill(kBackground);
        raster.setColour(0xff00ff00u);
        raster.setRange(anyFloat(), anyFloat());
        const int row = std::uniform_int_distribution<int>(-5, 35)(random);
        const int x1 = std::uniform_int_distribution<int>(-1000, 1000)(random);
        const int x2 = std::uniform_int_distribution<int>(-1000, 1000)(random);
        std::vector<float> data(std::uniform_int_distribution<int>(0, 40)(random));
        for (float& value : data)
            value = anyFloat();
        // firstRow and data.size() mark the rows the primitive may touch. Single-row primitives
        // set data to one element, so only their own row qualifies.
        int firstRow = 0;
        switch (round % 5) {
        case 0:
            // x1 % 50 keeps the sign, so −49..49 tests both sides of the 40-pixel width.
            raster.blendPixel(x1 % 50, row);
            firstRow = row;
            data.assign(1, 0.0f);
            break;
        case 1:
            raster.blendSpan(row, x1, x2);
            firstRow = row;
            data.assign(1, 0.0f);
            break;
        case 2:
            // drawFilled and drawLine start at |row| and take one row per data value, up to 40
            // rows on a 30-row raster.
            firstRow = std::abs(row);
            raster.drawFilled(firstRow, data);
            break;
        case 3:
            // A random colour and a step from 0 to 4, including 0.
            raster.blendLine(row, x1, x2, uint32_t(random()), std::uniform_int_distribution<int>(0, 4)(random));
            firstRow = row;
            data.assign(1, 0.0f);
            break;
        default:
            firstRow = std::abs(row);
            raster.drawLine(firstRow, data);
            break;
        }
        const QImage& canvas = raster.image();
        for (int y = 0; y < canvas.height(); ++y) {
            const bool mayChange = y >= firstRow && y < firstRow + int(data.size());
            // The loop condition skips rows that may change; every pixel of all other rows must
            // still be background.
            for (int x = 0; x < canvas.width() && !mayChange; ++x)
                QCOMPARE(canvas.pixel(x, y), kBackground);
        }
    }
}

VELMORA_TEST_MAIN(WaveformViewTest)
#include "tst_waveform_view.moc"
