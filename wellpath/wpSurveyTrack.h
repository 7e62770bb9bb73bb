#pragma once

#include "project/MwdSurveys.h"
#include "wellpath/SurveyStation.h"
#include "wellpath/Trajectory.h"

#include <QList>
#include <QObject>
#include <QPointF>

#include <optional>
#include <vector>

class MwdDatabaseTrack;
class MwdWell;

// One survey track of the current well, mirrored row by row in table mwd.
// Every change recomputes the whole track and writes the stations it changed at once.
class wpSurveyTrack : public QObject {
    Q_OBJECT
public:
    wpSurveyTrack(QObject* parent, MwdWell* well, const MwdSurveys::Entry& entry, QList<SurveyStation> stations,
                  MwdDatabaseTrack* database);
    ~wpSurveyTrack() override;

    const MwdSurveys::Entry& entry() const { return m_entry; }
    int trackId() const { return m_entry.trackId; }
    int number() const { return m_entry.number; }
    QString name() const { return m_entry.name; }
    MwdWell* well() const { return m_well; }
    MwdDatabaseTrack* database() const { return m_database; }

    const QList<SurveyStation>& stations() const { return m_stations; }
    QList<SurveyStation>& stations() { return m_stations; }
    int count() const { return int(m_stations.size()); }

    // Recomputes every station from its sensors and the trajectory, then stores the stations.
    bool recalculate();
    // Sorts by MD, recomputes the trajectory (each station too when fromSensors),
    // stores new and modified stations; returns the store's result.
    bool recomputeTrajectory(bool fromSensors);
    // Stores new and modified stations (true without a database), then dataChanged.
    bool save();
    // Stations that are new or changed and not in the file yet (none without a database).
    int unsavedCount() const;

    bool appendStations(const QList<SurveyStation>& stations);
    // Appends and stores one station; returns its new id (-1 without a database, or when
    // the file refused it: it then stays unsaved).
    int appendStation(const SurveyStation& station);
    // Appends a copy as a new station; a copy without bit run gets the well's current run.
    void appendCopy(const SurveyStation& station);
    // The decoded station still taking its words, wherever the track's order has moved
    // it, stored or not (a refused save leaves it without an id); nullptr when none.
    SurveyStation* collectingStation();
    // A new station of the well's current run that takes the words from now on, in place
    // of the one before; stored with the track's next save.
    SurveyStation& beginCollecting();
    // One interpolated station at MD value (single), or one every value metres between
    // the stations. False, nothing added, when the interval asks for more stations than
    // MaxInterpolationDepths (interpolationCount tells how many).
    bool addInterpolatedStations(double value, bool single);
    // About how many stations an interval of step metres asks for.
    long double interpolationCount(double step) const;
    // Takes over the station the edited copy was made of, found by its key (or its id),
    // wherever the track's order has moved it; a decoded one only its depth, position,
    // comment and sensor type. False, nothing changed, when the track no longer holds it.
    bool editStation(const SurveyStation& edited);
    // Deletes the listed rows except decoded stations, from the file first; false, the
    // stations as they were and the reason in MwdDatabase::lastError, when it refused.
    bool deleteRows(const QList<int>& rows);
    void shiftMd(const QList<int>& rows, double offset);
    // Renames the track in the file, then in memory; false, the name kept, when refused.
    bool rename(const QString& name);
    int rowOfId(int id) const;
    // The row of the station a copy was made of: by its key, or by its id for a copy
    // made elsewhere; -1 when the track no longer holds it.
    int rowOf(const SurveyStation& copy) const;
    // The keys of the listed rows, to find the same stations after a wait; rows outside are left out.
    QList<uint64_t> keysOf(const QList<int>& rows) const;
    // The rows of the stations of these keys that the track still holds, in track order.
    QList<int> rowsOf(const QList<uint64_t>& keys) const;

    // Change of value id per metre of MD from row1 to row2; MwdNullValue when it has none.
    double valueRate(int row1, int row2, int id) const;
    // TVD at md on the computed track; out, when given, receives the whole interpolated station.
    double interpolateAtMd(double md, SurveyStation* out = nullptr);
    // The same at many rising depths in one walk; valid until the stations change.
    MdInterpolator interpolator();

    // Where the path reaches a station of the trajectory.
    struct StationPlace {
        int row = -1;
        double tvd = 0.0;
        double north = 0.0;
        double east = 0.0;
        double section = 0.0; // vertical section
    };
    // The stations of the trajectory in track order, each where the path reaches it:
    // at its stored position, or, a tie-in whose position was never given, where
    // every interpolation places it at its depth. A station without a position that
    // the path does not reach (a track never computed) is left out; a value stored
    // absent stays absent.
    QList<StationPlace> trajectoryPlaces();
    // A place's point in plan (east, north) or in section (vertical section, TVD);
    // none where a value is absent.
    enum class PlaceAxes { Plan, Section };
    static std::optional<QPointF> placePoint(const StationPlace& place, PlaceAxes axes);
    // The place whose point lies nearest to point, the first of equals; null when none has one.
    static const StationPlace* nearestPlace(const QList<StationPlace>& places, PlaceAxes axes, QPointF point);

signals:
    void dataChanged();

private:
    WellReference wellReference() const;
    std::vector<StationRef> stationRefs();
    std::vector<double> stationMds() const;
    bool isRow(int row) const { return row >= 0 && row < count(); }
    static void giveKey(SurveyStation& station);

    MwdWell* m_well;
    MwdSurveys::Entry m_entry;
    QList<SurveyStation> m_stations;
    MwdDatabaseTrack* m_database;
};
