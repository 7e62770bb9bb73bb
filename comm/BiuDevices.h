#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

// Units of the receiver box.
constexpr uint8_t kBiuDirectionalProbe = 0x01;   // DP
constexpr uint8_t kBiuRemoteDisplay = 0x40;      // '@', RDP
constexpr uint8_t kBiuDepthLogging = 0x4D;       // 'M', ICC
constexpr uint8_t kBiuInterfaceBlock = 0x4E;     // 'N', PSB

// The command every unit answers with its identity and versions.
constexpr uint8_t kBiuVersionCommand = 0x00;

// Hardware and software version of a unit, each major * 65536 + minor * 256 + patch.
struct BiuVersion {
    uint32_t hardware = 0;
    uint32_t software = 0;
    bool operator==(const BiuVersion&) const = default;
};

// The units that answered the identity request, by address.
using BiuDeviceMap = std::map<uint8_t, BiuVersion>;

// The versions of a received identity answer (payload bytes 3-5 and 6-8,
// most significant first). The caller makes sure the frame has 13 bytes.
BiuVersion decodeBiuVersion(const std::string& frame);

// A unit's answer to the identity request (command 0x00).
struct BiuIdentity {
    uint8_t unit = 0;
    BiuVersion version;
    bool toolBus = false;              // the interface block reaches the tool bus
    std::optional<uint16_t> serial;    // the interface block's serial number, when the answer holds it
};

// The identity in a received frame; empty for any other frame and for an
// answer too short to hold both versions.
std::optional<BiuIdentity> readBiuIdentity(const std::string& frame);

// "major.minor.patch" of a 24-bit version.
QString biuVersionText(uint32_t version);

// The unit's short name ("PSB") or its translated long name ("Interface block");
// "UNK" or "Unknown device" for an address no unit has.
QString biuDeviceName(uint8_t address, bool shortName);

std::optional<BiuVersion> dpVersion(const BiuDeviceMap& devices);
std::optional<BiuVersion> iccVersion(const BiuDeviceMap& devices);
std::optional<BiuVersion> psbVersion(const BiuDeviceMap& devices);
std::optional<BiuVersion> rdpVersion(const BiuDeviceMap& devices);
