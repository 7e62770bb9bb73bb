// The depth offset search of the profile comparison: 600 candidate offsets over
// two 2,000-station profiles. The search walks profile #2 once per candidate;
// beside it the same differences from wpSurveyTrack::interpolateAtMd, which walks
// the track from its start for every station.
//
// It runs without a GUI application: on a processor with AVX-512, glibc's string
// functions that Qt's GUI start-up calls leave the vector registers' upper halves
// in use, and the SSE-encoded math of that thread then runs about 15 times slower
// (a vzeroupper or glibc.cpu.hwcaps=-AVX512F lifts it). That is no cost of the search.
#include "bench/BenchMain.h"
#include "project/MwdWell.h"
#include "wellpath/ProfileComparison.h"
#include "wellpath/wpSurveyTrack.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cmath>
#include <numbers>

namespace {

constexpr int ProfileStations = 2000;
constexpr double GoalSeconds = 1.0;

QList<SurveyStation> makeStations(double mdShift)
{
    QList<SurveyStation> stations(ProfileStations);
    for (int k = 0; k < ProfileStations; ++k) {
        SurveyStation& s = stations[k];
        s.flags = SurveyFlag::Valid;
        s.values[SurveyParam::MD] = 100.0 + 10.0 * k + mdShift;
        s.values[SurveyParam::Inc] = 45.0 + 40.0 * std::sin(k * 0.013);
        s.values[SurveyParam::AZraw] = std::fmod(200.0 + 90.0 * std::sin(k * 0.007) + 360.0, 360.0);
    }
    return stations;
}

struct Profiles {
    wpSurveyTrack first;
    wpSurveyTrack second;

    Profiles()
        : first(nullptr, MwdWell::instance(), {-1, MwdSurveys::OperatorTrackNumber, QStringLiteral("#1")},
                makeStations(0.0), nullptr)
        , second(nullptr, MwdWell::instance(), {-2, MwdSurveys::OperatorTrackNumber, QStringLiteral("#2")},
                 makeStations(4.2), nullptr)
    {
        first.recalculate();
        second.recalculate();
    }
};

void reportGoal(benchmark::State& state)
{
    state.counters["goal_s"] = GoalSeconds;
}

void findOffsetOneWalkPerCandidate(benchmark::State& state)
{
    Profiles profiles;
    for (auto _ : state) {
        const OffsetSearch search = findDepthOffset(profiles.first, profiles.second, SurveyParam::Inc, {});
        benchmark::DoNotOptimize(search.offset);
    }
    reportGoal(state);
}

// The same spreads with one walk from the track's start per station.
void findOffsetWalkPerStation(benchmark::State& state)
{
    Profiles profiles;
    SurveyStation scratch;
    for (auto _ : state) {
        double best = 1e300;
        for (int i = 0; i < OffsetCandidateCount; ++i) {
            std::vector<double> differences;
            for (const SurveyStation& station : profiles.first.stations()) {
                if (profiles.second.interpolateAtMd(station.value(SurveyParam::MD) - offsetCandidate(i), &scratch)
                    == MwdNullValue)
                    continue;
                differences.push_back(station.value(SurveyParam::Inc) - scratch.value(SurveyParam::Inc));
            }
            best = std::min(best, valueStatistics(differences).deviation);
        }
        benchmark::DoNotOptimize(best);
    }
    reportGoal(state);
}

} // namespace

BENCHMARK(findOffsetOneWalkPerCandidate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(findOffsetWalkPerStation)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    int appArgc = 1;
    QCoreApplication app(appArgc, argv);
    return runRegisteredBenchmarks(argc, argv);
}
