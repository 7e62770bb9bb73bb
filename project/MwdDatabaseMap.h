#pragma once

#include "project/MwdDatabaseItem.h"

#include <QList>

#include <memory>
#include <vector>

// A cached set of row items of the well (bit runs, targets) with a current one.
// The map's own id is the current item's id; its prototype names the table.
class MwdDatabaseMap : public MwdDatabaseItem {
public:
    // Id of the prototype, the fallback when no real item can be had.
    static constexpr int PrototypeId = 999999999;

    MwdDatabaseMap(MwdDatabase* database, MwdDatabaseItem* well) : MwdDatabaseItem(database, well) {}

    virtual MwdDatabaseItem* defaultItem() = 0;

    QList<int> ids();
    int currentId() const { return id(); }
    // Writes id into the well row and makes it current once the file took it; false,
    // the current id as it was and the reason in MwdDatabase::lastError, when refused.
    bool setCurrent(int id);
    void clear();
    // Drops cached items whose rows are gone.
    void prune();

protected:
    // The cached item of that id, else one read from its row; null for -1 or an unreadable row.
    MwdDatabaseItem* lookup(int id);
    // The current item. When its row is missing a row is inserted and made
    // current; when the file refuses that, the prototype.
    MwdDatabaseItem* currentItem();
    const std::vector<std::unique_ptr<MwdDatabaseItem>>& cachedItems() const { return m_items; }

private:
    // A new row made current in one write; null, nothing written, when the file refused it.
    MwdDatabaseItem* addCurrentItem();
    virtual std::unique_ptr<MwdDatabaseItem> newItem(int id) = 0;
    virtual bool readItem(MwdDatabaseItem& item) = 0;
    // A new row from the prototype; its id, or -1.
    virtual int insertItem() = 0;

    std::vector<std::unique_ptr<MwdDatabaseItem>> m_items;
};
