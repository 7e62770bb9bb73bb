/*
 * Collects the plotted tables that hold rows but no TVD points. Each track is visited once, in
 * column and curve order, and is checked through the table registry and tableColumnPoints on the
 * system TVD column.
 */
#include "logs/plot/PlotTvdTables.h"

#include "logs/plot/PlotSheet.h"
#include "project/ColumnPoints.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "project/SurveyParamNames.h"

#include <QSet>

namespace {

constexpr int TvdColumnId = 2;

} // namespace

QStringList tablesWithoutTvd(const PlotSheet& sheet)
{
    const QString tvd = systemColumnName(TvdColumnId);
    // Holds the tracks already seen, so a table drawn by several curves is checked and named once.
    QSet<int> checked;
    QStringList names;
    for (const PlotColumn& column : sheet.columns) {
        for (const PlotCurve& curve : column.curves) {
            const int track = curve.item.track;
            if (checked.contains(track))
                continue;
            checked.insert(track);
            // A table without rows has nothing to draw, by TVD or otherwise.
            const MwdTable* table = MwdTables::instance()->table(track);
            if (!table || table->rowCount() == 0 || !tableColumnPoints(track, tvd, tvd).isEmpty())
                continue;
            names.append(table->header().name);
        }
    }
    return names;
}
