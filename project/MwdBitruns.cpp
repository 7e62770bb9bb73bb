/*
 * Holds the bit runs of one well as a map of database items. New runs are inserted from a
 * prototype item, and runs are read and reloaded through MwdDatabase. Changing the current run's
 * DAO writes the database first, then the cached run, then refreshes the well.
 */
#include "project/MwdBitruns.h"

#include "project/MwdDatabase.h"
#include "project/MwdWell.h"

#include <algorithm>

MwdBitruns::MwdBitruns(MwdDatabase* database, MwdDatabaseItem* well)
    : MwdDatabaseMap(database, well)
    , m_prototype(database, well, PrototypeId)
{
}

MwdBitruns* MwdBitruns::instance()
{
    return &MwdWell::instance()->bitruns();
}

MwdBitruns::Item* MwdBitruns::current()
{
    return static_cast<Item*>(currentItem());
}

bool MwdBitruns::setDao(double dao)
{
    Item* run = current();
    // The cached run changes only after the database write succeeds, so a failure leaves it
    // matching what is stored.
    if (!database()->updateValue(*run, "dpDAO", dao))
        return false;
    run->dpDAO = dao;
    // The tool-face correction is the negated DAO: a DAO of 12.5 gives -12.5.
    run->toolFaceCorrection = -dao;
    database()->refreshWell();
    return true;
}

void MwdBitruns::reload(int id)
{
    const auto& items = cachedItems();
    // Searches the cached items; an id not in the cache is ignored.
    const auto it = std::find_if(items.begin(), items.end(), [id](const auto& item) { return item->id() == id; });
    if (it == items.end())
        return;
    database()->readBitrun(static_cast<Item&>(**it));
    // The well is refreshed only when the reloaded run is the current one.
    if (id == currentId())
        database()->refreshWell();
}

std::unique_ptr<MwdDatabaseItem> MwdBitruns::newItem(int id)
{
    return std::make_unique<Item>(database(), parent(), id);
}

bool MwdBitruns::readItem(MwdDatabaseItem& item)
{
    return database()->readBitrun(static_cast<Item&>(item));
}

int MwdBitruns::insertItem()
{
    // New runs are inserted from `m_prototype`, which was built with PrototypeId.
    return database()->insertBitrun(m_prototype);
}
