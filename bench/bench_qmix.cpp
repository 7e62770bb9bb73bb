// Frame encoding and parsing, and text tokenizing, against the rates the
// links can bring: the receiver-box serial line at 38400 baud (10 bits a
// byte) is the busiest tool-bus path.
#include "comm/MwdConfiguration.h"
#include "comm/QMixFrame.h"
#include "comm/QMixToken.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// 38400 baud at 10 bits a byte gives 3840 bytes a second, the rate every ref_serial counter in
// this file is built from.
constexpr double kSerialBytesPerSecond = 38400.0 / 10.0;

const QMixMessage kReply{"WCom01MWDx20", "RxDT:30;TxDT:45;SyTy:\"1111\";NSyP:3;IncT:5.0;ModN:1;PW1:1.5"};
// The explicit length makes the string keep its zero byte and the bytes after it, instead of
// ending at the first zero.
const QMixMessage kBinaryReply{"WCom01MWDx20", std::string("rcd(\x10\x03\x00\x01\x02\x10\x7f\xff)", 14)};

// frames_per_s is the iteration count turned into a rate over the measured time;
// ref_serial_frames_per_s divides 3840 bytes/s by the frame size, so a 128-byte frame gives 30
// frames a second and the two counters read side by side.
void setFrameCounters(benchmark::State& state, std::size_t frameBytes)
{
    state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["ref_serial_frames_per_s"] = kSerialBytesPerSecond / double(frameBytes);
}

void BM_EncodeFrame(benchmark::State& state, const QMixMessage& message)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeQMixFrame(message, true));
    // The size comes from one more encode after the loop, so the timed loop holds only the
    // encoding itself.
    setFrameCounters(state, encodeQMixFrame(message, true).size());
}

void BM_ParseFrame(benchmark::State& state, const QMixMessage& message)
{
    // The frame is encoded once before the loop, so only parsing is timed, and one parser object
    // is reused for every iteration.
    const std::string frame = encodeQMixFrame(message, true);
    QMixFrameParser parser;
    for (auto _ : state) {
        const bool ok = parser.parse(frame, false);
        benchmark::DoNotOptimize(ok);
    }
    setFrameCounters(state, frame.size());
}

void BM_Tokenize(benchmark::State& state)
{
    const std::string_view text = defaultMwdConfiguration;
    for (auto _ : state) {
        const QMixTokenList list = tokenizeQMixText(text);
        benchmark::DoNotOptimize(list.tokens.data());
    }
    // SetBytesProcessed makes the library report bytes a second as well; MB_per_s is the same
    // figure divided by 1e6, and the serial reference becomes 0.00384 MB/s.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    state.counters["MB_per_s"] = benchmark::Counter(double(state.iterations()) * double(text.size()) / 1e6,
                                                    benchmark::Counter::kIsRate);
    state.counters["ref_serial_MB_per_s"] = kSerialBytesPerSecond / 1e6;
}

} // namespace

// Each benchmark runs on both the text reply and the binary reply, under the names given as the
// second argument.
BENCHMARK_CAPTURE(BM_EncodeFrame, text_form, kReply);
BENCHMARK_CAPTURE(BM_EncodeFrame, binary_form, kBinaryReply);
BENCHMARK_CAPTURE(BM_ParseFrame, text_form, kReply);
BENCHMARK_CAPTURE(BM_ParseFrame, binary_form, kBinaryReply);
BENCHMARK(BM_Tokenize);

BENCHMARK_MAIN();
