#pragma once

#include "downhole/AbstractTool.h"

namespace tool {

// The Centerfire resistivity tool: four phase differences and four
// attenuations, each turned into a resistivity by a fixed polynomial in the
// decimal logarithm of the offset and clamped raw value. No telemetry of its own.
class ResCenterfireTool final : public AbstractTool {
public:
    static constexpr ToolDesc Desc{1000, "res_ctf", QT_TRANSLATE_NOOP("AbstractTool", "Resistivity Centerfire"),
                                   "____23"};

    class Calc final : public AbstractBoreholeCorrection {
    public:
        std::vector<CorrectionPair> pairs() const override;
        double compute(double value, int id) const override;
    };

    ResCenterfireTool();
    const ToolDesc& info() const override { return Desc; }
    std::vector<VarDesc> variables() const override;
    std::unique_ptr<ToolLasMemory> createMemory() override;
    std::vector<std::string> serialNumberVars() const override { return {"SN"}; }
};

} // namespace tool
