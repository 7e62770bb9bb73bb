#include "project/MwdTrackHeader.h"

#include "project/SurveyParamNames.h"
#include "base/ValueText.h"

#include <algorithm>

int MwdTrackHeader::indexOf(const QString& columnName) const
{
    const auto it = std::find_if(columns.begin(), columns.end(),
                                 [&](const MwdParam& p) { return sameColumnName(p.name, columnName); });
    return it == columns.end() ? -1 : int(it - columns.begin());
}

int MwdTrackHeader::indexOf(QLatin1String columnName) const
{
    return indexOf(QString(columnName));
}

bool MwdTrackHeader::containsAll(const MwdTrackHeader& other) const
{
    return std::all_of(other.columns.begin(), other.columns.end(),
                       [&](const MwdParam& p) { return indexOf(p.name) != -1; });
}

QString MwdTrackHeader::formatValue(int column, double value) const
{
    return valueToText(value, columns.at(column).decimals);
}

void MwdTrackHeader::setValue(MwdRecord& record, QLatin1String columnName, double value) const
{
    const int index = indexOf(columnName);
    if (index >= 0 && index < MwdRecord::MaxValues)
        record.values[size_t(index)] = value;
}

QJsonArray MwdTrackHeader::columnsToJson() const
{
    QJsonArray array;
    for (const MwdParam& column : columns)
        array.append(column.toJson());
    return array;
}

void MwdTrackHeader::setColumns(const QList<MwdParam>& list)
{
    columns = list;
    if (kind == Logging) {
        for (int id = 0; id < 3; ++id)
            moveOrInsert(systemColumnName(id), id);
    }
    // A row holds 55 values; columns beyond them (from a damaged file) could not be stored.
    if (columns.size() > MwdRecord::MaxValues)
        columns.resize(MwdRecord::MaxValues);
    for (MwdParam& column : columns)
        column.track = trackId;
}

void MwdTrackHeader::setColumnsFromJson(const QJsonArray& array)
{
    QList<MwdParam> list;
    list.reserve(array.size());
    for (const QJsonValue& value : array)
        list.append(MwdParam::fromJson(value));
    setColumns(list);
}

void MwdTrackHeader::moveOrInsert(const QString& columnName, int position)
{
    const int index = indexOf(columnName);
    if (index == -1)
        columns.insert(position, MwdParam(columnName));
    else if (index != position)
        columns.move(index, position);
}

bool MwdTrackHeader::setSortColumn(int column)
{
    if (column == sortColumn)
        return false;
    // A stored trackSort may be anything; only a real column index sorts.
    sortColumn = (column >= 0 && column < columns.size()) ? column : -1;
    return true;
}
