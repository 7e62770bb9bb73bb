#include "wellpath/Trajectory.h"

#include "project/UnsavedRows.h"
#include "wellpath/SurveyFlag.h"
#include "wellpath/SurveyMath.h"

#include <QtGlobal>

#include <cmath>
#include <numbers>
#include <numeric>
#include <optional>

using namespace SurveyParam;

namespace {

constexpr double SmallDogleg = 0.02;         // radians; below it the ratio factor is a series
constexpr double StraightDogleg = 1e-7;      // radians; below it interpolation is linear
// Radians short of a half turn: nearer, a + b no longer tells the arc's plane, and the
// ratio factor of the usual step grows without bound.
constexpr double HalfTurnMargin = 1e-3;
// Below this the part of the end direction across the start one is rounding: the
// directions are opposite, and the arc turns in the horizontal plane.
constexpr double OppositeDirections = 1e-7;
constexpr double DlsLength = 10.0;           // DLS is degrees per 10 m

bool hasFlag(const StationRef& station, std::uint32_t flag)
{
    return (station.flags & flag) != 0;
}

// Valid and with MD, working azimuth and inclination.
bool isValidStation(const StationRef& station)
{
    const auto& v = station.values;
    return hasFlag(station, SurveyFlag::Valid) && isPresent(v[MD]) && isPresent(v[AZwrk]) && isPresent(v[Inc]);
}

Direction storedDirection(const StationRef& station)
{
    return {toRadians(station.values[Inc]), toRadians(station.values[AZwrk]), 0.0};
}

using Position = PathPosition;

Position storedPosition(const StationRef& station)
{
    return {station.values[TVD], station.values[North], station.values[East]};
}

bool hasStoredPosition(const StationRef& station)
{
    const auto& v = station.values;
    return isPresent(v[TVD]) && isPresent(v[North]) && isPresent(v[East]);
}

// The position after a step of halfStep (dMD/2 times the ratio factor) from `from` in direction `a` to `b`.
Position stepPosition(const Position& from, const Direction& a, const Direction& b, double halfStep)
{
    return {from.tvd + (std::cos(a.inclination) + std::cos(b.inclination)) * halfStep,
            from.north + (std::sin(a.inclination) * std::cos(a.azimuth)
                          + std::sin(b.inclination) * std::cos(b.azimuth)) * halfStep,
            from.east + (std::sin(a.inclination) * std::sin(a.azimuth)
                         + std::sin(b.inclination) * std::sin(b.azimuth)) * halfStep};
}

using Vector = MdInterpolator::Vector;

// The unit vector of a direction: north, east, down.
Vector unitVector(const Direction& d)
{
    return {std::sin(d.inclination) * std::cos(d.azimuth), std::sin(d.inclination) * std::sin(d.azimuth),
            std::cos(d.inclination)};
}

double dot(const Vector& a, const Vector& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The unit vector across a, in the plane of the arc from a to b. Opposite
// directions span no plane: the arc then turns in the horizontal one, to the
// right of a's azimuth (which a vertical a keeps), so that every route along
// it takes the same half circle.
Vector turnVector(const Direction& a, const Direction& b)
{
    const Vector va = unitVector(a);
    const Vector vb = unitVector(b);
    const double along = dot(va, vb);
    const Vector across {vb[0] - along * va[0], vb[1] - along * va[1], vb[2] - along * va[2]};
    const double norm = std::sqrt(dot(across, across));
    if (norm < OppositeDirections)
        return {-std::sin(a.azimuth), std::cos(a.azimuth), 0.0};
    return {across[0] / norm, across[1] / norm, across[2] / norm};
}

bool nearHalfTurn(double dogleg)
{
    return dogleg > std::numbers::pi - HalfTurnMargin;
}

// The direction a fraction t along the arc of angle dogleg from a to b (turning
// toward `turn`, turnVector's), as a vector.
Vector alongArc(const Vector& a, const Vector& b, const Vector& turn, double dogleg, double t)
{
    if (nearHalfTurn(dogleg)) {
        const double angle = t * dogleg;
        return {a[0] * std::cos(angle) + turn[0] * std::sin(angle), a[1] * std::cos(angle) + turn[1] * std::sin(angle),
                a[2] * std::cos(angle) + turn[2] * std::sin(angle)};
    }
    double wa = 1.0 - t;
    double wb = t;
    if (std::fabs(dogleg) >= StraightDogleg) {
        wa = std::sin((1.0 - t) * dogleg) / std::sin(dogleg);
        wb = std::sin(t * dogleg) / std::sin(dogleg);
    }
    return {a[0] * wa + b[0] * wb, a[1] * wa + b[1] * wb, a[2] * wa + b[2] * wb};
}

// The chord of an arc near a half turn over its length.
double chordPerLength(double dogleg)
{
    return std::sin(dogleg / 2.0) / (dogleg / 2.0);
}

// The position s along the arc of angle dogleg from direction a, where it runs in
// direction b. Near a half turn a + b is rounding and the ratio factor without
// bound, so the chord goes along the direction halfway instead.
Position arcStep(const Position& from, const Direction& a, const Direction& b, double s, double dogleg)
{
    if (!nearHalfTurn(dogleg))
        return stepPosition(from, a, b, ratioFactorHalfStep(s, dogleg));
    const Vector va = unitVector(a);
    const Vector halfway = alongArc(va, unitVector(b), turnVector(a, b), dogleg, 0.5);
    const double chord = s * chordPerLength(dogleg);
    return {from.tvd + chord * halfway[2], from.north + chord * halfway[0], from.east + chord * halfway[1]};
}

double verticalSection(const Position& p, double sectionDirection)
{
    return std::cos(std::fabs(sectionDirection - std::atan2(p.east, p.north)))
           * std::sqrt(p.north * p.north + p.east * p.east);
}

double doglegSeverity(double dogleg, double dMD)
{
    return normalizedDegrees(dogleg) / dMD * DlsLength;
}

// Writes the direction of an interpolated station; the absolute and raw
// azimuths are the working one without the well's correction.
void writeDirection(SurveyValues v, const Direction& direction, double azimuthCorrection)
{
    v[Inc] = normalizedDegrees(direction.inclination);
    v[AZwrk] = normalizedDegrees(direction.azimuth);
    v[AZabs] = v[AZraw] = wrapDegrees(v[AZwrk] - azimuthCorrection);
}

// First pass: each station's own values, working azimuth and working direction.
void directionPass(std::span<const StationRef> stations, std::vector<Direction>& work,
                   const WellReference& well, bool fromSensors)
{
    std::optional<Direction> last;
    for (std::size_t i = 0; i < stations.size(); ++i) {
        const StationRef& station = stations[i];
        auto v = station.values;
        station.flags &= ~std::uint32_t(SurveyFlag::InTrajectory);
        if (fromSensors)
            recomputeStation(v, station.flags, well.expectedTotalField, well.expectedDip);
        if (isPresent(v[AZabs]))
            v[AZwrk] = wrapDegrees(v[AZabs] + well.azimuthCorrection);
        if (hasFlag(station, SurveyFlag::Interpolated)) {
            v[Inc] = v[AZwrk] = v[AZabs] = v[AZraw] = MwdNullValue;
        } else if (isValidStation(station)) {
            station.flags |= SurveyFlag::InTrajectory;
            work[i] = storedDirection(station);
            if (last)
                work[i].dogleg = doglegAngle(last->inclination, last->azimuth, work[i].inclination, work[i].azimuth);
            last = work[i];
        }
    }
}

bool isRealTrajectoryStation(const StationRef& station)
{
    return hasFlag(station, SurveyFlag::InTrajectory) && !hasFlag(station, SurveyFlag::Interpolated);
}

// Second pass: interpolated stations take the direction of the arc between the
// real trajectory stations around them; those outside stay out.
void interpolationPass(std::span<const StationRef> stations, std::vector<Direction>& work, const WellReference& well)
{
    const std::size_t none = stations.size();
    std::vector<std::size_t> nextReal(stations.size(), none);
    for (std::size_t i = stations.size(); i-- > 1;)
        nextReal[i - 1] = isRealTrajectoryStation(stations[i]) ? i : nextReal[i];

    std::size_t p = none;
    for (std::size_t i = 0; i < stations.size(); ++i) {
        const StationRef& station = stations[i];
        if (!hasFlag(station, SurveyFlag::Interpolated)) {
            if (hasFlag(station, SurveyFlag::InTrajectory))
                p = i;
            continue;
        }
        const std::size_t j = nextReal[i];
        // Without a depth it has no place on the arc: its fraction would lie far outside 0 to 1.
        if (p == none || j == none || !isPresent(station.values[MD]))
            continue;
        const double mdP = stations[p].values[MD];
        const double span = stations[j].values[MD] - mdP;
        // Two real stations at one depth: the interpolated one between them takes the first's direction.
        const double t = span != 0.0 ? (station.values[MD] - mdP) / span : 0.0;
        work[i] = interpolateDirection(work[p], work[j], t);
        station.flags |= SurveyFlag::InTrajectory;
        station.brId = stations[p].brId;
        writeDirection(station.values, work[i], well.azimuthCorrection);
    }
}

void clearPosition(const StationRef& station)
{
    auto v = station.values;
    const bool any = isPresent(v[DLS]) || isPresent(v[TVD]) || isPresent(v[North]) || isPresent(v[East])
                     || isPresent(v[VSect]);
    if (!any)
        return;
    v[DLS] = v[TVD] = v[North] = v[East] = v[VSect] = MwdNullValue;
    station.flags |= SurveyFlag::Modified;
}

void writeSection(const StationRef& station, double section)
{
    auto v = station.values;
    if (!qFuzzyCompare(v[VSect], section)) {
        v[VSect] = section;
        station.flags |= SurveyFlag::Modified;
    }
}

void writePosition(const StationRef& station, const Position& p, double sectionDirection)
{
    auto v = station.values;
    if (!qFuzzyCompare(v[North], p.north) || !qFuzzyCompare(v[East], p.east) || !qFuzzyCompare(v[TVD], p.tvd)) {
        v[TVD] = p.tvd;
        v[North] = p.north;
        v[East] = p.east;
        station.flags |= SurveyFlag::Modified;
    }
    writeSection(station, verticalSection(p, sectionDirection));
}

// Third pass: positions by minimum curvature from the previous real trajectory
// station; a tie-in restarts from its given position.
void positionPass(std::span<const StationRef> stations, const std::vector<Direction>& work, double sectionDirection)
{
    const std::size_t none = stations.size();
    std::size_t q = none;
    Position atQ; // where the path reaches station q
    for (std::size_t i = 0; i < stations.size(); ++i) {
        const StationRef& station = stations[i];
        if (!hasFlag(station, SurveyFlag::InTrajectory)) {
            if (!hasFlag(station, SurveyFlag::TieIn))
                clearPosition(station);
            continue;
        }
        auto v = station.values;
        const bool tieIn = hasFlag(station, SurveyFlag::TieIn);
        const bool given = tieIn && hasStoredPosition(station);
        Position position;
        if (q != none) {
            const double dMD = v[MD] - stations[q].values[MD];
            const double dogleg = work[i].dogleg;
            const double dls = dMD != 0.0 ? doglegSeverity(dogleg, dMD) : 0.0;
            // A given position leaves the stored values alone, so a changed DLS
            // must see to its own storing: interpolation reads the arc from it.
            if (given && v[DLS] != dls)
                station.flags |= SurveyFlag::Modified;
            v[DLS] = dls;
            position = given ? storedPosition(station) : arcStep(atQ, work[q], work[i], dMD, dogleg);
        } else if (given) {
            // The first station of the path: no arc ends in it, so its DLS is the operator's.
            position = storedPosition(station);
        } else {
            if (v[DLS] != 0.0)
                station.flags |= SurveyFlag::Modified;
            v[DLS] = 0.0;
        }
        // A tie-in's position is only ever what was given: one without it is placed
        // like any other station, but were that written, the next computation would
        // take it as given and no longer follow a change above it.
        if (given)
            writeSection(station, verticalSection(position, sectionDirection));
        else if (tieIn)
            writeSection(station, MwdNullValue);
        else
            writePosition(station, position, sectionDirection);
        if (!hasFlag(station, SurveyFlag::Interpolated)) {
            q = i;
            atQ = position;
        }
    }
}

} // namespace

double doglegAngle(double inclination1, double azimuth1, double inclination2, double azimuth2)
{
    const double di = std::sin((inclination2 - inclination1) / 2.0);
    const double da = std::sin((azimuth2 - azimuth1) / 2.0);
    const double s = std::sqrt(di * di + std::sin(inclination1) * std::sin(inclination2) * da * da);
    // Rounding can lift the sine of a half-turn above 1.
    return 2.0 * std::asin(std::min(1.0, s));
}

double ratioFactor(double dogleg)
{
    if (dogleg >= SmallDogleg)
        return std::tan(dogleg / 2.0) / (dogleg / 2.0);
    const double u = dogleg * dogleg;
    return 1.0 + (u / 12.0) * (1.0 + (u / 10.0) * (1.0 + (u / 168.0) * (1.0 + 31.0 * u / 18.0)));
}

double ratioFactorHalfStep(double dMD, double dogleg)
{
    return dMD * 0.5 * ratioFactor(dogleg);
}

Direction interpolateDirection(const Direction& a, const Direction& b, double t)
{
    const Vector v = alongArc(unitVector(a), unitVector(b), turnVector(a, b), b.dogleg, t);
    return {std::atan2(std::sqrt(v[0] * v[0] + v[1] * v[1]), v[2]), std::atan2(v[1], v[0]), t * b.dogleg};
}

namespace {

// Values that are no finite number are absent, in memory as in the file; one
// that overflowed is absent too. A station changed so is stored again.
void keepFiniteStations(std::span<const StationRef> stations)
{
    for (const StationRef& station : stations) {
        if (keepFiniteValues(station.values))
            station.flags |= SurveyFlag::Modified;
    }
}

} // namespace

void computeTrajectory(std::span<const StationRef> stations, const WellReference& well, bool fromSensors)
{
    keepFiniteStations(stations);
    std::vector<Direction> work(stations.size());
    directionPass(stations, work, well, fromSensors);
    interpolationPass(stations, work, well);
    positionPass(stations, work, well.sectionDirection);
    keepFiniteStations(stations);
}

namespace {

bool countsForInterpolation(const StationRef& station)
{
    return isValidStation(station) && !hasFlag(station, SurveyFlag::Interpolated);
}

// A track that was never computed has no positions to start from.
bool isComputedArc(const std::optional<Position>& atP, const StationRef* c)
{
    return atP && c && isPresent(c->values[DLS]);
}

// Where the path reaches a station, q being the one before it that counts and
// atQ where the path reaches q: its stored position, or for a tie-in whose
// position was never given the one the computation placed it at.
std::optional<Position> placeOnPath(const StationRef* q, const std::optional<Position>& atQ,
                                    const StationRef& station)
{
    if (hasStoredPosition(station))
        return storedPosition(station);
    if (!hasFlag(station, SurveyFlag::TieIn) || !isPresent(station.values[DLS]))
        return std::nullopt;
    if (!q)
        return Position{}; // the path starts at the first station
    if (!atQ)
        return std::nullopt;
    const double dMD = station.values[MD] - q->values[MD];
    return arcStep(*atQ, storedDirection(*q), storedDirection(station), dMD,
                   toRadians(station.values[DLS] / DlsLength * dMD));
}

// Depths so near that one stands for the other: a grid depth a rounding off a station's MD is at it.
bool atSameDepth(double a, double b)
{
    return a == b || std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

// A station of a computed track asked at its own depth, where the path reaches it (for a tie-in
// the position given, which no arc from the station above reaches), written to out when given; its TVD.
double stationAt(const StationRef& station, const Position& place, double md, const WellReference& well,
                 const StationRef* out)
{
    if (out) {
        auto o = out->values;
        o[MD] = md;
        o[TVD] = place.tvd;
        o[North] = place.north;
        o[East] = place.east;
        out->flags = SurveyFlag::Valid | SurveyFlag::Interpolated;
        writeDirection(o, storedDirection(station), well.azimuthCorrection);
        o[DLS] = station.values[DLS];
        o[VSect] = verticalSection(place, well.sectionDirection);
    }
    return place.tvd;
}

// The station at md on the arc from p (before md, reached at atP) to c (at or after it), written to out; its TVD.
double interpolateBetween(const StationRef* p, const std::optional<Position>& atP, const StationRef* c, double md,
                          const WellReference& well, const StationRef& out)
{
    out.values[MD] = md;
    if (!isComputedArc(atP, c))
        return MwdNullValue;

    // p lies strictly before md and c at or after it, so dMD and s are above 0.
    const double dMD = c->values[MD] - p->values[MD];
    const double s = md - p->values[MD];
    Direction from = storedDirection(*p);
    Direction to = storedDirection(*c);
    to.dogleg = toRadians(c->values[DLS] / DlsLength * dMD);
    const Direction at = interpolateDirection(from, to, s / dMD);
    const Position position = arcStep(*atP, from, at, s, at.dogleg);
    auto v = out.values;
    v[TVD] = position.tvd;
    v[North] = position.north;
    v[East] = position.east;
    out.flags = SurveyFlag::Valid | SurveyFlag::Interpolated;
    writeDirection(v, at, well.azimuthCorrection);
    v[DLS] = doglegSeverity(at.dogleg, s);
    v[VSect] = verticalSection(position, well.sectionDirection);
    return position.tvd;
}

} // namespace

double interpolateAtMd(std::span<const StationRef> stations, double md, const WellReference& well,
                       const StationRef* out)
{
    return MdInterpolator(std::vector<StationRef>(stations.begin(), stations.end()), well).at(md, out);
}

MdInterpolator::MdInterpolator(std::vector<StationRef> stations, const WellReference& well)
    : m_stations(std::move(stations))
    , m_well(well)
{
}

double MdInterpolator::at(double md, const StationRef* out)
{
    // Not (md >= last): a NaN depth starts again too, and finds no bracket.
    if (!(md >= m_lastMd)) {
        m_next = 0;
        m_previous = nullptr;
        m_previousPlace.reset();
    }
    m_lastMd = md;
    // Pass every station that lies before md; the first one that counts and does not is c.
    const StationRef* c = nullptr;
    for (; m_next < m_stations.size(); ++m_next) {
        const StationRef& station = m_stations[m_next];
        if (!countsForInterpolation(station))
            continue;
        if (!(station.values[MD] < md)) {
            c = &station;
            break;
        }
        m_previousPlace = placeOnPath(m_previous, m_previousPlace, station);
        m_previous = &station;
    }
    const std::optional<std::pair<const StationRef*, Position>> own = stationAtDepth(md, c);
    if (!out)
        return finiteOrAbsent(own ? stationAt(*own->first, own->second, md, m_well, nullptr) : tvdOnArc(m_previous, c, md));
    const double tvd = own ? stationAt(*own->first, own->second, md, m_well, out)
                           : interpolateBetween(m_previous, m_previousPlace, c, md, m_well, *out);
    keepFiniteValues(out->values);
    return finiteOrAbsent(tvd);
}

std::optional<std::pair<const StationRef*, PathPosition>> MdInterpolator::stationAtDepth(double md,
                                                                                        const StationRef* c) const
{
    // The path goes on from the last of the stations at one depth (a tie-in after
    // the station it replaces) that has a position; the lookup keeps its place for
    // the next depth.
    const StationRef* found = nullptr;
    for (std::size_t i = m_next; i < m_stations.size(); ++i) {
        const StationRef& station = m_stations[i];
        if (!countsForInterpolation(station))
            continue;
        if (!atSameDepth(station.values[MD], md))
            break;
        if (hasStoredPosition(station))
            found = &station;
    }
    if (found)
        return std::pair(found, storedPosition(*found));
    // A tie-in whose position was never given stands where the path places it: at the
    // path's start when it is the first station, which no arc reaches.
    if (c && atSameDepth(c->values[MD], md)) {
        if (const std::optional<Position> place = placeOnPath(m_previous, m_previousPlace, *c))
            return std::pair(c, *place);
    }
    return std::nullopt;
}

double MdInterpolator::tvdOnArc(const StationRef* p, const StationRef* c, double md)
{
    if (!isComputedArc(m_previousPlace, c))
        return MwdNullValue;
    if (p != m_arc.start || c != m_arc.end)
        m_arc = arcBetween(p, c);
    // Only the vertical component of the direction at md is needed; the arc from p to it turns by t × dogleg.
    const double s = md - p->values[MD];
    const double t = s / m_arc.length;
    const double turned = t * m_arc.dogleg;
    if (nearHalfTurn(turned)) {
        const Vector halfway = alongArc(m_arc.startVector, m_arc.endVector, m_arc.turn, m_arc.dogleg, t / 2.0);
        return m_arc.startTvd + s * chordPerLength(turned) * halfway[2];
    }
    const Vector v = alongArc(m_arc.startVector, m_arc.endVector, m_arc.turn, m_arc.dogleg, t);
    const double norm = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    const double cosAt = norm > 0.0 ? v[2] / norm : 1.0;
    return m_arc.startTvd + (m_arc.startVector[2] + cosAt) * ratioFactorHalfStep(s, turned);
}

MdInterpolator::Arc MdInterpolator::arcBetween(const StationRef* p, const StationRef* c) const
{
    const Direction from = storedDirection(*p);
    const Direction to = storedDirection(*c);
    const double length = c->values[MD] - p->values[MD];
    return {p,          c, m_previousPlace->tvd, length, toRadians(c->values[DLS] / DlsLength * length),
            unitVector(from), unitVector(to), turnVector(from, to)};
}

namespace {

bool isUsableStep(double step)
{
    return step > 0.0 && std::isfinite(step);
}

// The first grid depth lies between half a step and one and a half steps past the first station.
double firstGridDepth(double firstMd, double step)
{
    return std::round((firstMd + step) / step) * step;
}

} // namespace

long double interpolationDepthCount(std::span<const double> mds, double step)
{
    if (!isUsableStep(step))
        return 0.0L;
    std::optional<double> firstMd;
    std::optional<double> deepest;
    for (double md : mds) {
        if (!isPresent(md))
            continue;
        if (!firstMd)
            firstMd = md;
        deepest = std::max(deepest.value_or(md), md);
    }
    if (!firstMd)
        return 0.0L;
    // In long double: a step of 1e-320 m counts its depths there, and a last MD near
    // the largest double less a negative first one does not overflow.
    const long double wide = step;
    const long double first = std::round((static_cast<long double>(*firstMd) + wide) / wide) * wide;
    if (!(*deepest > first))
        return 0.0L;
    return std::ceil((static_cast<long double>(*deepest) - first) / wide);
}

std::vector<double> interpolationDepths(std::span<const double> mds, double step)
{
    std::vector<double> depths;
    if (!isUsableStep(step) || interpolationDepthCount(mds, step) > MaxInterpolationDepths)
        return depths;
    std::optional<double> next;
    for (double md : mds) {
        if (!isPresent(md))
            continue;
        if (!next)
            next = firstGridDepth(md, step);
        if (md == *next)
            *next += step;
        while (md > *next) {
            depths.push_back(*next);
            const double following = *next + step;
            // A step below the resolution of the depths would never leave this one.
            if (following == *next)
                return {};
            *next = following;
        }
    }
    return depths;
}

std::vector<int> stationOrderByMd(std::span<const double> mds, std::span<const std::int32_t> ids,
                                  std::span<const qint64> times)
{
    std::vector<int> order(mds.size());
    std::iota(order.begin(), order.end(), 0);
    if (order.size() < 2)
        return order;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (mds[a] < mds[b] || mds[b] < mds[a])
            return mds[a] < mds[b];
        return storingRank(ids[a]) < storingRank(ids[b]);
    });

    // Stations without MD came first; each goes behind the last station measured before it.
    const std::size_t count = order.size();
    std::size_t n = 0;
    while (n < count) {
        const double md = mds[order[n]];
        if (md > 0.0)
            break;
        if (isPresent(md)) {
            ++n;
            continue;
        }
        const qint64 time = times[order[n]];
        std::size_t j = count - 1;
        while (j >= 1 && times[order[j]] >= time)
            --j;
        if (j == 0) {
            ++n;
            continue;
        }
        if (j > n)
            std::rotate(order.begin() + n, order.begin() + n + 1, order.begin() + j + 1);
        else
            std::rotate(order.begin() + j, order.begin() + n, order.begin() + n + 1);
    }
    return order;
}
