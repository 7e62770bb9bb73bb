#pragma once

#include "downhole/BoreholeCorrection.h"
#include "downhole/ToolLasMemory.h"
#include "downhole/VarCatalog.h"

#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One named value of a decoded batch.
struct VarValue {
    std::string name;
    double value = -999.25;
    std::string text;
};

namespace tool {

// Static description of one supported tool.
struct ToolDesc {
    int32_t type = 0;          // 0 directional, 200 gamma, 1000 resistivity, 2000 RSS, 3000 near-bit, 65535 surface
    std::string_view key;      // unique registry key, also the tool's member of "BHC"
    std::string_view display;  // English display name, translated in the context "AbstractTool"
    std::string_view qbus;     // device name (4) + bus address (2)
};

// One supported downhole tool. Tools hold no per-job state.
class AbstractTool {
public:
    virtual ~AbstractTool() = default;
    virtual const ToolDesc& info() const = 0;
    virtual std::vector<VarDesc> variables() const { return {}; }
    // Decodes the first value when it is one of this tool's generic variables,
    // appending the named values derived from it; otherwise leaves the list alone.
    virtual void decode(std::vector<VarValue>& values) { (void)values; }
    virtual std::unique_ptr<ToolLasMemory> createMemory() { return nullptr; }
    // Telemetry layout of a generic variable (e.g. "u13"), name matched ignoring case.
    virtual std::string genericVarFormat(std::string_view name) const
    {
        (void)name;
        return {};
    }
    // Identity variables: the serial number first, then other identity fields.
    virtual std::vector<std::string> serialNumberVars() const { return {}; }

    // Null when the tool has no borehole correction.
    std::unique_ptr<AbstractBoreholeCorrection> correction;
};

} // namespace tool
