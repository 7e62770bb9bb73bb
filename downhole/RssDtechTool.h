#pragma once

#include "downhole/AbstractTool.h"

#include <string>

namespace tool {

// The D-Tech RSS-124TM: GV5 to GV9.
class RssDtechTool final : public AbstractTool {
public:
    static constexpr ToolDesc Desc{2000, "rss_dt", QT_TRANSLATE_NOOP("AbstractTool", "RSS-124TM"),
                                   "rssd22"};

    const ToolDesc& info() const override { return Desc; }
    std::vector<VarDesc> variables() const override;
    void decode(std::vector<VarValue>& values) override;
    std::string genericVarFormat(std::string_view name) const override;
    std::vector<std::string> serialNumberVars() const override { return {"SN"}; }
};

// The text of a state mode with its row and column of the steering table, in
// the language in use (UTF-8).
std::string rssDtechStateText(int state, int row, int column);

} // namespace tool
