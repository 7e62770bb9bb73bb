#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class MwdTable;

// Cells of one row of a logging table as they travel between tables on the
// clipboard: the row's time and depth, and the copied cells by column name.
struct ColumnValue {
    QString name;
    double value = 0;
};

struct RowValues {
    double time = 0;
    double depth = 0;
    QList<ColumnValue> cells;
};

// Clipboard type of copied rows: a QDataStream list of RowValues.
inline constexpr char RowValuesMimeType[] = "velmora/rowValues";

QByteArray writeRowValues(const QList<RowValues>& rows);
// The rows of a payload; empty when the bytes are short, damaged or claim more than they hold.
QList<RowValues> readRowValues(const QByteArray& bytes);

// Fills each entry's cells into the first row at the same time and depth that
// has a gap there and no conflicting value, or into a new row; then saves
// (false when the file refused the rows).
// Entries without a known column, or without time and depth, are passed over.
bool mergeRowValues(MwdTable& table, const QList<RowValues>& rows);
