#pragma once

#include "project/MwdDatabaseItem.h"

#include <QMap>
#include <QString>
#include <QVariant>

#include <QByteArrayView>

// Per-well settings in table config: one row per well and key.
class MwdWellConfig : public MwdDatabaseItem {
public:
    MwdWellConfig(MwdDatabase* database, MwdDatabaseItem* well) : MwdDatabaseItem(database, well, 0) {}
    static MwdWellConfig* instance();
    std::string tableName() const override { return "config"; }
    std::string idColumn() const override { return "cfgKey"; }

    // The stored value (the pending one while the file refuses it), or defaultValue
    // when the well has no such key or no well is open.
    QVariant value(QByteArrayView key, const QVariant& defaultValue = {}) const;
    // Updates the well's row of the key or inserts one, in the form of
    // storedSettingValue; false when no well is open, the value's type has no
    // such form or the file refuses the row (its reason then in *error when given,
    // and in MwdDatabase::lastError). A refused value is pending: value() gives it
    // until savePending() or a later setValue of the key stores it.
    bool setValue(QByteArrayView key, const QVariant& value, QString* error = nullptr);
    bool isPending(QByteArrayView key) const;
    int pendingCount() const { return int(m_pending.size()); }
    // Stores the pending values, stopping at the first the file refuses; false then.
    bool savePending();
    // Another file: what this one refused does not go there.
    void forgetPending() { m_pending.clear(); }

private:
    bool write(const QString& key, const QVariant& stored, QString* error);

    QMap<QString, QVariant> m_pending; // stored forms by key
};
