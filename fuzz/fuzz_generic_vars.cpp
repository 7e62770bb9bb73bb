// Generic variables from tool-bus messages, and any double at all, through
// every tool's decoder: nothing undefined, the first value never changes, and
// bits are read only from values that truncate to a 64-bit integer.
#include "FuzzCheck.h"

#include "downhole/GenericVarTable.h"
#include "downhole/ToolRegistry.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <string_view>

namespace {

void decodeRaw(tool::AbstractTool& tool, const std::string& name, double value)
{
    std::vector<VarValue> values{{name, value, "x"}};
    tool.decode(values);
    fuzzRequire(values.front().name == name && values.front().text == "x");
    if (!std::isfinite(value) || std::fabs(value) >= 9223372036854775808.0) {
        // Only values scaled from the number may come out, none read from bits.
        static const std::set<std::string> scaled = {"rss_altRPM", "rss_Inc", "rss_TF", "taRPM",  "GamUp",
                                                     "GamDn",      "nbRInc",  "nbSInc", "PL_VK",  "PH_VK",
                                                     "RTSX",       "PDBSHX",  "PDBLX"};
        for (size_t i = 1; i < values.size(); ++i)
            fuzzRequire(scaled.count(values[i].name) == 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<tool::AbstractTool*> tools = tool::allToolInstances(tool::toolRegistryInstance());

    tool::GenericVarTable table;
    table.takeFromQMixText(std::string_view(reinterpret_cast<const char*>(data), size));
    for (tool::AbstractTool* tool : tools)
        table.decodeWith(*tool);

    // The same bytes as raw doubles, one per generic variable in turn.
    const auto& names = tool::genericVarNames();
    for (size_t offset = 0, n = 0; offset + sizeof(double) <= size; offset += sizeof(double), ++n) {
        double value = 0;
        std::memcpy(&value, data + offset, sizeof value);
        for (tool::AbstractTool* tool : tools)
            decodeRaw(*tool, names[n % names.size()], value);
    }
    return 0;
}
