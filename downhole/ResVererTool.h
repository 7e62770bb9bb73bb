#pragma once

#include "downhole/AbstractTool.h"

namespace tool {

// The VERER resistivity tool: six phase differences and six attenuations over
// three spacings at two frequencies, turned into resistivities by fixed
// polynomials in the decimal logarithm of the raw value.
class ResVererTool final : public AbstractTool {
public:
    static constexpr ToolDesc Desc{1000, "res_verer", QT_TRANSLATE_NOOP("AbstractTool", "Resistivity VERER"),
                                   "RESv26"};

    class Calc final : public AbstractBoreholeCorrection {
    public:
        std::vector<CorrectionPair> pairs() const override;
        double compute(double value, int id) const override;
    };

    ResVererTool();
    const ToolDesc& info() const override { return Desc; }
    std::vector<VarDesc> variables() const override;
    void decode(std::vector<VarValue>& values) override;
    std::unique_ptr<ToolLasMemory> createMemory() override;
    std::vector<std::string> serialNumberVars() const override { return {"ResSN"}; }
};

} // namespace tool
