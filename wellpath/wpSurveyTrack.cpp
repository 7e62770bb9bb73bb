#include "wellpath/wpSurveyTrack.h"

#include "project/MwdDatabaseTrack.h"
#include "project/MwdWell.h"

#include <algorithm>

wpSurveyTrack::wpSurveyTrack(QObject* parent, MwdWell* well, const MwdSurveys::Entry& entry,
                             QList<SurveyStation> stations, MwdDatabaseTrack* database)
    : QObject(parent)
    , m_well(well)
    , m_entry(entry)
    , m_stations(std::move(stations))
    , m_database(database)
{
}

wpSurveyTrack::~wpSurveyTrack() = default;

bool wpSurveyTrack::recalculate()
{
    // STUB: the survey mathematics and the trajectory are wired in here
    // (recomputeTrajectory(true)); until then the stations are stored as they are.
    return save();
}

bool wpSurveyTrack::save()
{
    const bool saved = !m_database || m_database->saveStations(trackId(), m_stations);
    emit dataChanged();
    return saved;
}

void wpSurveyTrack::appendCopy(const SurveyStation& station)
{
    SurveyStation& copy = m_stations.emplace_back(station);
    if (copy.brId == -1)
        copy.brId = m_well->currentBitrunId();
    copy.id = -1;
}

SurveyStation* wpSurveyTrack::findOrAppendStation(int id)
{
    const int row = id == -1 ? -1 : rowOfId(id);
    if (row != -1)
        return &m_stations[row];
    SurveyStation& station = m_stations.emplace_back();
    station.brId = m_well->currentBitrunId();
    if (m_database)
        m_database->saveStations(trackId(), std::span(&station, 1));
    return &station;
}

bool wpSurveyTrack::rename(const QString& name)
{
    m_entry.name = name;
    return !m_database || m_database->renameTrack(m_entry);
}

int wpSurveyTrack::rowOfId(int id) const
{
    const auto it = std::find_if(m_stations.begin(), m_stations.end(), [id](const SurveyStation& s) { return s.id == id; });
    return it == m_stations.end() ? -1 : int(it - m_stations.begin());
}
