/*
 * Declares the directional probe: a fixed descriptor Desc returned by info, the channel table and
 * memory reader defined in the .cpp, and two serial-number variables.
 */
#pragma once

#include "downhole/AbstractTool.h"

namespace tool {

// The directional probe: survey, vibration and temperature channels.
class DirTensorTool final : public AbstractTool {
public:
    static constexpr ToolDesc Desc{0, "dir_std", QT_TRANSLATE_NOOP("AbstractTool", "Directional Probe"),
                                   "____20"};

    const ToolDesc& info() const override { return Desc; }
    std::vector<VarDesc> variables() const override;
    std::unique_ptr<ToolLasMemory> createMemory() override;
    std::vector<std::string> serialNumberVars() const override { return {"DSSN", "DMfg"}; }
};

} // namespace tool
