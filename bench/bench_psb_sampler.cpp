// The sampler's handling of one full sample answer (63 samples converted and
// handed to the ring's writer), against what the serial line can bring: at
// 38400 baud (10 bits a byte) a 260-byte answer plus its 12-byte request.
#include "comm/BiuFrame.h"
#include "comm/PsbSampler.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr double kSerialBytesPerSecond = 38400.0 / 10.0;
constexpr size_t kSamples = 63;

class StoppedClock : public LinkClock {
public:
    int64_t nanoseconds() const override { return 0; }
};

std::string sampleAnswer(uint32_t position)
{
    std::string frame{char(0xC6), char(0x4E), char(0x19), char(3 + 4 * kSamples), '\0', char(position >> 8),
                      char(position & 0xFF)};
    for (size_t i = 0; i < kSamples; ++i)
        frame += std::string{char(i), char(0x40), char(0x30), '\0'};
    frame += char(biuChecksum(frame));
    return frame;
}

std::string answerWithIdentity()
{
    std::string frame{char(0xC6), char(0x4E), '\0', char(12), 0, 0, 0, 1, 0, 0, 2, 3, 9, 0, 0, 0};
    frame += char(biuChecksum(frame));
    return frame;
}

void BM_SampleAnswer(benchmark::State& state)
{
    float sink = 0.0f;
    PsbSampler sampler([](const void*, size_t) { return true; }, std::make_shared<StoppedClock>());
    sampler.setSampleSink([&](std::span<const float> samples, bool) { sink += samples.back(); });
    sampler.start(false);
    sampler.onFrame(answerWithIdentity());
    sampler.onFrame({char(0xC6), char(0x4E), char(0x1F), 2, 0, 1, 0});
    sampler.onFrame({char(0xC6), char(0x4E), char(0x1F), 6, 0, 4, 0, 0, 100, 0, 0});
    // One answer for every buffer position the sampler can ask for.
    std::vector<std::string> answers;
    for (uint32_t position = 0; position < PsbSampler::bufferSize; ++position)
        answers.push_back(sampleAnswer(position));
    for (auto _ : state)
        benchmark::DoNotOptimize(sampler.onFrame(answers[sampler.readPosition()]));
    benchmark::DoNotOptimize(sink);
    state.counters["answers_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["ref_serial_answers_per_s"] = kSerialBytesPerSecond / double(answers[0].size() + 1 + 3 + 7);
}

} // namespace

BENCHMARK(BM_SampleAnswer);

BENCHMARK_MAIN();
