#pragma once

#include "downhole/AbstractTool.h"

namespace tool {

// The organization's RSS HX-195: GV0 to GV3. Its tool face is turned by the current bit run's DAO.
class RssUvk195Tool final : public AbstractTool {
public:
    static constexpr ToolDesc Desc{2000, "rss_uvk195", QT_TRANSLATE_NOOP("AbstractTool", "RSS HX-195 (UVK)"),
                                   "vRSS22"};

    const ToolDesc& info() const override { return Desc; }
    void decode(std::vector<VarValue>& values) override;
    std::vector<std::string> serialNumberVars() const override { return {"RsSN"}; }
};

} // namespace tool
