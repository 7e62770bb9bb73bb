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
    QSet<int> checked;
    QStringList names;
    for (const PlotColumn& column : sheet.columns) {
        for (const PlotCurve& curve : column.curves) {
            const int track = curve.item.track;
            if (checked.contains(track))
                continue;
            checked.insert(track);
            if (!tableColumnPoints(track, tvd, tvd).isEmpty())
                continue;
            const MwdTable* table = MwdTables::instance()->table(track);
            names.append(table ? table->header().name : QString::number(track));
        }
    }
    return names;
}
