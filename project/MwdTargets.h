#pragma once

#include "project/MwdDatabaseMap.h"

#include <QString>

// The targets of the well (table trg) with the current target.
class MwdTargets : public MwdDatabaseMap {
public:
    class Item : public MwdDatabaseItem {
    public:
        Item(MwdDatabase* database, MwdDatabaseItem* well, int id) : MwdDatabaseItem(database, well, id) {}
        std::string tableName() const override { return "trg"; }
        std::string idColumn() const override { return "trgId"; }
        double directionRad() const { return direction * 0.017453292519943295; }

        QString name;
        double tvd = 0;
        double direction = 0; // degrees
        double vs = 0;
        double radius = 10.0;
    };

    MwdTargets(MwdDatabase* database, MwdDatabaseItem* well);
    static MwdTargets* instance();

    MwdDatabaseItem* defaultItem() override { return &m_prototype; }
    Item* item(int id) { return static_cast<Item*>(lookup(id)); }
    // The current target; without one a default target is inserted and made current
    // (which refreshes the well), or the prototype stands in when the insert fails.
    Item* current();
    void reload();

private:
    std::unique_ptr<MwdDatabaseItem> newItem(int id) override;
    bool readItem(MwdDatabaseItem& item) override;
    int insertItem() override;

    Item m_prototype;
};
