// The decoder end to end: a long synthetic recording fed through the raw ring
// of a running decoder thread (filter chain and pulse decoding), the feeder
// staying within a ring of the decoder's cursor, the pumps on throughout.
#include "decoder/DecoderFilterSettings.h"
#include "decoder/PressureDecoder.h"
#include "tests/support/DecoderTestClocks.h"
#include "tests/support/RecordingLogger.h"
#include "tests/support/MudPulseGenerator.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

constexpr double goalSamplesPerSecond = 4.32e6; // a day at 50 samples/s in one second
constexpr double recordingSamples = 4.4e6;

const std::vector<float>& recording()
{
    // Built once, on the first call, and shared by every iteration, so generating the recording is
    // never inside the timed span.
    static const std::vector<float> samples = [] {
        testsupport::MudPulseSignal signal;
        signal.offLevel = signal.onLevel;
        signal.noiseSigma = 0.02;
        testsupport::MudPulseGenerator generator(testsupport::MudPulseTool{}, signal);
        generator.quiet(10.0);
        const testsupport::MudPulseValues values{{"Inc", {12.5}}, {"Azm", {271.0}}, {"aTFA", {10, 100, 200, 300}},
                                                 {"Gama", {40, 80, 120}}};
        // Whole frames are appended until the position reaches recordingSamples, so the recording
        // can end up to one frame longer than 4.4e6 samples.
        while (generator.position() < recordingSamples)
            generator.frame(values, 10);
        return generator.samples();
    }();
    return samples;
}

// Polls every 100 µs, so each wait can overrun by up to that much. For the final wait, that
// overrun lands inside the timed span.
void waitUntil(const std::function<bool()>& done)
{
    while (!done())
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

void DecoderEndToEnd(benchmark::State& state)
{
    const std::vector<float>& samples = recording();
    const testsupport::MudPulseTool tool;
    size_t words = 0;
    for (auto _ : state) {
        auto logger = std::make_shared<RecordingLogger>();
        logger->setValue("tensor", QByteArray::fromStdString(tool.configurationText()), AbstractLogger::Raw);
        DecoderFilterSettings filter;
        filter.setPulseWidth(tool.pulseWidth);
        logger->setValue("filter", filter.toJson(), AbstractLogger::Json);
        auto clock = std::make_shared<SignalDecoderClock>();
        PressureDecoder decoder(logger, nullptr, clock);
        clock->follow(&decoder.filteredRing());
        decoder.start();
        // Timing starts only after the decoder has drained its pending commands, so thread
        // start-up is left out of the figure.
        waitUntil([&] { return decoder.pendingCommands().empty(); });

        const auto start = std::chrono::steady_clock::now();
        constexpr size_t chunk = 4096;
        for (size_t pos = 0; pos < samples.size();) {
            const size_t size = std::min(chunk, samples.size() - pos);
            // Backpressure: the append is held until it would leave at most one ring of raw
            // samples ahead of the decode cursor. For example, with count 10,000, cursor 9,000 and
            // a 4,096-sample chunk, 5,096 samples would be ahead, which passes only if the ring
            // holds at least that many.
            waitUntil([&] { return decoder.rawRing().count() + size - decoder.decodeCursor() <= SampleRing::size; });
            decoder.rawRing().append(std::span<const float>(samples.data() + pos, size));
            pos += size;
        }
        // The iteration ends once the filter chain has produced one filtered sample for every
        // input sample.
        waitUntil([&] { return decoder.filteredRing().count() == samples.size(); });
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // Only the last iteration's word count survives into the counter.
        words = logger->completeWords().size();
    }
    // An iteration-invariant rate multiplies the sample count by the iterations and divides by the
    // total manual time, giving samples per second.
    state.counters["samples_per_s"] =
        benchmark::Counter(double(samples.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["goal_samples_per_s"] = goalSamplesPerSecond;
    state.counters["decoded_words"] = double(words);
}

} // namespace

BENCHMARK(DecoderEndToEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
