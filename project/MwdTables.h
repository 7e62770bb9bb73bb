#pragma once

#include "project/LoggingRows.h"
#include "project/MwdTrackHeader.h"

#include <QLatin1String>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <set>
#include <vector>

class MwdDatabase;
struct MwdRecord;
class MwdTable;
class MwdWell;

// The logging tables of the well (tracks of kind 1), opened on first request.
class MwdTables : public QObject {
    Q_OBJECT
public:
    MwdTables(MwdDatabase* database, MwdWell* well);
    ~MwdTables() override;
    static MwdTables* instance();

    QList<MwdTrackHeader> headers() const;
    const MwdTrackHeader* header(int trackId) const;
    // The open table; null for a track of no logging rows, and for a table too
    // big to hold, which is refused once (tableRefused) and not read again.
    MwdTable* table(int trackId);
    // The most memory one table's rows may take.
    void setMaxTableBytes(qint64 bytes) { m_maxTableBytes = bytes; }
    MwdTable* insert(const MwdTrackHeader& header);
    // A new logging table written batch after batch, so that its rows are never
    // all held at once: nextBatch appends the next rows to the empty list it is
    // given and appends none at the end. The table opens when table() asks for
    // it. A failed save removes the track again. The new track's id; -1 on failure.
    int insertFilled(const MwdTrackHeader& header, const std::function<void(QList<MwdRecord>&)>& nextBatch);
    bool remove(int trackId);
    MwdTable* findTableByColumn(QLatin1String name, int* columnIndex);
    MwdTable* findTableWithColumns(const MwdTrackHeader& wanted);
    int trackNumber(int trackId) const; // 200 for an unknown track
    void clear();
    void ensureSystemTables();
    // Rows of the open tables that are not in the file yet.
    int unsavedRowCount() const;
    // Saves every open table that holds such rows, stopping at the first refused; false then.
    bool saveUnsaved();
    // The same for `most` of those rows at most, the first rows of each table in turn,
    // each table's in one transaction; false at the first refused.
    bool saveFirstUnsaved(int most);

signals:
    void trackInserted(int trackId);
    // A table was not opened, and why.
    void tableRefused(const QString& reason);

private:
    const QList<MwdTrackHeader>& tracks() const;
    MwdTable* openTable(int trackId) const;
    void rename(const MwdTrackHeader& header, const QString& name);

    MwdDatabase* m_database;
    MwdWell* m_well;
    std::vector<std::unique_ptr<MwdTable>> m_tables; // in the order they were opened
    std::set<int> m_refused;                         // tracks too big to open
    qint64 m_maxTableBytes = LoggingRows::MaxBytes;
};
