#pragma once

#include "comm/ToolBusDirectory.h"

namespace tool {

// The bus scan's view of the tool registry.
class RegistryBusDirectory final : public ToolBusDirectory {
public:
    std::optional<Tool> findTool(std::string_view id) const override;
    std::vector<std::string> scanAddresses() const override;
    bool isNotCv2Firmware(const QString& version) const override;
    bool isNotUvDpuFirmware(const QString& version) const override;
};

// The one the program hands to its bus scans; it lives for the whole process.
const ToolBusDirectory& registryBusDirectory();

} // namespace tool
