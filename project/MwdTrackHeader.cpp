/*
 * Looks up, names and formats a track's columns. indexOf prefers an exact name and falls back to
 * the first folded match. setColumns first renames duplicate names apart, then puts the logging
 * system columns in front, caps the list at MwdRecord::MaxValues and tags each column with the
 * track id.
 */
#include "project/MwdTrackHeader.h"

#include "project/SurveyParamNames.h"
#include "base/ValueText.h"

#include <algorithm>

int MwdTrackHeader::indexOf(const QString& columnName) const
{
    // Twins of a file written before names were kept apart ("Gr" beside "gr") are
    // each found by their own spelling; otherwise there is one name of the fold at most.
    int folded = -1;
    // With columns "Gr" then "gr", indexOf("gr") returns 1: the exact match wins even though the
    // folded match at 0 came first.
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].name == columnName)
            return i;
        if (folded == -1 && sameColumnName(columns[i].name, columnName))
            folded = i;
    }
    return folded;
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
    // Unknown names and indexes beyond a record's values are ignored.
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
    // Renaming comes first, so the moveOrInsert lookups below meet distinct names.
    keepNamesApart();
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

void MwdTrackHeader::keepNamesApart()
{
    renamedApart.clear();
    // A column is renamed only when an earlier column has the very same name; the earlier one
    // keeps it.
    for (int i = 1; i < columns.size(); ++i) {
        const QString name = columns[i].name;
        const auto same = [&name](const MwdParam& p) { return p.name == name; };
        if (std::none_of(columns.begin(), columns.begin() + i, same))
            continue;
        QString apart;
        // Tries name_2, name_3 and so on until indexOf, folding included, finds no column: with
        // "ROP" twice and "ROP_2" already present, the second "ROP" becomes "ROP_3".
        for (int n = 2; apart.isEmpty() || indexOf(apart) != -1; ++n)
            apart = name + QStringLiteral("_%1").arg(n);
        columns[i].name = apart;
        renamedApart.append({name, apart});
    }
}

void MwdTrackHeader::moveOrInsert(const QString& columnName, int position)
{
    const int index = indexOf(columnName);
    // An absent column is inserted at the position; a present one is moved there, shifting the
    // columns between.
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
