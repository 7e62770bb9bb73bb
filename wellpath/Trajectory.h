#pragma once

#include "wellpath/SurveyValues.h"

#include <QDateTime>
#include <QList>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// The well path of a survey track by the minimum-curvature method. The track
// keeps its stations; these functions work on views of them, in place.

// One station of a track seen by the trajectory computation.
struct StationRef {
    SurveyValues values;
    std::uint32_t& flags;
    std::int32_t& brId;
};

// What the trajectory needs of the well.
struct WellReference {
    double expectedTotalField = 0.0; // Be
    double expectedDip = 0.0;        // degrees
    double azimuthCorrection = 0.0;  // degrees, added to the absolute azimuth
    double sectionDirection = 0.0;   // radians, direction of the vertical section
};

// A place on the path, in metres.
struct PathPosition {
    double tvd = 0.0;
    double north = 0.0;
    double east = 0.0;
};

// A direction of the hole in radians, and the dogleg that led to it.
struct Direction {
    double inclination = 0.0;
    double azimuth = 0.0;
    double dogleg = 0.0;
};

// Angle in radians between two directions given in radians.
double doglegAngle(double inclination1, double azimuth1, double inclination2, double azimuth2);

// Ratio of the arc to the chord of a dogleg, for the position sums.
double ratioFactor(double dogleg);
double ratioFactorHalfStep(double dMD, double dogleg);

// The direction at fraction t of the arc from a to b; b.dogleg is the dogleg
// between them. The result's dogleg is the one from a. Opposite directions (a
// dogleg of a half turn) span no plane: their arc turns in the horizontal one,
// to the right of a's azimuth.
Direction interpolateDirection(const Direction& a, const Direction& b, double t);

// Recomputes a track whose stations are already in MD order: each station's
// own values (when fromSensors), working azimuths, interpolated stations,
// TVD, north, east, DLS and vertical section. Sets InTrajectory on the stations
// used and Modified on those whose stored values changed. A value that is no
// finite number, given or computed, is made absent, as the file keeps it.
void computeTrajectory(std::span<const StationRef> stations, const WellReference& well, bool fromSensors);

// TVD at md between the valid, not interpolated stations of a computed track;
// at a station's own MD that station's (the last one there with a position: a
// tie-in's given one); MwdNullValue before the first of them, beyond the last or on an
// empty track. A tie-in whose position was never given is where the computation
// placed it, and the arc after it starts there. When out is given, its MD, direction, position, DLS, VSect and
// flags (Valid + Interpolated) are written as well. What is no finite number is absent.
double interpolateAtMd(std::span<const StationRef> stations, double md, const WellReference& well,
                       const StationRef* out = nullptr);

// interpolateAtMd over many depths with one walk along the track: each call
// goes on from the stations that bracketed the previous depth, so rising depths
// cost one pass in all (a lower depth starts again from the track's start).
// The stations must not change while it is in use.
class MdInterpolator {
public:
    using Vector = std::array<double, 3>; // north, east, down

    MdInterpolator(std::vector<StationRef> stations, const WellReference& well);
    double at(double md, const StationRef* out = nullptr);

private:
    // The arc between two stations, kept while the depths stay on it.
    struct Arc {
        const StationRef* start = nullptr;
        const StationRef* end = nullptr;
        double startTvd = 0.0;
        double length = 0.0; // MD
        double dogleg = 0.0; // radians
        Vector startVector {};
        Vector endVector {};
        Vector turn {}; // across startVector, toward the end
    };
    // The station that counts at md (to a rounding), the last of them with a position, or c
    // there, a tie-in without one, and where the path reaches it; none when there is none.
    std::optional<std::pair<const StationRef*, PathPosition>> stationAtDepth(double md, const StationRef* c) const;
    // TVD alone, as exports ask it of every row.
    double tvdOnArc(const StationRef* p, const StationRef* c, double md);
    Arc arcBetween(const StationRef* p, const StationRef* c) const;

    Arc m_arc;
    std::vector<StationRef> m_stations;
    WellReference m_well;
    std::size_t m_next = 0;                  // the first station not yet passed
    const StationRef* m_previous = nullptr; // the last station passed that counts
    std::optional<PathPosition> m_previousPlace; // where the path reaches it; none on a track not computed
    double m_lastMd = -std::numeric_limits<double>::infinity();
};

// The most depths one interpolation request makes: a station every 10 cm over
// 10 km. A finer grid would hold the memory of millions of stations, and one of
// a micrometre more memory than there is.
inline constexpr double MaxInterpolationDepths = 100000;

// About how many depths interpolationDepths asks for with this step: the grid
// points from the first one past the first station up to the deepest station
// (one a station stands on may be left out), counted in long double so that a
// step of 1e-320 m or a span of 3.4e308 m has its count too. 0 for a step that
// is not positive or not finite.
long double interpolationDepthCount(std::span<const double> mds, double step);

// New depths on a grid of step metres between the stations, by their MDs in
// track order (absent ones skipped). Nothing for a step that is not positive
// or too fine to move a depth, nor when they would be more than
// MaxInterpolationDepths.
std::vector<double> interpolationDepths(std::span<const double> mds, double step);

// The order in which stations with these MDs, ids and times (ms since the epoch) must
// stand: by MD, those of equal MD by id as the file gives them (storingRank), then
// those without MD moved behind the last station whose time is earlier than their
// own. Entry k of the result is the old index of the new k-th station.
std::vector<int> stationOrderByMd(std::span<const double> mds, std::span<const std::int32_t> ids,
                                  std::span<const qint64> times);

// Sorts a track's stations (anything with values[], an id and a QDateTime time) by MD.
template <typename Station>
void sortStationsByMd(QList<Station>& stations)
{
    if (stations.size() < 2)
        return;
    std::vector<double> mds;
    std::vector<std::int32_t> ids;
    std::vector<qint64> times;
    mds.reserve(stations.size());
    ids.reserve(stations.size());
    times.reserve(stations.size());
    for (const Station& station : std::as_const(stations)) {
        // An MD that is no finite number is none: the computation makes it absent.
        mds.push_back(finiteOrAbsent(station.values[SurveyParam::MD]));
        ids.push_back(station.id);
        // An invalid time counts as earlier than any valid one.
        times.push_back(station.time.isValid() ? station.time.toMSecsSinceEpoch()
                                               : std::numeric_limits<qint64>::min());
    }
    const std::vector<int> order = stationOrderByMd(mds, ids, times);
    if (std::is_sorted(order.begin(), order.end()))
        return;
    QList<Station> sorted;
    sorted.reserve(stations.size());
    for (int index : order)
        sorted.append(std::move(stations[index]));
    stations = std::move(sorted);
}
