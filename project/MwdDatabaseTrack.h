#pragma once

#include "project/LoggingRows.h"
#include "project/MwdDatabaseItem.h"
#include "project/MwdRecord.h"
#include "project/MwdSurveys.h"
#include "project/MwdTrackHeader.h"
#include "wellpath/SurveyStation.h"

#include <QList>
#include <QString>

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

class QSqlQuery;
class SqliteStatement;
class QSqlRecord;

// Data access for everything that belongs to a track: the well's track list
// (table track), logging rows (table nv) and survey stations (table mwd).
class MwdDatabaseTrack : public MwdDatabaseItem {
public:
    explicit MwdDatabaseTrack(MwdDatabase* database) : MwdDatabaseItem(database, nullptr) {}
    std::string tableName() const override { return "track"; }
    std::string idColumn() const override { return "trackId"; }

    // The well's tracks: survey tracks first, then logging tracks, each by number.
    const QList<MwdTrackHeader>& tracks();
    int insertTrack(const MwdTrackHeader& header);
    int insertTrack(const QString& name, int kind, int number);
    bool updateTrack(const MwdTrackHeader& header);
    // A change of the track's columns as one write: the header, the listed rows written
    // in the header's layout (their ids and flags change in place), and, when keptValues
    // is not negative, the other stored rows cut to that many values (what lies past them
    // belongs to columns dropped or added since). Nothing of it is stored when any part is
    // refused; the reason is then in MwdDatabase::lastError.
    bool changeColumns(const MwdTrackHeader& header, LoggingRows& rows, std::span<const int> listed, int keptValues);
    bool renameTrack(const MwdSurveys::Entry& entry);
    bool removeTrack(int trackId);
    void invalidate() { m_listValid = false; }
    // Another file is connected: its table mwd is mapped afresh at its first use.
    void forgetColumnMap() { m_columnMapBuilt = false; }
    // True for a column of table mwd that holds a station value: each file's are mapped
    // as they are, so a file that lacks one keeps the others.
    static bool isMappedStationColumn(const QString& column);

    QList<MwdRecord> readRecords(int trackId);
    // The track's rows, as many values each as the header has columns; none, with the
    // reason in MwdDatabase::lastError, when they would take more than maxBytes.
    std::optional<LoggingRows> readRows(const MwdTrackHeader& header, qint64 maxBytes = LoggingRows::MaxBytes);
    // Inserts new rows and updates modified ones in one transaction; ids and flags change in place.
    // All or nothing: on the first failure nothing is stored, the rows stay new or modified
    // for the next save, and the failure is announced (MwdDatabase::saveFailed).
    bool saveRecords(const MwdTrackHeader& header, std::span<MwdRecord> records);
    // The same for the listed rows of a table, written from where the table holds them.
    bool saveRows(const MwdTrackHeader& header, LoggingRows& rows, std::span<const int> listed);
    bool removeRecords(std::span<const int32_t> rowIds);

    QList<SurveyStation> readStations(int trackId);
    // Inserts new stations and updates modified ones in one transaction, all or nothing as
    // saveRecords; ids and flags change in place.
    bool saveStations(int trackId, std::span<SurveyStation> stations);
    bool removeStations(const QList<int>& stationIds);

private:
    template <class Batch>
    bool saveBatch(const MwdTrackHeader& header, Batch& rows);
    // True when every statement compiled; the first that did not is recorded.
    bool allPrepared(std::initializer_list<const SqliteStatement*> statements);
    // Executes a read; a failure is recorded.
    bool selectForwardOnly(QSqlQuery& query, const std::string& text);
    // The positions of the columns of table mwd, once per file; a missing
    // column is reported then and is neither read nor written.
    void mapColumns(const QSqlRecord& record);
    SurveyStation stationFromRow(const QSqlQuery& query) const;
    void bindStation(SqliteStatement& update, const SurveyStation& station) const;

    int m_mwdIdIndex = -1;
    int m_brIdIndex = -1;
    int m_flagsIndex = -1;
    int m_timeIndex = -1;
    int m_commentIndex = -1;
    std::string m_updateColumns;
    std::vector<std::pair<int, int>> m_valueColumns; // (survey parameter id, record position)
    bool m_columnMapBuilt = false;
    bool m_listValid = false;
    QList<MwdTrackHeader> m_tracks;
};
