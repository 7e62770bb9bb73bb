#include "project/MwdDatabaseMap.h"

#include "project/MwdDatabase.h"

#include <algorithm>

QList<int> MwdDatabaseMap::ids()
{
    return database()->ids(*defaultItem());
}

bool MwdDatabaseMap::setCurrent(int id)
{
    if (id == currentId())
        return true;
    if (!database()->updateValue(*parent(), defaultItem()->idColumn(), id))
        return false;
    setId(id);
    database()->refreshWell();
    return true;
}

void MwdDatabaseMap::clear()
{
    setId(-1);
    m_items.clear();
}

void MwdDatabaseMap::prune()
{
    const QList<int> existing = ids();
    std::erase_if(m_items, [&](const auto& item) { return !existing.contains(item->id()); });
}

MwdDatabaseItem* MwdDatabaseMap::currentItem()
{
    if (MwdDatabaseItem* found = lookup(currentId()))
        return found;
    MwdDatabaseItem* item = lookup(insertItem());
    if (!item)
        item = defaultItem();
    // Refused, the well's current id stays as the file has it; the item still serves this call.
    setCurrent(item->id());
    return item;
}

MwdDatabaseItem* MwdDatabaseMap::lookup(int id)
{
    if (id == -1)
        return nullptr;
    const auto it = std::find_if(m_items.begin(), m_items.end(), [id](const auto& item) { return item->id() == id; });
    if (it != m_items.end())
        return it->get();
    std::unique_ptr<MwdDatabaseItem> item = newItem(id);
    if (!readItem(*item))
        return nullptr;
    m_items.push_back(std::move(item));
    return m_items.back().get();
}
