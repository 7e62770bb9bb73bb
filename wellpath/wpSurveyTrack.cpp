/*
 * Holds one track's survey stations in a QList and routes most changes through
 * recomputeTrajectory: sort by MD, compute the trajectory over StationRef views of the rows, then
 * save, which stores through the optional MwdDatabaseTrack and emits dataChanged. Each station in
 * memory gets a process-wide key when loaded or appended, so callers holding copies or row numbers
 * can find the same station again after a re-sort through rowOf, keysOf and rowsOf. Appended
 * stations carry id -1 until the database stores them. The same stations also yield trajectory
 * places for plotting and the nearest place to a point.
 */
#include "wellpath/wpSurveyTrack.h"

#include "project/MwdDatabaseTrack.h"
#include "project/MwdWell.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_set>

using namespace SurveyParam;

namespace {

// Guards valueRate before it reads has(id) and value(id) with an id the caller passed.
bool isStationValueId(int id)
{
    return id >= 0 && id < StationValueCount;
}

// What an edit may change of a decoded station besides its comment and sensor type.
constexpr std::array DecodedEditableIds {MD, TVD, North, East};

} // namespace

wpSurveyTrack::wpSurveyTrack(QObject* parent, MwdWell* well, const MwdSurveys::Entry& entry,
                             QList<SurveyStation> stations, MwdDatabaseTrack* database)
    : QObject(parent)
    , m_well(well)
    , m_entry(entry)
    , m_stations(std::move(stations))
    , m_database(database)
{
    // Stations loaded from the database keep their ids; the key is what tells them apart from
    // copies handed out later.
    for (SurveyStation& station : m_stations)
        giveKey(station);
}

// Keys are never given twice in the program's life: a copy made of another file's
// track, opened before, names nothing in this one.
void wpSurveyTrack::giveKey(SurveyStation& station)
{
    // Pre-increment from 0 makes the first key 1, so key 0 is left for copies never given one,
    // which rowOf then looks up by id.
    static std::atomic<uint64_t> lastKey {0};
    station.key = ++lastKey;
}

wpSurveyTrack::~wpSurveyTrack() = default;

WellReference wpSurveyTrack::wellReference() const
{
    const WellData& data = m_well->data;
    return {data.be, data.dip, data.azimuthCorrection, data.targetDirection};
}

std::vector<StationRef> wpSurveyTrack::stationRefs()
{
    std::vector<StationRef> refs;
    // Built fresh on each call, after any sort, so each ref follows the current row order.
    refs.reserve(m_stations.size());
    for (SurveyStation& station : m_stations)
        refs.push_back({station.values, station.flags, station.brId});
    return refs;
}

bool wpSurveyTrack::recalculate()
{
    return recomputeTrajectory(true);
}

bool wpSurveyTrack::recomputeTrajectory(bool fromSensors)
{
    // The sort comes first so computeTrajectory and the later walk in trajectoryPlaces see
    // stations in MD order.
    sortStationsByMd(m_stations);
    computeTrajectory(stationRefs(), wellReference(), fromSensors);
    return save();
}

bool wpSurveyTrack::save()
{
    // With no database the result is true; dataChanged is emitted even when the store fails.
    const bool saved = !m_database || m_database->saveStations(trackId(), m_stations);
    emit dataChanged();
    return saved;
}

int wpSurveyTrack::unsavedCount() const
{
    if (!m_database)
        return 0;
    return int(std::count_if(m_stations.begin(), m_stations.end(), [](const SurveyStation& s) {
        // Id -1 marks a station never stored; Modified marks one changed since it was.
        return s.id == -1 || (s.flags & SurveyFlag::Modified);
    }));
}

bool wpSurveyTrack::appendStations(const QList<SurveyStation>& stations)
{
    for (const SurveyStation& station : stations)
        appendCopy(station);
    return recomputeTrajectory(true);
}

int wpSurveyTrack::appendStation(const SurveyStation& station)
{
    appendCopy(station);
    // Stored alone first for the id the caller finds it by. Refused, it stays unsaved,
    // as the save's failure line says, and has none.
    const bool stored = !m_database || m_database->saveStations(trackId(), std::span(&m_stations.last(), 1));
    const int id = stored ? m_stations.last().id : -1;
    // The recompute's own save result is ignored here; the returned id already tells the caller
    // whether the station was stored.
    recomputeTrajectory(false);
    return id;
}

void wpSurveyTrack::appendCopy(const SurveyStation& station)
{
    SurveyStation& copy = m_stations.emplace_back(station);
    // A copy never inherits Collecting, so collectingStation keeps finding only the station
    // beginCollecting flagged.
    copy.flags &= ~uint32_t(SurveyFlag::Collecting);
    if (copy.brId == -1)
        copy.brId = m_well->currentBitrunId();
    // The copy counts as new for unsavedCount and the next save, even when its source was stored.
    copy.id = -1;
    giveKey(copy);
}

SurveyStation* wpSurveyTrack::collectingStation()
{
    const auto it = std::find_if(m_stations.begin(), m_stations.end(),
                                 [](const SurveyStation& s) { return s.flags & SurveyFlag::Collecting; });
    return it == m_stations.end() ? nullptr : &*it;
}

SurveyStation& wpSurveyTrack::beginCollecting()
{
    // Clearing the previous flag first keeps at most one Collecting station in the track.
    if (SurveyStation* previous = collectingStation())
        previous->flags &= ~uint32_t(SurveyFlag::Collecting);
    SurveyStation& station = m_stations.emplace_back();
    station.brId = m_well->currentBitrunId();
    station.flags = SurveyFlag::Collecting;
    giveKey(station);
    return station;
}

std::vector<double> wpSurveyTrack::stationMds() const
{
    std::vector<double> mds;
    mds.reserve(m_stations.size());
    for (const SurveyStation& station : m_stations)
        mds.push_back(station.value(MD));
    return mds;
}

long double wpSurveyTrack::interpolationCount(double step) const
{
    return interpolationDepthCount(stationMds(), step);
}

bool wpSurveyTrack::addInterpolatedStations(double value, bool single)
{
    std::vector<double> depths;
    if (single) {
        if (std::isfinite(value))
            depths.push_back(value);
    } else {
        const std::vector<double> mds = stationMds();
        // The count is checked before interpolationDepths builds any list, so a tiny step such as
        // 0.001 m over 3000 m of track is refused if it exceeds MaxInterpolationDepths, without
        // allocating millions of depths.
        if (interpolationDepthCount(mds, value) > MaxInterpolationDepths)
            return false;
        depths = interpolationDepths(mds, value);
    }
    if (depths.empty())
        return true;
    // One template is reused: only its MD changes per depth, and appendCopy gives each copy its
    // own key and id -1.
    SurveyStation interpolated;
    interpolated.flags = SurveyFlag::Valid | SurveyFlag::Interpolated | SurveyFlag::Modified;
    interpolated.time = QDateTime::currentDateTime();
    for (double md : depths) {
        interpolated.values[MD] = md;
        appendCopy(interpolated);
    }
    recomputeTrajectory(true);
    return true;
}

bool wpSurveyTrack::editStation(const SurveyStation& edited)
{
    const int row = rowOf(edited);
    if (row == -1)
        return false;
    SurveyStation& station = m_stations[row];
    // A decoded station keeps its decoded values; only MD, TVD, North, East, comment and sensor
    // type come from the edit.
    if (station.flags & SurveyFlag::Decoded) {
        for (int id : DecodedEditableIds)
            station.values[id] = edited.values[id];
        station.comment = edited.comment;
        station.setSensorType(edited.sensorType());
    } else {
        // The station stays itself: stored while the copy was edited, it keeps the id it got.
        const int32_t id = station.id;
        const uint64_t key = station.key;
        station = edited;
        station.id = id;
        station.key = key;
    }
    station.flags |= SurveyFlag::Modified;
    // Only this station is recomputed from its sensors, with the well's be and dip; the track then
    // follows with fromSensors false.
    recomputeStation(station, m_well->data.be, m_well->data.dip);
    recomputeTrajectory(false);
    return true;
}

bool wpSurveyTrack::deleteRows(const QList<int>& rows)
{
    // Marking by row makes a repeated row count once: rows {2, 2, 5} delete two stations and send
    // at most two ids.
    std::vector<bool> deleted(size_t(count()), false);
    QList<int> ids;
    for (int row : rows) {
        if (!isRow(row) || (m_stations[row].flags & SurveyFlag::Decoded) || deleted[size_t(row)])
            continue;
        deleted[size_t(row)] = true;
        // A station never stored has no row to delete.
        if (m_stations[row].id != -1)
            ids.append(m_stations[row].id);
    }
    // Nothing marked (rows all out of range or decoded) returns true without touching the database
    // or recomputing.
    if (std::find(deleted.begin(), deleted.end(), true) == deleted.end())
        return true;
    // The database goes first, so a refusal returns false with memory unchanged.
    if (m_database && !ids.isEmpty() && !m_database->removeStations(ids))
        return false;
    // The stations go from memory as they went from the file, and nothing else does:
    // an edit of another station that the file refused stays for the next save.
    QList<SurveyStation> kept;
    kept.reserve(m_stations.size());
    for (int row = 0; row < count(); ++row) {
        if (!deleted[size_t(row)])
            kept.append(m_stations[row]);
    }
    m_stations = std::move(kept);
    recomputeTrajectory(false);
    return true;
}

void wpSurveyTrack::shiftMd(const QList<int>& rows, double offset)
{
    for (int row : rows) {
        if (!isRow(row) || !m_stations[row].has(MD))
            continue;
        m_stations[row].values[MD] += offset;
        m_stations[row].flags |= SurveyFlag::Modified;
    }
    // The recompute re-sorts by MD, so rows the caller still holds may now point at other
    // stations; keysOf taken beforehand finds them again.
    recomputeTrajectory(false);
}

bool wpSurveyTrack::rename(const QString& name)
{
    // The database gets a renamed copy, so m_entry keeps its name if the rename is refused.
    MwdSurveys::Entry renamed = m_entry;
    renamed.name = name;
    if (m_database && !m_database->renameTrack(renamed))
        return false;
    m_entry.name = name;
    return true;
}

int wpSurveyTrack::rowOfId(int id) const
{
    const auto it = std::find_if(m_stations.begin(), m_stations.end(), [id](const SurveyStation& s) { return s.id == id; });
    return it == m_stations.end() ? -1 : int(it - m_stations.begin());
}

int wpSurveyTrack::rowOf(const SurveyStation& copy) const
{
    // A copy without a key can only be matched by id; an unstored one (id -1) cannot be found.
    if (copy.key == 0)
        return copy.id == -1 ? -1 : rowOfId(copy.id);
    const auto it = std::find_if(m_stations.begin(), m_stations.end(),
                                 [&](const SurveyStation& s) { return s.key == copy.key; });
    return it == m_stations.end() ? -1 : int(it - m_stations.begin());
}

QList<uint64_t> wpSurveyTrack::keysOf(const QList<int>& rows) const
{
    QList<uint64_t> keys;
    for (int row : rows) {
        if (isRow(row))
            keys.append(m_stations[row].key);
    }
    return keys;
}

QList<int> wpSurveyTrack::rowsOf(const QList<uint64_t>& keys) const
{
    // Result follows track order, not key order; a key listed twice still yields its row once.
    const std::unordered_set<uint64_t> wanted(keys.begin(), keys.end());
    QList<int> rows;
    for (int row = 0; row < count(); ++row) {
        if (wanted.contains(m_stations[row].key))
            rows.append(row);
    }
    return rows;
}

double wpSurveyTrack::valueRate(int row1, int row2, int id) const
{
    // Example: MD 1000 to 1030 with the value going 10 to 13 gives 0.1 per metre; equal MDs or an
    // absent value give MwdNullValue.
    if (!isRow(row1) || !isRow(row2) || !isStationValueId(id))
        return MwdNullValue;
    const SurveyStation& first = m_stations[row1];
    const SurveyStation& second = m_stations[row2];
    if (!first.has(MD) || !second.has(MD) || !first.has(id) || !second.has(id))
        return MwdNullValue;
    const double dMD = second.value(MD) - first.value(MD);
    return dMD == 0.0 ? MwdNullValue : finiteOrAbsent((second.value(id) - first.value(id)) / dMD);
}

double wpSurveyTrack::interpolateAtMd(double md, SurveyStation* out)
{
    if (!out)
        return interpolator().at(md);
    // The target refers into out's fields, so the interpolated station lands directly in the
    // caller's station.
    const StationRef target {out->values, out->flags, out->brId};
    return interpolator().at(md, &target);
}

MdInterpolator wpSurveyTrack::interpolator()
{
    return MdInterpolator(stationRefs(), wellReference());
}

namespace {

bool hasPosition(const SurveyStation& station)
{
    return station.has(TVD) || station.has(North) || station.has(East);
}

wpSurveyTrack::StationPlace placeOf(int row, const SurveyStation& station)
{
    return {row, station.value(TVD), station.value(North), station.value(East), station.value(VSect)};
}

} // namespace

QList<wpSurveyTrack::StationPlace> wpSurveyTrack::trajectoryPlaces()
{
    QList<StationPlace> places;
    // A tie-in typed without a position keeps none in the file: the path's walk places it.
    std::optional<MdInterpolator> path;
    SurveyStation placed;
    // One scratch station receives each interpolated station in turn; placeOf copies its values
    // before the next depth overwrites them.
    const StationRef target {placed.values, placed.flags, placed.brId};
    for (int row = 0; row < count(); ++row) {
        const SurveyStation& station = m_stations[row];
        // Stations outside the trajectory get no place.
        if (!(station.flags & SurveyFlag::InTrajectory))
            continue;
        if (hasPosition(station)) {
            places.append(placeOf(row, station));
            continue;
        }
        if (!path)
            path.emplace(interpolator());
        // The stations stand in MD order: the walk goes on from the previous one.
        if (path->at(station.value(MD), &target) != MwdNullValue)
            places.append(placeOf(row, placed));
    }
    return places;
}

std::optional<QPointF> wpSurveyTrack::placePoint(const StationPlace& place, PlaceAxes axes)
{
    // Plan puts east on x and north on y; Section puts vertical section on x and TVD on y.
    const QPointF point = axes == PlaceAxes::Plan ? QPointF(place.east, place.north) : QPointF(place.section, place.tvd);
    if (!isPresent(point.x()) || !isPresent(point.y()))
        return std::nullopt;
    return point;
}

const wpSurveyTrack::StationPlace* wpSurveyTrack::nearestPlace(const QList<StationPlace>& places, PlaceAxes axes,
                                                              QPointF point)
{
    const StationPlace* nearest = nullptr;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (const StationPlace& place : places) {
        const std::optional<QPointF> at = placePoint(place, axes);
        if (!at)
            continue;
        const double distance = std::hypot(at->x() - point.x(), at->y() - point.y());
        // Strict less-than keeps the first of equally near places.
        if (distance < nearestDistance) {
            nearest = &place;
            nearestDistance = distance;
        }
    }
    return nearest;
}
