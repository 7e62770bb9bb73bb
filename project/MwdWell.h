#pragma once

#include "project/MwdBitruns.h"
#include "project/MwdDatabaseItem.h"
#include "project/MwdSurveys.h"
#include "project/MwdTables.h"
#include "project/MwdTargets.h"
#include "project/MwdWellConfig.h"
#include "project/WellData.h"

#include <memory>

// The well of the open project file (table wl) and the objects it owns.
class MwdWell : public MwdDatabaseItem {
public:
    explicit MwdWell(MwdDatabase* database);
    ~MwdWell() override;
    static MwdWell* instance();

    std::string tableName() const override { return "wl"; }
    std::string idColumn() const override { return "wlId"; }

    MwdBitruns& bitruns() { return m_bitruns; }
    MwdTargets& targets() { return m_targets; }
    MwdSurveys& surveys() { return m_surveys; }
    MwdTables& tables() { return *m_tables; }
    MwdWellConfig& config() { return m_config; }

    // Back to no well: no id, no current run or target, no open tracks or tables.
    void clear();
    bool reload();
    // Derives the azimuth correction and target direction; makes a target when none is current.
    void refresh();
    void ensureSystemTracks();
    int currentBitrunId() const { return m_bitruns.currentId(); }

    int32_t version = 0; // wlVersion
    WellData data;

private:
    MwdBitruns m_bitruns;
    MwdTargets m_targets;
    MwdSurveys m_surveys;
    std::unique_ptr<MwdTables> m_tables;
    MwdWellConfig m_config;
};
