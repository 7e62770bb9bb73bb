/*
 * Turns each registered tool's borehole correction into column links for one table and applies
 * them to rows. The names in a correction's pairs are looked up in the table header; only pairs
 * whose input and output both resolve are kept, and tools left with no link are dropped. Every
 * build loads each linked tool's correction with that tool's member of the BHC JSON. Because the
 * correction objects are shared, mappings should be applied before another build reloads them. The
 * cache keeps the link lists for each track and recomputes them only when that track's column list
 * changes.
 */
#include "downhole/well/DerivedMappings.h"

#include "downhole/ToolRegistry.h"
#include "project/MwdRecord.h"
#include "project/MwdTrackHeader.h"

#include <QJsonObject>

namespace {

// Index of the column in the row's values, or -1 when the table has none (or more than a row holds).
int rowColumn(const MwdTrackHeader& header, std::string_view name)
{
    const int index = header.indexOf(QLatin1String(name.data(), qsizetype(name.size())));
    // An index at or past MaxValues becomes -1, so every link that is kept indexes below
    // MaxValues.
    return index < MwdRecord::MaxValues ? index : -1;
}

std::vector<DerivedLink> linksOf(const tool::AbstractBoreholeCorrection& correction, const MwdTrackHeader& header)
{
    std::vector<DerivedLink> links;
    for (const tool::CorrectionPair& pair : correction.pairs()) {
        const int input = rowColumn(header, pair.input);
        const int output = rowColumn(header, pair.output);
        // A pair with either column missing is dropped silently; for example, an input at column 4
        // with no output column gives no link.
        if (input >= 0 && output >= 0)
            links.push_back({input, output, pair.id});
    }
    return links;
}

std::vector<ToolDerivedLinks> toolLinksOf(const MwdTrackHeader& header)
{
    std::vector<ToolDerivedLinks> tools;
    for (tool::AbstractTool* tool : tool::allToolInstances(tool::toolRegistryInstance())) {
        if (!tool->correction)
            continue;
        std::vector<DerivedLink> links = linksOf(*tool->correction, header);
        if (!links.empty())
            tools.push_back({tool, std::move(links)});
    }
    return tools;
}

std::vector<DerivedMapping> loadedMappings(const std::vector<ToolDerivedLinks>& tools, const QJsonValue& bhc)
{
    std::vector<DerivedMapping> mappings;
    for (const auto& [tool, links] : tools) {
        const std::string_view key = tool->info().key;
        // Not an object, or no member: undefined, which gives the defaults.
        tool->correction->load(bhc.toObject().value(QLatin1String(key.data(), qsizetype(key.size()))));
        mappings.push_back({links, tool->correction.get()});
    }
    return mappings;
}

} // namespace

std::vector<DerivedMapping> buildDerivedMappings(const MwdTrackHeader& header, const QJsonValue& bhc)
{
    return loadedMappings(toolLinksOf(header), bhc);
}

std::vector<DerivedMapping> DerivedMappingCache::build(const MwdTrackHeader& header, const QJsonValue& bhc)
{
    // A new track gets an empty entry. Its empty column list differs from any non-empty header,
    // which forces the first link computation.
    TableLinks& table = m_tables[header.trackId];
    // The whole column list is compared, so a renamed or reordered column also recomputes the
    // links; corrections are reloaded on every call either way.
    if (table.columns != header.columns) {
        table.columns = header.columns;
        table.tools = toolLinksOf(header);
    }
    return loadedMappings(table.tools, bhc);
}

void applyDerivedMappings(const std::vector<DerivedMapping>& mappings, MwdRecord& row)
{
    for (const DerivedMapping& mapping : mappings) {
        for (const DerivedLink& link : mapping.links) {
            const double value = row.values[size_t(link.input)];
            // Links run in order, so a link whose input is an earlier link's output sees the value
            // already corrected. The null marker is compared exactly and is copied rather than
            // corrected.
            row.values[size_t(link.output)] = value == MwdNullValue ? value : mapping.correction->compute(value, link.id);
        }
    }
}
