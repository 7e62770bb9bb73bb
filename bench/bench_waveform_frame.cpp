// One frame of the pressure waveform (both traces, labels every few pulses,
// autoscale on) for a 1,600-px plot at time scales x1 and x16; beside it the
// reference of filling one RGB32 image of the plot's size and drawing it
// turned, as a frame draws its canvas. Goal: a median frame under 6 ms, a
// tenth of the view's 60 ms timer.
#include "bench/BenchMain.h"
#include "decoder/PressureRange.h"
#include "decoder/PressureSettings.h"
#include "decoder/SampleRing.h"
#include "session/WaveformRenderer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kPlotWidth = 1600;
constexpr int kHeight = 400;
constexpr double kGoalMs = 6.0;
constexpr int kFrames = 200;
constexpr double kSlot = 75.0; // samples per pulse width

struct Scene {
    Scene()
    {
        settings.setDefaults();
        settings.setMa2Base(2500.0, -10000.0);
        settings.pumps()->setVisible(true);
        settings.pulse()->setAutoscale(true);
        settings.pumps()->setAutoscale(true);
        std::vector<float> pulses(SampleRing::size);
        for (size_t i = 0; i < pulses.size(); ++i) {
            const double phase = std::fmod(double(i), 4 * kSlot) / kSlot;
            pulses[i] = float(10.0 + (phase < 1.0 ? 0.4 * std::sin(M_PI * phase) : 0.0) + 0.01 * std::sin(i * 0.37));
        }
        raw.append(pulses);
        filtered.append(pulses);
        // A word of three symbols every few pulses.
        for (uint64_t start = 0; start < SampleRing::size; start += uint64_t(12 * kSlot))
            renderer.addLabel(start, {QStringLiteral("Inc: 45.00"), kSlot, 0x3'3'2'3});
    }

    SampleRing filtered;
    SampleRing raw;
    PressureSettings settings;
    WaveformRenderer renderer;
};

int axisWidth()
{
    QImage probe(8, 8, QImage::Format_RGB32);
    QPainter painter(&probe);
    return painter.fontMetrics().boundingRect(QStringLiteral(" 9999 ")).width();
}

double medianMs(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void BM_WaveformFrame(benchmark::State& state)
{
    auto scene = std::make_unique<Scene>();
    scene->renderer.setDecimate(state.range(0));
    QImage target(kPlotWidth + 2 * axisWidth(), kHeight, QImage::Format_RGB32);
    QImage canvas(kHeight, kPlotWidth, QImage::Format_RGB32);
    const WaveformSource source{&scene->filtered, &scene->raw, scene->settings.pulse(), scene->settings.pumps(), 10};
    std::vector<double> frames;
    std::vector<double> references;
    QElapsedTimer clock;
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) {
            QPainter painter(&target);
            clock.start();
            scene->renderer.draw(painter, source, 0);
            frames.push_back(double(clock.nsecsElapsed()) / 1e6);
            clock.start();
            canvas.fill(0xff252627u);
            painter.save();
            painter.translate(axisWidth(), kHeight);
            painter.rotate(-90);
            painter.drawImage(0, 0, canvas);
            painter.restore();
            references.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
    }
    if (scene->renderer.plotRect().width() != kPlotWidth)
        state.SkipWithError("the plot is not 1,600 px wide");
    state.counters["median_frame_ms"] = medianMs(frames);
    state.counters["ref_fill_and_draw_ms"] = medianMs(references);
    state.counters["goal_ms"] = kGoalMs;
}
BENCHMARK(BM_WaveformFrame)->Arg(1)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksIn<QApplication>(argc, argv);
}
