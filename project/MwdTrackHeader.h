#pragma once

#include "project/MwdParam.h"
#include "project/MwdRecord.h"

#include <QJsonArray>
#include <QLatin1String>
#include <QList>
#include <QString>

#include <cstdint>

// Description of one track (one row of table track) with its ordered columns.
// Column lookups by name ignore the case of A to Z (sameColumnName).
struct MwdTrackHeader {
    enum Kind : int32_t { Survey = 0, Logging = 1 };

    QString name;
    int32_t kind = Survey;
    int32_t number = 0;
    int32_t trackId = -1;
    int32_t sortColumn = -1;
    QList<MwdParam> columns;

    int indexOf(const QString& columnName) const;
    int indexOf(QLatin1String columnName) const;
    bool contains(QLatin1String columnName) const { return indexOf(columnName) != -1; }
    bool containsAll(const MwdTrackHeader& other) const;

    QString columnName(int index) const { return columns.at(index).name; }
    QString formatValue(int column, double value) const;
    void setValue(MwdRecord& record, QLatin1String columnName, double value) const;

    QJsonArray columnsToJson() const;
    // A logging track always starts with Date, MD, TVD; every column gets this track's id.
    void setColumns(const QList<MwdParam>& list);
    void setColumnsFromJson(const QJsonArray& array);
    void moveOrInsert(const QString& columnName, int position);
    bool setSortColumn(int column);
};
