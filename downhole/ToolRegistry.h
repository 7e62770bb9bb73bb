#pragma once

#include "downhole/AbstractTool.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tool {

struct ToolEntry {
    ToolDesc desc;
    std::function<std::unique_ptr<AbstractTool>()> factory;
};

struct ToolRegistry {
    std::mutex mutex;
    std::vector<ToolEntry> entries;
    std::vector<std::unique_ptr<AbstractTool>> cache; // in order of creation, one per key
};

ToolRegistry& toolRegistryInstance();
std::vector<ToolEntry> buildToolRegistry();
std::vector<ToolDesc> toolInfoList(const std::vector<ToolEntry>& entries);
std::unique_ptr<AbstractTool> createToolByKey(const std::vector<ToolEntry>& entries, std::string_view key);
AbstractTool* findToolByName(ToolRegistry& registry, std::string_view key);
std::vector<AbstractTool*> allToolInstances(ToolRegistry& registry);

// The tool of a bus source address (its first six characters): the row with
// exactly that id, else the first row that matches it through wildcards.
AbstractTool* findToolByQBusId(std::string_view address);
// "____" + bus address of every polled tool, without repeats, ascending.
std::vector<std::string> toolScanAddresses();
// The display name translated in the context "AbstractTool".
QString translatedDisplayName(const ToolDesc& desc);
// Resistivity probe kinds of a bit run with their translated names.
QList<QPair<int, QString>> resistivityToolKinds();

} // namespace tool
