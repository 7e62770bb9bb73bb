// The main window's live displays fed by the real decoder: a survey and tool
// faces of a synthetic tool written into the decoder's raw ring as the
// receiver link writes it, then the gauge, the compass and the waveform as the
// operator sees and uses them.
#include "app/Logger.h"
#include "base/Settings.h"
#include "app/vMainWnd.h"
#include "app/vMainWndClass.h"
#include "decoder/DecoderCommand.h"
#include "decoder/PressureDecoder.h"
#include "decoder/PressureRange.h"
#include "decoder/PressureSettings.h"
#include "decoder/RawRingGate.h"
#include "decoder/SampleRing.h"
#include "project/MwdBitruns.h"
#include "session/CompassView.h"
#include "session/DepthController.h"
#include "session/PressureView.h"
#include "session/SessionManager.h"
#include "session/WaveformRenderer.h"
#include "session/WaveformView.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/MudPulseGenerator.h"
#include "tests/support/TestMain.h"
#include "tests/support/ToolWellSettings.h"
#include "tests/support/WidgetLookup.h"

#include <QContextMenuEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QtTest>

#include <optional>

using namespace testsupport;

namespace {

constexpr double kLeadIn = 60.0; // seconds of pumping before the frame
constexpr size_t kChunk = 63;    // samples of one answer of the receiver box
constexpr int kDecimate = 16;

const MudPulseValues sentValues{
    {"Inc", {45.0}},  {"Azm", {180.0}}, {"DipA", {62.5}}, {"Grav", {1.0}}, {"MagF", {0.55}},
    {"Bat2", {1.0}},  {"BatV", {27.0}}, {"aTFA", {45.0}}, {"Gama", {50.0}},
};

MudPulseGenerator liveSignal()
{
    MudPulseGenerator generator;
    generator.rampUp(1.0);
    generator.quiet(kLeadIn);
    generator.frame(sentValues, 1, true);
    generator.quiet(10.0);
    return generator;
}

// The link's sink takes each answer; the decoder sees the pumps come on only
// after wall-clock time, so until then each answer waits for the decoder.
bool feed(PressureDecoder& decoder, RawRingGate& gate, const std::vector<float>& samples)
{
    size_t at = 0;
    const auto caughtUp = [&] {
        return QTest::qWaitFor([&] { return decoder.filteredRing().count() == at; }, 120000);
    };
    while (at < samples.size()) {
        const size_t size = std::min(kChunk, samples.size() - at);
        gate.appendLive(std::span<const float>(samples.data() + at, size));
        at += size;
        if (!decoder.pumpsOn() && (at > size_t(kLeadIn * 50.0) || !caughtUp()))
            return false;
    }
    return caughtUp();
}

std::optional<std::pair<uint64_t, WaveformLabel>> labelStarting(const WaveformRenderer& renderer, const QString& text)
{
    for (const auto& [position, label] : renderer.labels())
        if (label.text.startsWith(text))
            return std::pair{position, label};
    return std::nullopt;
}

void rightClick(QWidget* viewport, QPoint at)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
}

} // namespace

class LiveDisplaysEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void decodedSignalOnTheDisplays();
};

void LiveDisplaysEndToEndTest::decodedSignalOnTheDisplays()
{
    MainWindowFixture::resetHome();
    setSettingValue("gui/waveform/decimate", kDecimate);
    MainWindowFixture fixture;
    vMainWnd& window = fixture.window();
    window.resize(1000, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const vMainWndClass& ui = *window.form();
    // The displays stand where the splitters' saved states expect them.
    QCOMPARE(ui.horSplitter->widget(0), child<PressureView>(&window, "pressureView"));
    QCOMPARE(ui.horSplitter->widget(1), child<CompassView>(&window, "compassView"));
    QCOMPARE(ui.verSplitter->widget(1), child<WaveformView>(&window, "waveformView"));
    SessionManager& session = *SessionManager::instance();
    PressureDecoder& decoder = *session.pressureDecoder();

    const MudPulseGenerator generator = liveSignal();
    storeToolSettings(*window.sharedLogger(), generator.tool());
    session.reloadSettings();
    MwdBitruns::instance()->setDao(30.0);
    QCOMPARE(ui.compassView->row(CompassView::DaoRow).value, 30.0);

    const std::vector<float> samples = generator.samples();
    QVERIFY(samples.size() < SampleRing::size);
    QVERIFY(feed(decoder, *session.rawRingGate(), samples));

    // Gauge: the pumps-on level of 10 mA in the pumps range's unit.
    const PressureRange& pumps = *decoder.settings()->pumps();
    const double pumping = PressureValue::convert(10.0 * 2500.0 - 10000.0, PressureValue::kPa, pumps.unit());
    QTRY_VERIFY_WITH_TIMEOUT(std::abs(ui.pressureView->value() - pumping) < 0.02 * pumping, 20000);

    // Compass: the tool face less the DAO, the inclination, then the bit depth.
    const CompassView& compass = *ui.compassView;
    QTRY_COMPARE_WITH_TIMEOUT(compass.row(CompassView::ToolFaceRow).caption, QStringLiteral("GHS"), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(compass.row(CompassView::ToolFaceRow).valueText(), QStringLiteral("15.0"), 20000);
    QCOMPARE(compass.row(CompassView::IncRow).valueText(), QStringLiteral("45.0"));
    session.depthController()->setBitDepth(1000.0);
    QCOMPARE(compass.row(CompassView::DepthRow).valueText(), QStringLiteral("1000.0"));
    QCOMPARE(compass.row(CompassView::DepthRow).pen.color(), QColor(Qt::red));
    QVERIFY(!ui.compassView->grab().isNull());

    // Waveform: scrolled back to the inclination's word.
    WaveformView& waveform = *ui.waveformView;
    WaveformRenderer& renderer = waveform.renderer();
    QTRY_COMPARE_WITH_TIMEOUT(renderer.windowEnd(), uint64_t(samples.size()), 20000);
    const auto inc = labelStarting(renderer, QStringLiteral("Inc: "));
    QVERIFY(inc);
    QVERIFY(std::abs(inc->second.text.mid(5).toDouble() - 45.0) <= 180.0 / 2047);
    const auto& [position, label] = *inc;
    int pulses = 0;
    for (int i = 0; i < int(label.layout & 0xF); ++i)
        pulses += int(label.layout >> (4 + 4 * i) & 0xF);
    const uint64_t wordEnd = position + uint64_t(label.pulseWidth * pulses);
    waveform.horizontalScrollBar()->setValue(int(samples.size() - wordEnd));
    QTRY_VERIFY_WITH_TIMEOUT(renderer.windowEnd() < samples.size() && renderer.windowStart() < position, 20000);
    const QImage shot = waveform.viewport()->grab().toImage();
    const QRect plot = renderer.plotRect();
    const int threshold = waveform.thresholdLineY();
    const int wordColumn = plot.right() - int((renderer.windowEnd() - position) / kDecimate);
    QVERIFY(wordColumn > plot.left());
    int pulseColumns = 0;
    for (int x = wordColumn; x <= plot.right(); ++x) {
        bool above = false;
        for (int y = plot.top(); y < threshold - 1 && !above; ++y) {
            const QColor c = shot.pixelColor(x, y);
            above = c.green() > 120 && c.red() < 80 && c.blue() < 80;
        }
        pulseColumns += above;
    }
    QVERIFY2(pulseColumns > 0 && pulseColumns < (plot.right() - wordColumn) / 2, qPrintable(QString::number(pulseColumns)));

    // The decoder stops, so that what the view queues stays to be seen.
    decoder.requestInterruption();
    QVERIFY(decoder.wait(30000));
    const QPoint column(plot.right() - 50, plot.center().y());
    fixture.modal().triggerNextMenu({QStringLiteral("Resync")});
    rightClick(waveform.viewport(), column);
    QVERIFY(fixture.modal().waitAllAnswered());
    const DecoderCommand resync = decoder.pendingCommands().back();
    QCOMPARE(resync.type, uint32_t(DecoderCommand::Resync));
    QCOMPARE(resync.position, renderer.windowEnd() - kDecimate * 50);

    // Dragging the threshold line moves the pulse threshold and tells the decoder.
    const PressureRange& pulse = *decoder.settings()->pulse();
    const double before = pulse.threshold();
    const QPoint grip(plot.center().x(), waveform.thresholdLineY());
    QTest::mousePress(waveform.viewport(), Qt::LeftButton, {}, grip);
    QTest::mouseMove(waveform.viewport(), grip + QPoint(0, -20));
    QTest::mouseRelease(waveform.viewport(), Qt::LeftButton, {}, grip + QPoint(0, -20));
    QVERIFY(pulse.threshold() > before);
    const DecoderCommand moved = decoder.pendingCommands().back();
    QCOMPARE(moved.type, uint32_t(DecoderCommand::PulseThreshold));
    QCOMPARE(moved.argument.toDouble(), pulse.thresholdCurrent());
}

VELMORA_TEST_MAIN(LiveDisplaysEndToEndTest)
#include "tst_live_displays_e2e.moc"
