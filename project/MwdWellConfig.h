#pragma once

#include "project/MwdDatabaseItem.h"

#include <QVariant>

#include <QByteArrayView>

// Per-well settings in table config: one row per well and key.
class MwdWellConfig : public MwdDatabaseItem {
public:
    MwdWellConfig(MwdDatabase* database, MwdDatabaseItem* well) : MwdDatabaseItem(database, well, 0) {}
    static MwdWellConfig* instance();
    std::string tableName() const override { return "config"; }
    std::string idColumn() const override { return "cfgKey"; }

    // The stored value, or defaultValue when the well has no such key or no well is open.
    QVariant value(QByteArrayView key, const QVariant& defaultValue = {}) const;
    // Updates the well's row of the key or inserts one, in the form of
    // storedSettingValue; false when no well is open, the value's type has no
    // such form or the file refuses the row (its reason then in *error when given).
    bool setValue(QByteArrayView key, const QVariant& value, QString* error = nullptr);
};
