#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// One serial port of the system.
struct SerialPortInfo {
    std::wstring portName;      // name under /dev, as createSerialPort takes it
    std::wstring description;   // USB product text, else the driver's name
    std::wstring manufacturer;
    std::wstring serialNumber;
    uint16_t vendorId = 0;      // USB identities, 0 when unknown
    uint16_t productId = 0;
};

// The serial devices the kernel lists under <sysfsRoot>/class/tty, in natural
// name order. Virtual terminals and pseudo-terminals have no device and are
// left out, and so are serial-core ports without hardware (type 0).
std::vector<SerialPortInfo> enumerateSerialPorts(const std::filesystem::path& sysfsRoot = "/sys");
