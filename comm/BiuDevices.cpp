/*
 * Decodes a unit's identity answer and names units by their bus address. readBiuIdentity checks
 * that the frame answers command 0x00, limits the payload by both the length field and the bytes
 * present, then reads the two 24-bit versions through decodeBiuVersion and the optional serial
 * number. Name lookup scans a fixed table whose last row is the fallback. The per-unit version
 * accessors look up one address in a BiuDeviceMap.
 */
#include "comm/BiuDevices.h"

#include "comm/BiuFrame.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace {

struct BiuUnit {
    uint8_t address;
    const char* shortName;
    const char* longName;
};

// The last row names every address not listed before it.
constexpr std::array<BiuUnit, 6> kUnits{{
    {0x4E, "PSB", QT_TRANSLATE_NOOP("BiuTools", "Interface block")},
    {0x01, "DP", QT_TRANSLATE_NOOP("BiuTools", "Directional Probe")},
    {0x40, "RDP", QT_TRANSLATE_NOOP("BiuTools", "Remote Display Processor")},
    {0x4D, "ICC", QT_TRANSLATE_NOOP("BiuTools", "Depth Logging")},
    {0x46, "PC", QT_TRANSLATE_NOOP("BiuTools", "Personal Computer")},
    {0x00, "UNK", QT_TRANSLATE_NOOP("BiuTools", "Unknown device")},
}};

// Scans every row but the last, so an unlisted address, 0x00 included, falls through to the
// fallback row.
const BiuUnit& unitOf(uint8_t address)
{
    for (size_t i = 0; i + 1 < kUnits.size(); ++i)
        if (kUnits[i].address == address)
            return kUnits[i];
    return kUnits.back();
}

// Reads three bytes, most significant first; the uint8_t casts stop a negative char from
// sign-extending into the high bits. For example, 01 02 03 gives 0x010203.
uint32_t bigEndian24(const std::string& bytes, size_t offset)
{
    return uint32_t(uint8_t(bytes[offset])) << 16 | uint32_t(uint8_t(bytes[offset + 1])) << 8
        | uint32_t(uint8_t(bytes[offset + 2]));
}

// Empty when the address is not in the map, so callers can tell a missing unit from version 0.0.0.
std::optional<BiuVersion> versionOf(const BiuDeviceMap& devices, uint8_t address)
{
    const auto found = devices.find(address);
    return found == devices.end() ? std::nullopt : std::optional(found->second);
}

} // namespace

BiuVersion decodeBiuVersion(const std::string& frame)
{
    // Offsets 7 and 10 are payload bytes 3 and 6, because the received header (0xC6, source,
    // command, length) takes four bytes.
    return {bigEndian24(frame, 7), bigEndian24(frame, 10)};
}

std::optional<BiuIdentity> readBiuIdentity(const std::string& frame)
{
    // Payload: status, flags, spare, hardware (3), software (3), serial number (2, low byte first).
    constexpr size_t kVersionsEnd = 9;
    // The serial is payload bytes 9 and 10, so 11 payload bytes are needed to read it.
    constexpr size_t kSerialEnd = 11;
    // frame[2] is the command byte. Checking it first means biuPayloadLength reads only byte 3,
    // which the size check guarantees.
    if (frame.size() < 4 || frame[2] != 0x00)
        return std::nullopt;
    // The smaller of the length field and the bytes after the header keeps a too-large length
    // field from driving reads past the end. For example, a field of 11 in a 13-byte frame gives
    // min(11, 9) = 9, which is versions only.
    const size_t length = std::min(biuPayloadLength(frame), frame.size() - 4);
    if (length < kVersionsEnd)
        return std::nullopt;
    // frame[1] is the answering unit's source address; bit 7 of payload byte 1 (frame[5]) sets
    // toolBus.
    BiuIdentity identity{uint8_t(frame[1]), decodeBiuVersion(frame), (uint8_t(frame[5]) & 0x80) != 0, std::nullopt};
    // A shorter answer ends before the serial number: the bytes there are its check byte and beyond.
    if (length >= kSerialEnd)
        identity.serial = uint16_t(uint8_t(frame[13]) | uint8_t(frame[14]) << 8);
    return identity;
}

QString biuVersionText(uint32_t version)
{
    // Major is bits 16-23 and bits above 23 are dropped. For example, 0x010200 gives "1.2.0".
    return QStringLiteral("%1.%2.%3").arg((version >> 16) & 0xFF).arg((version >> 8) & 0xFF).arg(version & 0xFF);
}

QString biuDeviceName(uint8_t address, bool shortName)
{
    const BiuUnit& unit = unitOf(address);
    // Short names are shown as they are; long names are translated in the "BiuTools" context they
    // were marked with in kUnits.
    return shortName ? QString::fromLatin1(unit.shortName) : QCoreApplication::translate("BiuTools", unit.longName);
}

std::optional<BiuVersion> dpVersion(const BiuDeviceMap& devices) { return versionOf(devices, kBiuDirectionalProbe); }
std::optional<BiuVersion> iccVersion(const BiuDeviceMap& devices) { return versionOf(devices, kBiuDepthLogging); }
std::optional<BiuVersion> psbVersion(const BiuDeviceMap& devices) { return versionOf(devices, kBiuInterfaceBlock); }
std::optional<BiuVersion> rdpVersion(const BiuDeviceMap& devices) { return versionOf(devices, kBiuRemoteDisplay); }
