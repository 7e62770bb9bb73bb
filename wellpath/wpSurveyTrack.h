#pragma once

#include "project/MwdSurveys.h"
#include "wellpath/SurveyStation.h"

#include <QList>
#include <QObject>

class MwdDatabaseTrack;
class MwdWell;

// One survey track of the current well, mirrored row by row in table mwd.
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

    // Recomputes every station and the trajectory, then stores the stations.
    bool recalculate();
    // Stores new and modified stations (true without a database), then dataChanged.
    bool save();
    // Appends a copy as a new station; a copy without bit run gets the well's current run.
    void appendCopy(const SurveyStation& station);
    // The station with that id; else a new one, stored at once so that it has its id.
    SurveyStation* findOrAppendStation(int id);
    bool rename(const QString& name);
    int rowOfId(int id) const;

signals:
    void dataChanged();

private:
    MwdWell* m_well;
    MwdSurveys::Entry m_entry;
    QList<SurveyStation> m_stations;
    MwdDatabaseTrack* m_database;
};
