/*
 * Builds the well and the objects it owns, each on the same database with the well as its parent.
 * clear() resets them all in place, reload() reads the well again through the database, and
 * refresh() derives values from the well's data and recalculates the surveys.
 */
#include "project/MwdWell.h"

#include "project/MwdDatabase.h"

MwdWell::MwdWell(MwdDatabase* database)
    : MwdDatabaseItem(database, nullptr)
    , m_bitruns(database, this)
    , m_targets(database, this)
    , m_surveys(database, this)
    , m_tables(std::make_unique<MwdTables>(database, this))
    , m_config(database, this)
{
}

MwdWell::~MwdWell() = default;

MwdWell* MwdWell::instance()
{
    return MwdDatabase::instance()->well();
}

void MwdWell::clear()
{
    setId(-1);
    m_bitruns.clear();
    m_targets.clear();
    m_surveys.clear();
    m_tables->clear();
    m_config.forgetPending();
}

bool MwdWell::reload()
{
    return database()->readWell(*this);
}

void MwdWell::refresh()
{
    // With northRef 1 the correction is 0.0; with any other value it is the declination, e.g.
    // northRef 0 and decl 3.5 give 3.5.
    data.azimuthCorrection = data.northRef == 1 ? 0.0 : data.decl;
    data.targetDirection = m_targets.current()->directionRad();
    // Both derived values are set first, so the recalculation runs with them already in place.
    m_surveys.recalculateAll();
}

void MwdWell::ensureSystemTracks()
{
    m_surveys.ensureSystemTracks();
    m_tables->ensureSystemTables();
}
