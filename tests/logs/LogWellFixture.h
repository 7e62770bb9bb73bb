#pragma once

#include "project/MwdParam.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

class MwdTable;

namespace testsupport {

// Field, pad, name and altitude of the open well, written into its file and read again.
bool describeLogWell(const QString& field, const QString& pad, const QString& name, double altitude);

// Stations into the well's "Report" track: (MD, inclination), azimuth 0.
bool setReportStations(std::initializer_list<std::pair<double, double>> stations);

// A new logging table with these columns after Date, MD and TVD.
MwdTable* addLoggingTable(const QString& name, const QStringList& columns);

// Rows at the depths, each with one value per value column in column order.
void appendRows(MwdTable* table, const QList<QList<double>>& rows);

// Rows given whole: Date (seconds since the epoch), MD, TVD, then one value per value column.
void appendWholeRows(MwdTable* table, const QList<QList<double>>& rows);

// The table's column, with its track id, as a plot or an export names it.
MwdParam tableColumn(const MwdTable* table, const QString& name);

// The values of the table's column in row order.
QList<double> column(const MwdTable* table, int index);
QList<double> column(const MwdTable* table, const QString& name);

// Same length and each value equal within double rounding.
bool sameValues(const QList<double>& actual, const QList<double>& expected);

} // namespace testsupport
