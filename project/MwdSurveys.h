#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class MwdDatabase;
class MwdWell;
class wpSurveyTrack;

// The survey tracks of the well and their open wpSurveyTrack objects.
class MwdSurveys {
public:
    struct Entry {
        int trackId = -1;
        int number = 0; // trackLev1: 0 Plan, 1 Decoded, 2 Report, 100 operator's
        QString name;
    };
    enum SystemTrack { Plan = 0, Decoded = 1, Report = 2 };
    static constexpr int OperatorTrackNumber = 100;

    MwdSurveys(MwdDatabase* database, MwdWell* well);
    ~MwdSurveys();
    static MwdSurveys* instance();

    QList<Entry> list() const;
    // Opens the track on first request (read and recalculated); null for an unknown id.
    wpSurveyTrack* track(int trackId);
    wpSurveyTrack* systemTrack(int number);
    wpSurveyTrack* create(const QString& name);
    // Renames the track in the file and, when it is open, in memory.
    bool rename(const Entry& entry, const QString& name);
    bool remove(int trackId);
    void clear();
    void recalculateAll();
    // Stations of the open tracks that are not in the file yet.
    int unsavedStationCount() const;
    // Saves every open track that holds such stations, stopping at the first refused; false then.
    bool saveUnsaved();
    QString lastError() const;
    // Adds the missing system tracks and names all three in the program's
    // language, as opening the file does and a language switch does again.
    void ensureSystemTracks();

private:
    wpSurveyTrack* openTrack(int trackId) const;

    MwdDatabase* m_database;
    MwdWell* m_well;
    std::vector<std::unique_ptr<wpSurveyTrack>> m_tracks; // in the order they were opened
};
