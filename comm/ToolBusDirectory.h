#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the bus scan needs to know of the downhole tools. The tool classes live
// above this library, so the program hands the scan an implementation.
class ToolBusDirectory {
public:
    struct Tool {
        QString displayName;                       // translated
        std::vector<std::string> serialNumberVars; // the serial number first
    };

    virtual ~ToolBusDirectory() = default;

    // The tool that answers under this six-character identity; empty when none does.
    virtual std::optional<Tool> findTool(std::string_view id) const = 0;
    // "____" + bus address of every polled tool, ascending.
    virtual std::vector<std::string> scanAddresses() const = 0;
    // Probe firmware that needs the older handling of the bus.
    virtual bool isNotCv2Firmware(const QString& version) const = 0;
    virtual bool isNotUvDpuFirmware(const QString& version) const = 0;
};
