// Recomputing a whole survey track, as every edit of a track does: each
// station from its raw probe readings, then the minimum-curvature path. The
// track has no database binding, so nothing is stored.
#include "bench/BenchMain.h"
#include "project/MwdWell.h"
#include "tests/support/SurveySensorModel.h"
#include "wellpath/wpSurveyTrack.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cmath>
#include <numbers>

namespace {

constexpr int TrackStations = 100000;
constexpr double GoalStationsPerSecond = 1e6;
constexpr testsupport::EarthField Field {50000.0, 70.0};

// A long well: build, hold, turn, with the tool face rolling from station to station.
QList<SurveyStation> makeStations()
{
    QList<SurveyStation> stations(TrackStations);
    for (int k = 0; k < TrackStations; ++k) {
        SurveyStation& s = stations[k];
        s.values[SurveyParam::MD] = 100.0 + 10.0 * k;
        const std::uint32_t sensor = k % 2 ? SurveyFlag::SensorYst48R : SurveyFlag::SensorUvk;
        s.flags = SurveyFlag::Valid | SurveyFlag::FromSensors | sensor;
        const testsupport::ProbeOrientation orientation {5.0 + 80.0 * std::sin(k * 1e-4), std::fmod(30.0 + 0.01 * k, 360.0),
                                                         std::fmod(37.0 * k, 360.0)};
        testsupport::writeProbeReadings(s.values, orientation, Field, sensor);
    }
    return stations;
}

void recomputeTrack(benchmark::State& state)
{
    MwdWell* well = MwdWell::instance();
    well->data.be = Field.total;
    well->data.dip = Field.dip;
    well->data.azimuthCorrection = 7.5;
    well->data.targetDirection = 30.0 * std::numbers::pi / 180.0;
    wpSurveyTrack track(nullptr, well, {-1, MwdSurveys::OperatorTrackNumber, QStringLiteral("Bench")}, makeStations(),
                        nullptr);
    for (auto _ : state) {
        track.recalculate();
        benchmark::DoNotOptimize(track.stations().last().values[SurveyParam::TVD]);
    }
    state.counters["stations_per_s"] =
        benchmark::Counter(double(TrackStations) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["goal_stations_per_s"] = GoalStationsPerSecond;
}

} // namespace

BENCHMARK(recomputeTrack)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The well holds a logo pixmap, which wants a GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int appArgc = 1;
    QGuiApplication app(appArgc, argv);
    return runRegisteredBenchmarks(argc, argv);
}
