#pragma once

#include "downhole/AbstractTool.h"

namespace tool {

// The rig's surface sensors as one pseudo-tool: only catalogue variables.
class SurfaceGear final : public AbstractTool {
public:
    static constexpr ToolDesc Desc{65535, "sg_base", QT_TRANSLATE_NOOP("AbstractTool", "Surface Gear"),
                                   "____01"};

    const ToolDesc& info() const override { return Desc; }
    std::vector<VarDesc> variables() const override;
};

} // namespace tool
