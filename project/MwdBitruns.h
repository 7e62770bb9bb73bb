#pragma once

#include "project/MwdDatabaseMap.h"

#include <QString>

#include <cstdint>

// The bit runs of the well (table br) with the current run.
class MwdBitruns : public MwdDatabaseMap {
public:
    class Item : public MwdDatabaseItem {
    public:
        Item(MwdDatabase* database, MwdDatabaseItem* well, int id) : MwdDatabaseItem(database, well, id) {}
        std::string tableName() const override { return "br"; }
        std::string idColumn() const override { return "brId"; }

        int32_t brNo = 1;
        QString dpSerial;
        int32_t dpModel = 0;
        double dpDistance = 0;
        double dpDAO = 0; // degrees
        double toolFaceCorrection = 0; // always -dpDAO
        double gpDistance = 0;
        int32_t rpModel = 0;
        double rpDistA = 0;
    };

    MwdBitruns(MwdDatabase* database, MwdDatabaseItem* well);
    static MwdBitruns* instance();

    MwdDatabaseItem* defaultItem() override { return &m_prototype; }
    Item* item(int id) { return static_cast<Item*>(lookup(id)); }
    // The current run; the first request in a well without runs creates run 1.
    Item* current();
    // The current run, or null when the well has none; creates nothing.
    Item* existingCurrent() { return item(currentId()); }
    // The current run's DAO, in the file first: false, the run as it was, when refused.
    bool setDao(double dao);
    void reload(int id);

private:
    std::unique_ptr<MwdDatabaseItem> newItem(int id) override;
    bool readItem(MwdDatabaseItem& item) override;
    int insertItem() override;

    Item m_prototype;
};
