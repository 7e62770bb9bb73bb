/*
 * Lists the well's survey tracks from the track headers and opens each as a wpSurveyTrack on first
 * request, keeping it in m_tracks. Later requests get that same object. Renaming, removing and
 * saving go through the open objects where there are any, so the file and memory agree. clear
 * drops every open object and the cached header list. ensureSystemTracks creates the Plan, Decoded
 * and Report tracks and renames them to the program's language.
 */
#include "project/MwdSurveys.h"

#include "project/MwdDatabase.h"
#include "project/MwdDatabaseTrack.h"
#include "project/MwdWell.h"
#include "project/UnsavedRows.h"
#include "wellpath/wpSurveyTrack.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace {

struct SystemTrackName {
    int number;
    const char* name;
};

// Names are kept untranslated and only marked for translation; ensureSystemTracks translates them
// when it runs, so a language switch takes effect.
constexpr std::array<SystemTrackName, 3> kSystemTracks = {{
    {MwdSurveys::Plan, QT_TRANSLATE_NOOP("MwdSurveys", "Plan")},
    {MwdSurveys::Decoded, QT_TRANSLATE_NOOP("MwdSurveys", "Decoded")},
    {MwdSurveys::Report, QT_TRANSLATE_NOOP("MwdSurveys", "Report")},
}};

} // namespace

MwdSurveys::MwdSurveys(MwdDatabase* database, MwdWell* well) : m_database(database), m_well(well) {}

MwdSurveys::~MwdSurveys() = default;

MwdSurveys* MwdSurveys::instance()
{
    return &MwdWell::instance()->surveys();
}

QList<MwdSurveys::Entry> MwdSurveys::list() const
{
    QList<Entry> entries;
    for (const MwdTrackHeader& header : m_database->track()->tracks()) {
        if (header.kind == MwdTrackHeader::Survey)
            entries.append({header.trackId, header.number, header.name});
    }
    return entries;
}

wpSurveyTrack* MwdSurveys::openTrack(int trackId) const
{
    const auto open = std::find_if(m_tracks.begin(), m_tracks.end(), [trackId](const auto& t) { return t->trackId() == trackId; });
    return open != m_tracks.end() ? open->get() : nullptr;
}

wpSurveyTrack* MwdSurveys::track(int trackId)
{
    // An open track is returned as is, not read again, so stations changed in memory but not yet
    // saved survive.
    if (wpSurveyTrack* open = openTrack(trackId))
        return open;
    const QList<Entry> entries = list();
    const auto entry = std::find_if(entries.begin(), entries.end(), [trackId](const Entry& e) { return e.trackId == trackId; });
    if (entry == entries.end())
        return nullptr;
    MwdDatabaseTrack* databaseTrack = m_database->track();
    // The object is owned by m_tracks. The returned pointer stays valid until remove drops this
    // track or clear drops all of them.
    m_tracks.push_back(std::make_unique<wpSurveyTrack>(nullptr, m_well, *entry, databaseTrack->readStations(trackId), databaseTrack));
    wpSurveyTrack* opened = m_tracks.back().get();
    opened->recalculate();
    return opened;
}

wpSurveyTrack* MwdSurveys::systemTrack(int number)
{
    // Open tracks are matched by number first. Every created track gets OperatorTrackNumber, so
    // for that number the first match found is returned.
    const auto open = std::find_if(m_tracks.begin(), m_tracks.end(), [number](const auto& t) { return t->number() == number; });
    if (open != m_tracks.end())
        return open->get();
    const QList<Entry> entries = list();
    const auto entry = std::find_if(entries.begin(), entries.end(), [number](const Entry& e) { return e.number == number; });
    if (entry != entries.end())
        return track(entry->trackId);
    qCritical() << "System track is missed:" << number;
    return nullptr;
}

wpSurveyTrack* MwdSurveys::create(const QString& name)
{
    // insertTrack returns -1 when the file refuses the track; track then opens the new id from the
    // track list.
    const int trackId = m_database->track()->insertTrack(name, MwdTrackHeader::Survey, OperatorTrackNumber);
    return trackId == -1 ? nullptr : track(trackId);
}

// An open track keeps its name in memory too: it is renamed through itself.
bool MwdSurveys::rename(const Entry& entry, const QString& name)
{
    if (wpSurveyTrack* open = openTrack(entry.trackId))
        return open->rename(name);
    return m_database->track()->renameTrack({entry.trackId, entry.number, name});
}

bool MwdSurveys::remove(int trackId)
{
    // The file goes first. The open object is dropped only once the removal is stored, so a
    // refused removal leaves it in memory.
    if (!m_database->track()->removeTrack(trackId))
        return false;
    std::erase_if(m_tracks, [trackId](const auto& t) { return t->trackId() == trackId; });
    return true;
}

void MwdSurveys::clear()
{
    // Open objects are destroyed, so every pointer handed out before is invalid afterwards. The
    // track list is read again at its next use.
    m_tracks.clear();
    m_database->track()->invalidate();
}

void MwdSurveys::recalculateAll()
{
    for (const auto& track : m_tracks)
        track->recalculate();
}

int MwdSurveys::unsavedStationCount() const
{
    return unsavedIn(m_tracks);
}

bool MwdSurveys::saveUnsaved()
{
    return saveUnsavedIn(m_tracks);
}

QString MwdSurveys::lastError() const
{
    return m_database->lastError();
}

void MwdSurveys::ensureSystemTracks()
{
    MwdDatabaseTrack* databaseTrack = m_database->track();
    for (const SystemTrackName& system : kSystemTracks) {
        const QString translated = QCoreApplication::translate("MwdSurveys", system.name);
        const QList<Entry> entries = list();
        const auto entry = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.number == system.number; });
        // A missing system track is inserted under its translated name. One with another name is
        // renamed through rename, so an open one changes in memory too.
        if (entry == entries.end())
            databaseTrack->insertTrack(translated, MwdTrackHeader::Survey, system.number);
        else if (entry->name != translated)
            rename(*entry, translated);
    }
}
