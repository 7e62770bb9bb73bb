#pragma once

#include "project/MwdParam.h"
#include "project/MwdRecord.h"

#include <QJsonArray>
#include <QLatin1String>
#include <QList>
#include <QString>

#include <cstdint>
#include <utility>

// Description of one track (one row of table track) with its ordered columns.
// Column lookups by name ignore the case of A to Z (sameColumnName); a column
// spelled exactly so is found first, so that twins a file holds from before
// names were kept apart ("Gr" beside "gr") are each found by their own name.
struct MwdTrackHeader {
    enum Kind : int32_t { Survey = 0, Logging = 1 };

    QString name;
    int32_t kind = Survey;
    int32_t number = 0;
    int32_t trackId = -1;
    int32_t sortColumn = -1;
    QList<MwdParam> columns;
    // Columns given a name of their own because one before them had the very same
    // one (a file of another program): the name given, the name they are found by.
    QList<std::pair<QString, QString>> renamedApart;

    int indexOf(const QString& columnName) const;
    int indexOf(QLatin1String columnName) const;
    bool contains(QLatin1String columnName) const { return indexOf(columnName) != -1; }
    bool containsAll(const MwdTrackHeader& other) const;

    QString columnName(int index) const { return columns.at(index).name; }
    QString formatValue(int column, double value) const;
    void setValue(MwdRecord& record, QLatin1String columnName, double value) const;

    QJsonArray columnsToJson() const;
    // A logging track always starts with Date, MD, TVD; every column gets this track's id.
    // A column named exactly as one before it is renamed apart ("GR_2"), in renamedApart.
    void setColumns(const QList<MwdParam>& list);
    void setColumnsFromJson(const QJsonArray& array);
    void moveOrInsert(const QString& columnName, int position);
    bool setSortColumn(int column);

private:
    void keepNamesApart();
};
