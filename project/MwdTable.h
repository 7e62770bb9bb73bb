#pragma once

#include "project/MwdRecord.h"
#include "project/MwdTrackHeader.h"

#include <QList>
#include <QObject>

class MwdDatabaseTrack;

// The rows of one logging track in memory; every change is written through the
// track's MwdDatabaseTrack (when there is one) and announced by dataChanged.
class MwdTable : public QObject {
    Q_OBJECT
public:
    MwdTable(QObject* parent, const MwdTrackHeader& header, QList<MwdRecord> records, MwdDatabaseTrack* databaseTrack);
    ~MwdTable() override;

    const MwdTrackHeader& header() const { return m_header; }
    const QList<MwdRecord>& records() const { return m_records; }
    int rowCount() const { return int(m_records.size()); }
    const MwdRecord& record(int row) const { return m_records.at(row); }

    // Appends copies as new rows, then save; false when they could not be stored.
    bool appendRecords(const QList<MwdRecord>& records);
    void appendRecord(const MwdRecord& record);
    // Writes new and modified rows, sorts and emits dataChanged. False, with the
    // reason in MwdDatabase::lastError, when the file refused them: they stay
    // unsaved in memory and are written by the next save.
    bool save();
    // Rows that are new or changed and not in the file yet.
    int unsavedCount() const;
    void sort();
    bool setSortColumn(int column);
    bool setColumns(const QList<MwdParam>& newColumns, const QList<int>& mapping);
    bool rename(const QString& name);
    void setRecord(int row, const MwdRecord& record);
    // Deletes rows first..first+count-1 from the file and from memory; false (rows kept)
    // when the range is outside the rows or the file refused the delete.
    bool removeRecords(int first, int count);

    int findRow(int column, double value) const;
    int findNearestRow(const QString& name, double value, double* distance = nullptr) const;
    double firstValidValue(const QString& name, int first, int count) const;
    void columnRange(int column, double* min, double* max) const;
    bool interpolateDepth(int first, int last, double depthFirst, double depthLast);

signals:
    void dataChanged();

private:
    MwdTrackHeader m_header;
    QList<MwdRecord> m_records;
    MwdDatabaseTrack* m_databaseTrack;
};
