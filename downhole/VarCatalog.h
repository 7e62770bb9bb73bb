#pragma once

#include <QJsonObject>
#include <QLatin1String>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One row of a tool's constant table of variables.
struct VarDescRow {
    std::string_view name;
    char las_name[8] = {};
    char las_unit[8] = {};
    int32_t decimals = 2;
    uint32_t color = 0;
    int32_t wits = 0;
    const char* desc = "";
};

// One entry of the variable catalogue.
struct VarDesc {
    std::string name;
    std::string las_name;
    std::string las_unit;
    std::string desc;
    int32_t decimals = 2;
    uint32_t color = 0;
    int32_t wits = 0;

    VarDesc() = default;
    explicit VarDesc(const VarDescRow& row);
};

using VarCatalog = std::vector<VarDesc>;

VarCatalog varDescsFromRows(std::span<const VarDescRow> rows);

// Fills the process-wide catalogue once, with the variables of every
// registered tool in registry order; later calls do nothing.
void fillVarCatalog();
// The process-wide catalogue, filled before it is handed out.
VarCatalog& varCatalog();
void appendToVarCatalog(VarCatalog& catalog, VarCatalog&& more);

const VarDesc* findVarDesc(const VarCatalog& catalog, std::string_view name);
const VarDesc* findVarDescByNameOrLas(const VarCatalog& catalog, std::string_view text);

std::string_view varDescription(std::string_view name);
QLatin1String varDescriptionLatin1(std::string_view name);
int varDecimals(std::string_view name, int defaultDecimals);

QJsonObject varDescToJson(const VarDesc& desc);
