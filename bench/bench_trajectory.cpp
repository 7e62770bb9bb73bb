// Recomputing a whole survey track, as every edit of a track does: each
// station from its raw probe readings, then the minimum-curvature path.
#include "tests/support/SurveySensorModel.h"
#include "wellpath/SurveyFlag.h"
#include "wellpath/Trajectory.h"

#include <benchmark/benchmark.h>

#include <QList>

#include <array>
#include <cmath>

namespace {

constexpr int TrackStations = 100000;
constexpr double GoalStationsPerSecond = 1e6;
constexpr testsupport::EarthField Field {50000.0, 70.0};

struct Station {
    std::array<double, SurveyParam::StationValueCount> values;
    std::uint32_t flags = 0;
    std::int32_t brId = -1;
    QDateTime time;
};

// A long well: build, hold, turn, with the tool face rolling from station to station.
QList<Station> makeTrack()
{
    QList<Station> stations(TrackStations);
    for (int k = 0; k < TrackStations; ++k) {
        Station& s = stations[k];
        s.values.fill(MwdNullValue);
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
    QList<Station> stations = makeTrack();
    const WellReference well {Field.total, Field.dip, 7.5, 0.5};
    std::vector<StationRef> refs;
    for (auto _ : state) {
        sortStationsByMd(stations);
        refs.clear();
        refs.reserve(stations.size());
        for (Station& s : stations)
            refs.push_back({s.values, s.flags, s.brId});
        computeTrajectory(refs, well, true);
        benchmark::DoNotOptimize(stations.last().values[SurveyParam::TVD]);
    }
    state.counters["stations_per_s"] =
        benchmark::Counter(double(TrackStations) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["goal_stations_per_s"] = GoalStationsPerSecond;
}

} // namespace

BENCHMARK(recomputeTrack)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
