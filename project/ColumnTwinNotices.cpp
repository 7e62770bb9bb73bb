/*
 * Builds the operator's notices about one table's columns. It first gives one notice for each pair
 * in `renamedApart`. It then gives one for each pair of stored columns whose names
 * `sameColumnName` matches.
 */
#include "project/ColumnTwinNotices.h"

#include <QCoreApplication>

QStringList columnTwinNotices(const MwdTrackHeader& header)
{
    QStringList notices;
    // Each entry pairs the name as stored with the name it is shown and found under.
    for (const auto& [stored, apart] : header.renamedApart) {
        notices << QCoreApplication::translate("MwdTables",
                                               "The table %1 holds two columns named \"%2\": the second is shown "
                                               "and found as \"%3\".")
                       .arg(header.name, stored, apart);
    }
    const QList<MwdParam>& columns = header.columns;
    // Each column is compared with every earlier one, so each matching pair gives one notice, with
    // the earlier column named first. Three alike names give three notices: 0 and 1, 0 and 2, then
    // 1 and 2.
    for (qsizetype i = 1; i < columns.size(); ++i) {
        for (qsizetype j = 0; j < i; ++j) {
            if (!sameColumnName(columns[j].name, columns[i].name))
                continue;
            notices << QCoreApplication::translate("MwdTables",
                                                   "The table %1 holds the columns \"%2\" and \"%3\", whose names "
                                                   "differ only in the case of A to Z: each is found by its own "
                                                   "spelling. Rename one of them in Manage columns.")
                           .arg(header.name, columns[j].name, columns[i].name);
        }
    }
    return notices;
}
