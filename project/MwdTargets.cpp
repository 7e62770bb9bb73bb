/*
 * Maps the well's targets onto MwdDatabaseMap: newItem makes target items, readItem fills them
 * from the database, and insertItem stores a copy of the prototype.
 */
#include "project/MwdTargets.h"

#include "project/MwdDatabase.h"
#include "project/MwdWell.h"

MwdTargets::MwdTargets(MwdDatabase* database, MwdDatabaseItem* well)
    : MwdDatabaseMap(database, well)
    , m_prototype(database, well, PrototypeId)
{
}

MwdTargets* MwdTargets::instance()
{
    return &MwdWell::instance()->targets();
}

MwdTargets::Item* MwdTargets::current()
{
    return static_cast<Item*>(currentItem());
}

void MwdTargets::reload()
{
    bool currentRead = false;
    for (const auto& item : cachedItems()) {
        database()->readTarget(static_cast<Item&>(*item));
        // Only cached targets are re-read.
        currentRead = currentRead || item->id() == currentId();
    }
    // Refreshing may add to the cache, so it waits until the walk is over.
    if (currentRead)
        database()->refreshWell();
}

std::unique_ptr<MwdDatabaseItem> MwdTargets::newItem(int id)
{
    return std::make_unique<Item>(database(), parent(), id);
}

bool MwdTargets::readItem(MwdDatabaseItem& item)
{
    return database()->readTarget(static_cast<Item&>(item));
}

int MwdTargets::insertItem()
{
    return database()->insertTarget(m_prototype);
}
