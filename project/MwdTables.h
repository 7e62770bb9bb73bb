#pragma once

#include "project/MwdTrackHeader.h"

#include <QLatin1String>
#include <QList>
#include <QObject>

#include <memory>
#include <vector>

class MwdDatabase;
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
    MwdTable* table(int trackId);
    MwdTable* insert(const MwdTrackHeader& header);
    bool remove(int trackId);
    MwdTable* findTableByColumn(QLatin1String name, int* columnIndex);
    MwdTable* findTableWithColumns(const MwdTrackHeader& wanted);
    int trackNumber(int trackId) const; // 200 for an unknown track
    void clear();
    void ensureSystemTables();

signals:
    void trackInserted(int trackId);

private:
    const QList<MwdTrackHeader>& tracks() const;

    MwdDatabase* m_database;
    MwdWell* m_well;
    std::vector<std::unique_ptr<MwdTable>> m_tables; // in the order they were opened
};
