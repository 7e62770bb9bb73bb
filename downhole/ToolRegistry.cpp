/*
 * Keeps the fixed list of known tools, each a description paired with a factory, and a
 * process-wide registry that creates at most one instance per key on first request. Lookups by key
 * go through findToolByName, which holds the registry mutex while it searches the cache and
 * creates any missing tool. Lookups by bus address first pick a description and then take the same
 * path. The remaining functions derive lists from the descriptions: the addresses to poll and the
 * translated display names.
 */
#include "downhole/ToolRegistry.h"

#include "downhole/DirTensorTool.h"
#include "downhole/GammaTool.h"
#include "downhole/NearbitAmkTool.h"
#include "downhole/ResCenterfireTool.h"
#include "downhole/ResKorvetTool.h"
#include "downhole/ResVererTool.h"
#include "downhole/ResWprTool.h"
#include "downhole/RssDtechTool.h"
#include "downhole/RssUvk120v1Tool.h"
#include "downhole/RssUvk195Tool.h"
#include "downhole/SurfaceGear.h"
#include "comm/QMixMessage.h"

#include <QCoreApplication>

#include <algorithm>
#include <cctype>

namespace tool {

namespace {

template <class Tool>
ToolEntry entryOf()
{
    // Each call of the factory makes a new tool; instances are shared only through the registry's
    // cache.
    return {Tool::Desc, [] { return std::make_unique<Tool>(); }};
}

bool isDigit(char c)
{
    // Casts first because std::isdigit on a negative char is undefined.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

constexpr const char* kTranslationContext = "AbstractTool";

} // namespace

ToolRegistry& toolRegistryInstance()
{
    // Built once, on first call, through thread-safe static initialization. The mutex and cache
    // start empty.
    static ToolRegistry registry{{}, buildToolRegistry(), {}};
    return registry;
}

std::vector<ToolEntry> buildToolRegistry()
{
    return {
        entryOf<SurfaceGear>(),
        entryOf<GammaTool>(),
        entryOf<DirTensorTool>(),
        entryOf<ResKorvetTool>(),
        entryOf<ResCenterfireTool>(),
        entryOf<ResWprTool>(),
        entryOf<ResVererTool>(),
        entryOf<RssDtechTool>(),
        entryOf<RssUvk120v1Tool>(),
        entryOf<RssUvk195Tool>(),
        entryOf<NearbitAmkTool>(),
    };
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
    // The first entry with the key wins; an unknown key gives nullptr.
    return it == entries.end() ? nullptr : it->factory();
}

AbstractTool* findToolByName(ToolRegistry& registry, std::string_view key)
{
    // Held across both the search and the creation, so two threads asking for the same key get the
    // same instance.
    const std::lock_guard lock(registry.mutex);
    for (const auto& tool : registry.cache) {
        if (tool->info().key == key)
            return tool.get();
    }
    auto created = createToolByKey(registry.entries, key);
    if (!created)
        return nullptr;
    registry.cache.push_back(std::move(created));
    // The pointer stays valid as the cache grows, because growing moves the unique_ptrs and not
    // the tools.
    return registry.cache.back().get();
}

std::vector<AbstractTool*> allToolInstances(ToolRegistry& registry)
{
    std::vector<AbstractTool*> tools;
    // Goes in table order, and each call of findToolByName takes the lock on its own.
    for (const ToolDesc& desc : toolInfoList(registry.entries)) {
        if (AbstractTool* tool = findToolByName(registry, desc.key))
            tools.push_back(tool);
    }
    return tools;
}

AbstractTool* findToolByQBusId(std::string_view address)
{
    ToolRegistry& registry = toolRegistryInstance();
    const std::vector<ToolDesc> list = toolInfoList(registry.entries);
    // A row naming exactly this device wins over rows that take any device at its address.
    const std::string_view id = address.substr(0, 6);
    auto found = std::find_if(list.begin(), list.end(), [&](const ToolDesc& desc) { return desc.qbus == id; });
    if (found == list.end())
        found = std::find_if(list.begin(), list.end(), [&](const ToolDesc& desc) { return qmixIdMatches(desc.qbus, address); });
    return found == list.end() ? nullptr : findToolByName(registry, found->key);
}

std::vector<std::string> toolScanAddresses()
{
    std::vector<std::string> addresses;
    for (const ToolDesc& desc : toolInfoList(toolRegistryInstance().entries)) {
        // For example, qbus "rssd22" becomes "____22". The rows "rssd22", "rssa22" and "vRSS22"
        // all produce that same single address.
        if (desc.type == 0 || desc.qbus.size() < 6 || !isDigit(desc.qbus[4]) || !isDigit(desc.qbus[5]))
            continue;
        std::string address = "____" + std::string(desc.qbus.substr(4, 2));
        if (std::find(addresses.begin(), addresses.end(), address) == addresses.end())
            addresses.push_back(std::move(address));
    }
    std::sort(addresses.begin(), addresses.end());
    return addresses;
}

QString translatedDisplayName(const ToolDesc& desc)
{
    // Copied into a QByteArray so translate gets a null-terminated key, since a string_view need
    // not end in one.
    const QByteArray text(desc.display.data(), qsizetype(desc.display.size()));
    return QCoreApplication::translate(kTranslationContext, text.constData());
}

QList<QPair<int, QString>> resistivityToolKinds()
{
    return {
        {2, translatedDisplayName(ResKorvetTool::Desc)},
        {3, translatedDisplayName(ResVererTool::Desc)},
        {4, translatedDisplayName(ResWprTool::Desc)},
        {5, translatedDisplayName(ResCenterfireTool::Desc)},
    };
}

} // namespace tool
