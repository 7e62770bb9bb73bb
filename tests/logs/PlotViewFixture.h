#pragma once

#include "logs/plot/PlotSheet.h"
#include "project/MwdParam.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPoint>
#include <QString>

class MwdTable;
class PlotEngine;
class PlotterWidget;

namespace testsupport {

// A logging table "Caliper" with GR_API, ROP and WOB every metre from 1000 to 1500 m.
MwdTable* addCaliperTable();

// A sheet whose first column draws these columns of the table and whose second is empty.
QJsonObject sheetOf(const MwdTable* table, const QStringList& firstColumn);

// The names of the curves of one column, in drawing order.
QStringList curveNames(const PlotEngine& engine, std::size_t column);

// Viewport points of a view scrolled to the top: the middle of a curve
// label, and a point in a column's data strip.
QPoint labelPoint(const PlotterWidget& view, std::size_t column, std::size_t curve);
QPoint stripPoint(const PlotterWidget& view, std::size_t column);

// The bytes the table view's drag of that column carries.
QByteArray tableColumnDrag(MwdTable* table, const QString& column);

} // namespace testsupport
