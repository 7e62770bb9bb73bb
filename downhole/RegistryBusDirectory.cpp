/*
 * Answers the bus scan's questions from the tool registry and passes firmware checks to the global
 * functions.
 */
#include "downhole/RegistryBusDirectory.h"

#include "downhole/FirmwareVersion.h"
#include "downhole/ToolRegistry.h"

namespace tool {

std::optional<ToolBusDirectory::Tool> RegistryBusDirectory::findTool(std::string_view id) const
{
    // An unknown id gives no tool.
    const AbstractTool* found = findToolByQBusId(id);
    if (!found)
        return std::nullopt;
    return Tool{translatedDisplayName(found->info()), found->serialNumberVars()};
}

std::vector<std::string> RegistryBusDirectory::scanAddresses() const
{
    return toolScanAddresses();
}

bool RegistryBusDirectory::isNotCv2Firmware(const QString& version) const
{
    return ::isNotCv2Firmware(version);
}

bool RegistryBusDirectory::isNotUvDpuFirmware(const QString& version) const
{
    return ::isNotUvDpuFirmware(version);
}

const ToolBusDirectory& registryBusDirectory()
{
    // Made on first call and kept for the process.
    static const RegistryBusDirectory directory;
    return directory;
}

} // namespace tool
