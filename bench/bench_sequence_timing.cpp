// The timing summary of a sequence line edit, worked out on every keystroke
// and for all eight sequences when the mode or a pulse width changes: eight
// summaries must fit in one 60 Hz frame.
#include "decoder/gui/MwdToolConfigHelpers.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double referenceSummariesPerSecond = 8 * 60.0;

void BM_SequenceSummary(benchmark::State& state, const char* text)
{
    const QByteArray sequence(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(MwdToolConfigHelpers::sequenceSummary("TSq1", sequence, 0.75));
    state.counters["summaries_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["ref_summaries_per_s"] = referenceSummariesPerSecond;
}

} // namespace

BENCHMARK_CAPTURE(BM_SequenceSummary, default_survey, "Inc:11:P Azm:11:P DipA:10:P Grav:10:P MagF:10:P Bat2 BatV:6");
BENCHMARK_CAPTURE(BM_SequenceSummary, default_tool_face, "20{aTFA:6:P;Gama:8:P}");
BENCHMARK_CAPTURE(BM_SequenceSummary, mixed_preset, "20{aTFA:6:P;Gama:8:P;aTFA:6:P;GV0:u12;aTFA:6:P;GV3:u12}");
BENCHMARK_CAPTURE(BM_SequenceSummary, sixteen_million_items, "255{255{255{aTFA:6:P Gama:8}}}");

BENCHMARK_MAIN();
