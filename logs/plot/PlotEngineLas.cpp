/*
 * Turns the plot's curves, column by column, into a LAS export. Every curve becomes a column of
 * it, and each curve with filtering on and a window over one point adds a smoothing filter for its
 * track and name.
 */
#include "logs/las/LasExport.h"
#include "logs/plot/PlotEngine.h"

std::unique_ptr<las::LasExport> PlotEngine::createLasExport() const
{
    std::vector<MwdParam> columns;
    std::vector<las::LasExport::Filter> filters;
    for (const PlotColumn& column : m_sheet.columns) {
        for (const PlotCurve& curve : column.curves) {
            columns.push_back(curve.item);
            // A window of one point smooths nothing.
            if (curve.filter && curve.filterNum > 1)
                filters.push_back({curve.item.track, curve.item.name, curve.filterNum});
        }
    }
    return std::make_unique<las::LasExport>(columns, filters);
}

bool PlotEngine::exportLas(const QString& fileName, QString* error) const
{
    return createLasExport()->writeFile(fileName, error);
}
