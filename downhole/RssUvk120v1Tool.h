#pragma once

#include "downhole/AbstractTool.h"

namespace tool {

// The organization's RSS 120: GV4 to GV9 and GVA to GVD.
class RssUvk120v1Tool final : public AbstractTool {
public:
    static constexpr ToolDesc Desc{2000, "rss_uvk120v1", QT_TRANSLATE_NOOP("AbstractTool", "RSS 120 (UVK)"),
                                   "rssa22"};

    const ToolDesc& info() const override { return Desc; }
    std::vector<VarDesc> variables() const override;
    void decode(std::vector<VarValue>& values) override;
    std::vector<std::string> serialNumberVars() const override { return {"RsSN"}; }

private:
    // The tool face of the last GV6, which the bit-force direction of GVD is turned by.
    double m_toolFace = 0.0;
};

} // namespace tool
