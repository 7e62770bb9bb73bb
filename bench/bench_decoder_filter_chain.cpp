// Throughput of the decoder's default input filter chain beside its bare
// arithmetic: two dot products of the low pass's and the matched filter's
// tap lengths per sample, on plain arrays.
#include "decoder/DecoderFilterChain.h"
#include "decoder/DotProduct.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

constexpr double goalSamplesPerSecond = 4.32e6; // a day at 50 samples/s in one second
constexpr std::size_t blockSamples = 50000;

class DotProductReference {
public:
    // Each filter gets uniform weights of 1/n, and the line holds twice the low pass's tap count.
    DotProductReference(std::size_t firstTaps, std::size_t secondTaps)
        : m_first(firstTaps, 1.0 / firstTaps)
        , m_second(secondTaps, 1.0 / secondTaps)
        , m_line(2 * firstTaps, 0.5)
    {
    }

    // Slides over the line as the filters do, without their bookkeeping.
    double process(std::size_t sample) const
    {
        // Taking the offset modulo the low pass's tap count keeps every window start below that
        // count. With 64 taps, sample 100 starts at 36 and the first product reads entries 36 to
        // 99, which stays inside the 128-entry line.
        const double* line = m_line.data() + sample % m_first.size();
        return vrdsp::dotProduct(m_first.data(), line, m_first.size())
            + vrdsp::dotProduct(m_second.data(), line, m_second.size());
    }

private:
    std::vector<double> m_first;
    std::vector<double> m_second;
    std::vector<double> m_line;
};

std::vector<double> pulseSignal()
{
    std::vector<double> signal(blockSamples);
    // The signal is a 4.0 baseline with a 0.5 step over samples 0 to 49, 300 to 349 and so on (one
    // block of 50 in every six), plus a 0.01 sine ripple.
    for (std::size_t i = 0; i < signal.size(); ++i)
        signal[i] = 4.0 + ((i / 50) % 6 == 0 ? 0.5 : 0.0) + 0.01 * std::sin(0.37 * i);
    return signal;
}

void DefaultChain(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    DecoderFilterChain chain;
    const DotProductReference reference(chain.lowPass().tapCount(), chain.matchedFilter().tapCount());
    const std::vector<double> signal = pulseSignal();
    double chainSeconds = 0.0;
    double referenceSeconds = 0.0;

    for (auto _ : state) {
        const auto start = Clock::now();
        // The chain is never reset, so its filter state carries over from one iteration into the
        // next.
        for (const double x : signal)
            benchmark::DoNotOptimize(chain.process(x));
        const auto chainDone = Clock::now();
        for (std::size_t i = 0; i < signal.size(); ++i)
            benchmark::DoNotOptimize(reference.process(i));
        const auto referenceDone = Clock::now();

        const double chainTime = std::chrono::duration<double>(chainDone - start).count();
        chainSeconds += chainTime;
        referenceSeconds += std::chrono::duration<double>(referenceDone - chainDone).count();
        // Only the chain's time is reported as the iteration time. The reference's time is summed
        // separately for the counters.
        state.SetIterationTime(chainTime);
    }

    const double samples = static_cast<double>(state.iterations() * signal.size());
    state.counters["chain_samples_per_s"] = samples / chainSeconds;
    state.counters["reference_samples_per_s"] = samples / referenceSeconds;
    // A value above 1 means the chain takes longer per sample than its bare dot products.
    state.counters["chain_over_reference_time"] = chainSeconds / referenceSeconds;
    state.counters["goal_samples_per_s"] = goalSamplesPerSecond;
}

} // namespace

BENCHMARK(DefaultChain)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
