#pragma once

#include "downhole/AbstractTool.h"

namespace tool {

// The AMK near-bit sub: gamma up and down, rotating and static inclination.
class NearbitAmkTool final : public AbstractTool {
public:
    static constexpr ToolDesc Desc{3000, "nearbit_amk_v1", QT_TRANSLATE_NOOP("AbstractTool", "Near-Bit Sub (AMK)"),
                                   "vABI24"};

    const ToolDesc& info() const override { return Desc; }
    void decode(std::vector<VarValue>& values) override;
    std::vector<std::string> serialNumberVars() const override { return {"AbiSN"}; }
};

} // namespace tool
