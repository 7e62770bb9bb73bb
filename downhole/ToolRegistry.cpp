#include "downhole/ToolRegistry.h"

#include "comm/QMixMessage.h"

#include <QCoreApplication>

#include <algorithm>
#include <cctype>

namespace tool {

namespace {

// Stands in for a tool class that is not written yet: it knows only its description.
class DescribedTool final : public AbstractTool {
public:
    explicit DescribedTool(const ToolDesc& desc) : m_desc(desc) {}
    const ToolDesc& info() const override { return m_desc; }

private:
    ToolDesc m_desc;
};

constexpr ToolDesc kToolTable[] = {
    {65535, "sg_base", "Surface Gear", "____01"},
    {200, "gama_uvk", "Gamma Module", "Gama25"},
    {0, "dir_std", "Directional Probe", "____20"},
    {1000, "res_korvet", "Resistivity Korvet", "bRes23"},
    {1000, "res_ctf", "Resistivity Centerfire", "____23"},
    {1000, "res_wpr", "Resistivity APS WPR", "WPRx23"},
    {1000, "res_verer", "Resistivity VERER", "RESv26"},
    {2000, "rss_dt", "RSS-124TM", "rssd22"},
    {2000, "rss_uvk120v1", "RSS 120 (UVK)", "rssa22"},
    {2000, "rss_uvk195", "RSS HX-195 (UVK)", "vRSS22"},
    {3000, "nearbit_amk_v1", "Near-Bit Sub (AMK)", "vABI24"},
};

bool isDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

} // namespace

ToolRegistry& toolRegistryInstance()
{
    static ToolRegistry registry{{}, buildToolRegistry(), {}};
    return registry;
}

std::vector<ToolEntry> buildToolRegistry()
{
    std::vector<ToolEntry> entries;
    for (const ToolDesc& desc : kToolTable)
        entries.push_back({desc, [desc] { return std::make_unique<DescribedTool>(desc); }});
    return entries;
}

std::vector<ToolDesc> toolInfoList(const std::vector<ToolEntry>& entries)
{
    std::vector<ToolDesc> list;
    list.reserve(entries.size());
    for (const ToolEntry& entry : entries)
        list.push_back(entry.desc);
    return list;
}

std::unique_ptr<AbstractTool> createToolByKey(const std::vector<ToolEntry>& entries, std::string_view key)
{
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const ToolEntry& e) { return e.desc.key == key; });
    return it == entries.end() ? nullptr : it->factory();
}

AbstractTool* findToolByName(ToolRegistry& registry, std::string_view key)
{
    const std::lock_guard lock(registry.mutex);
    for (const auto& tool : registry.cache) {
        if (tool->info().key == key)
            return tool.get();
    }
    auto created = createToolByKey(registry.entries, key);
    if (!created)
        return nullptr;
    registry.cache.push_back(std::move(created));
    return registry.cache.back().get();
}

std::vector<AbstractTool*> allToolInstances(ToolRegistry& registry)
{
    std::vector<AbstractTool*> tools;
    for (const ToolDesc& desc : toolInfoList(registry.entries)) {
        if (AbstractTool* tool = findToolByName(registry, desc.key))
            tools.push_back(tool);
    }
    return tools;
}

AbstractTool* findToolByQBusId(std::string_view address)
{
    ToolRegistry& registry = toolRegistryInstance();
    for (const ToolDesc& desc : toolInfoList(registry.entries)) {
        if (qmixIdMatches(desc.qbus, address))
            return findToolByName(registry, desc.key);
    }
    return nullptr;
}

std::vector<std::string> toolScanAddresses()
{
    std::vector<std::string> addresses;
    for (const ToolDesc& desc : toolInfoList(toolRegistryInstance().entries)) {
        if (desc.type == 0 || desc.qbus.size() < 6 || !isDigit(desc.qbus[4]) || !isDigit(desc.qbus[5]))
            continue;
        std::string address = "____" + std::string(desc.qbus.substr(4, 2));
        if (std::find(addresses.begin(), addresses.end(), address) == addresses.end())
            addresses.push_back(std::move(address));
    }
    std::sort(addresses.begin(), addresses.end());
    return addresses;
}

QList<QPair<int, QString>> resistivityToolKinds()
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("AbstractTool", text); };
    return {
        {2, tr("Resistivity Korvet")},
        {3, tr("Resistivity VERER")},
        {4, tr("Resistivity APS WPR")},
        {5, tr("Resistivity Centerfire")},
    };
}

} // namespace tool
