/*
 * Test helpers for plot views: a filled logging table, a plot sheet in JSON naming its columns,
 * the curve names and on-screen points of a view, and the bytes a table column drag carries.
 */
#include "tests/logs/PlotViewFixture.h"

#include "logs/plot/PlotEngine.h"
#include "logs/plot/PlotterWidget.h"
#include "project/MwdTable.h"
#include "project/gui/MwdTableModel.h"
#include "project/gui/MwdTableView.h"
#include "tests/logs/LogWellFixture.h"

#include <QDrag>
#include <QJsonArray>
#include <QMimeData>

namespace testsupport {

MwdTable* addCaliperTable()
{
    MwdTable* table = addLoggingTable(QStringLiteral("Caliper"),
                                      {QStringLiteral("GR_API"), QStringLiteral("ROP"), QStringLiteral("WOB")});
    QList<QList<double>> rows;
    // This gives 501 rows, one per metre. At md 1000: GR_API = 50 + 14 = 64, ROP = 20 + 0 = 20,
    // WOB = 3 + 1 = 4.
    for (int md = 1000; md <= 1500; ++md)
        rows.append({double(md), 50.0 + md % 17, 20.0 + md % 5, 3.0 + md % 3});
    appendRows(table, rows);
    return table;
}

QJsonObject sheetOf(const MwdTable* table, const QStringList& firstColumn)
{
    QJsonArray curves;
    for (const QString& name : firstColumn)
        curves.append(QJsonObject{{"item", tableColumn(table, name).toJson()}});
    // The second entry is an empty object, which is the sheet's empty second column.
    return {{"columns", QJsonArray{QJsonObject{{"curves", curves}}, QJsonObject()}}};
}

QStringList curveNames(const PlotEngine& engine, std::size_t column)
{
    QStringList names;
    for (const PlotCurve& curve : engine.sheet().columns.at(column).curves)
        names << curve.item.name;
    return names;
}

QPoint labelPoint(const PlotterWidget& view, std::size_t column, std::size_t curve)
{
    return view.engine()->itemRect({column, curve}).center();
}

QPoint stripPoint(const PlotterWidget& view, std::size_t column)
{
    const QRect header = view.engine()->itemRect({column, PlotItemKey::None});
    // The point is 40 pixels below the header band, on the x centre of the column's header.
    return QPoint(header.center().x(), view.engine()->headerHeight() + 40);
}

QByteArray tableColumnDrag(MwdTable* table, const QString& column)
{
    MwdTableView view;
    view.setModel(new MwdTableModel(table, &view));
    // The view and its model exist only to produce the drag. The bytes are copied out before the
    // drag is deleted and the view goes out of scope.
    QDrag* drag = view.columnDrag(table->header().indexOf(column));
    const QByteArray bytes = drag->mimeData()->data(QLatin1String(MwdTableView::ColumnMimeType));
    delete drag;
    return bytes;
}

} // namespace testsupport
