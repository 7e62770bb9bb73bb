#include "project/MwdDatabaseMap.h"

#include "project/MwdDatabase.h"
#include "project/SqlTransaction.h"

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
    if (MwdDatabaseItem* added = addCurrentItem())
        return added;
    return defaultItem();
}

MwdDatabaseItem* MwdDatabaseMap::addCurrentItem()
{
    // The new row and the well's mark of it are one write: refused, neither stays, and
    // the next call tries again instead of adding another row. A row a damaged file
    // cannot give back is not made current either: the well, read again, would ask
    // for another without end.
    SqlTransaction transaction;
    const int id = transaction.isOpen() ? insertItem() : -1;
    if (id == -1 || !database()->updateValue(*parent(), defaultItem()->idColumn(), id) || !readItem(*newItem(id)))
        return nullptr;
    if (!transaction.commit()) {
        database()->recordError(transaction.errorText());
        return nullptr;
    }
    setId(id);
    MwdDatabaseItem* item = lookup(id);
    database()->refreshWell();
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
