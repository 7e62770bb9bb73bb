/*
 * Builds and searches the catalogue of variable descriptions. Rows from the tools' constant tables
 * become VarDesc entries. The process-wide catalogue is filled only once, with every registered
 * tool's variables in registry order, and only when varCatalog() is first called. Lookups walk the
 * vector, compare names without regard to case and return the first match, so when two tools
 * declare the same name the tool registered earlier wins. The helpers that take only a name go
 * through varCatalog(), so they fill the catalogue first.
 */
#include "downhole/VarCatalog.h"

#include "base/AsciiText.h"
#include "downhole/ToolRegistry.h"

#include <algorithm>
#include <iterator>
#include <mutex>

namespace {

// Each byte becomes one character, so no byte sequence can fail to convert.
QString latin1(const std::string& bytes)
{
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

// The fill appends here directly rather than through varCatalog(), because calling varCatalog()
// inside the call_once would re-enter the same once_flag.
VarCatalog& catalogStorage()
{
    static VarCatalog catalog;
    return catalog;
}

} // namespace

// A null desc becomes an empty string. An empty LAS name falls back to the variable name, so a row
// "GR" with no LAS name gets the LAS name "GR".
VarDesc::VarDesc(const VarDescRow& row)
    : name(row.name)
    , las_name(row.las_name)
    , las_unit(row.las_unit)
    , desc(row.desc ? row.desc : "")
    , decimals(row.decimals)
    , color(row.color)
    , wits(row.wits)
{
    if (las_name.empty())
        las_name = name;
}

VarCatalog varDescsFromRows(std::span<const VarDescRow> rows)
{
    return VarCatalog(rows.begin(), rows.end());
}

void fillVarCatalog()
{
    static std::once_flag filled;
    // Concurrent first callers wait until one fill has finished. If the fill throws, the flag
    // stays unset and the next call tries again.
    std::call_once(filled, [] {
        for (const tool::AbstractTool* tool : tool::allToolInstances(tool::toolRegistryInstance()))
            appendToVarCatalog(catalogStorage(), tool->variables());
    });
}

VarCatalog& varCatalog()
{
    fillVarCatalog();
    return catalogStorage();
}

void appendToVarCatalog(VarCatalog& catalog, VarCatalog&& more)
{
    // Duplicates are not checked, and pointers to existing entries may be invalidated if the
    // vector grows.
    catalog.insert(catalog.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    // The caller's vector is left empty rather than holding moved-from entries.
    more.clear();
}

const VarDesc* findVarDesc(const VarCatalog& catalog, std::string_view name)
{
    const auto it = std::find_if(catalog.begin(), catalog.end(),
                                 [&](const VarDesc& d) { return equalsIgnoringCase(d.name, name); });
    return it == catalog.end() ? nullptr : &*it;
}

// For each entry the name is tested before the LAS name, but the earliest entry matching either
// one wins: if entry 3's LAS name and entry 5's name both match, entry 3 is returned.
const VarDesc* findVarDescByNameOrLas(const VarCatalog& catalog, std::string_view text)
{
    const auto it = std::find_if(catalog.begin(), catalog.end(), [&](const VarDesc& d) {
        return equalsIgnoringCase(d.name, text) || equalsIgnoringCase(d.las_name, text);
    });
    return it == catalog.end() ? nullptr : &*it;
}

std::string_view varDescription(std::string_view name)
{
    const VarDesc* desc = findVarDesc(varCatalog(), name);
    // An unknown name gives an empty view; a found one points into the catalogue's own string.
    return desc ? std::string_view(desc->desc) : std::string_view();
}

QLatin1String varDescriptionLatin1(std::string_view name)
{
    const std::string_view text = varDescription(name);
    // The bytes are wrapped without copying, so the result lives only as long as the catalogue
    // entry.
    return QLatin1String(text.data(), qsizetype(text.size()));
}

int varDecimals(std::string_view name, int defaultDecimals)
{
    const VarDesc* desc = findVarDesc(varCatalog(), name);
    return desc ? desc->decimals : defaultDecimals;
}

QJsonObject varDescToJson(const VarDesc& desc)
{
    return QJsonObject{
        {QStringLiteral("name"), latin1(desc.name)},
        {QStringLiteral("las_name"), latin1(desc.las_name)},
        {QStringLiteral("las_unit"), latin1(desc.las_unit)},
        {QStringLiteral("desc"), latin1(desc.desc)},
        {QStringLiteral("decimals"), desc.decimals},
        {QStringLiteral("color"), int32_t(desc.color)},
        {QStringLiteral("wits"), desc.wits},
    };
}
