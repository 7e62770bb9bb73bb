/*
 * Encodes commands for the display, depth-logging and interface units, and recognises some of them
 * again in outgoing frames. Each builder assembles a payload with the little-endian helpers and
 * passes it to buildBiuFrame, so an oversized payload gives an empty frame. The counter builders
 * check the depth-logging unit's software version in a BiuDeviceMap to decide whether the high 16
 * bits are sent. The recognisers read frames in sent layout: destination first, payload from byte
 * 4.
 */
#include "comm/BiuUnitCommands.h"

#include "comm/BiuFrame.h"

#include <array>
#include <bit>
#include <limits>
#include <utility>

namespace {

// Survey parameter ids and the display's codes, searched in this order.
constexpr std::array<std::pair<int, uint8_t>, 19> kDisplayCodes{{
    {260, 0x02}, // SPPA
    {13, 0x19},  // Gx
    {14, 0x1A},  // Gy
    {15, 0x1B},  // Gz
    {16, 0x1C},  // Bx
    {17, 0x1D},  // By
    {18, 0x1E},  // Bz
    {4, 0x1F},   // Gt
    {8, 0x13},   // GHS
    {0, 0x10},   // Inc
    {3, 0x11},   // AZraw
    {2, 0x11},   // AZabs
    {1, 0x11},   // AZwrk
    {9, 0x14},   // MHS
    {5, 0x20},   // Bt
    {6, 0x15},   // Dip
    {7, 0x12},   // TFA
    {10, 0x16},  // Td
    {11, 0x17},  // Ubat
}};

// Software 1.2.0 in the major*65536 + minor*256 + patch form.
constexpr uint32_t kFullCounterSoftware = 0x010200;

} // namespace

uint16_t readLittleEndian16(std::string_view bytes, size_t offset)
{
    return uint16_t(uint8_t(bytes[offset]) | uint8_t(bytes[offset + 1]) << 8);
}

uint32_t readLittleEndian32(std::string_view bytes, size_t offset)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= uint32_t(uint8_t(bytes[offset + i])) << (8 * i);
    return value;
}

float readLittleEndianFloat(std::string_view bytes, size_t offset)
{
    // Reinterprets the bits of the four bytes as a float rather than converting their integer
    // value.
    return std::bit_cast<float>(readLittleEndian32(bytes, offset));
}

void appendLittleEndian16(std::string& bytes, uint16_t value)
{
    bytes += char(value & 0xFF);
    bytes += char(value >> 8);
}

void appendLittleEndian32(std::string& bytes, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes += char((value >> (8 * i)) & 0xFF);
}

void appendLittleEndianFloat(std::string& bytes, float value)
{
    appendLittleEndian32(bytes, std::bit_cast<uint32_t>(value));
}

std::optional<uint8_t> biuDisplayCode(int parameterId)
{
    // Linear search in table order; the three azimuth ids share code 0x11.
    for (const auto& [id, code] : kDisplayCodes)
        if (id == parameterId)
            return code;
    return std::nullopt;
}

std::string buildDisplayTextFrame(std::string_view text)
{
    // Two zero bytes come before the unterminated text. Text longer than 253 bytes pushes the
    // payload past 255, and buildBiuFrame then returns empty.
    std::string payload(2, '\0');
    payload += text;
    return buildBiuFrame(kBiuRemoteDisplay, kBiuDisplayTextCommand, payload);
}

std::string buildDisplayValueFrame(int parameterId, double value)
{
    const std::optional<uint8_t> code = biuDisplayCode(parameterId);
    if (!code)
        return {};
    // Payload is zero, the display code, then the value narrowed to a float: six bytes in all.
    std::string payload{'\0', char(*code)};
    appendLittleEndianFloat(payload, float(value));
    return buildBiuFrame(kBiuRemoteDisplay, kBiuDisplayValueCommand, payload);
}

namespace {

bool takesFullCounter(const BiuDeviceMap& devices)
{
    const std::optional<BiuVersion> icc = iccVersion(devices);
    return icc && icc->software >= kFullCounterSoftware;
}

} // namespace

uint32_t iccCounterLimit(const BiuDeviceMap& devices)
{
    // 0x7FFFFFFF for a unit that takes the full counter; 65535 otherwise, including when the
    // version is unknown.
    return takesFullCounter(devices) ? uint32_t(std::numeric_limits<int32_t>::max()) : 0xFFFF;
}

std::string buildIccCounterFrame(uint32_t bits, const BiuDeviceMap& devices)
{
    const bool full = takesFullCounter(devices);
    // Payload byte 0 set to 0 selects a load (buildIccInverseFrame uses 1), followed by the
    // counter in four little-endian bytes.
    std::string payload{'\0', char(bits & 0xFF), char((bits >> 8) & 0xFF)};
    // An older unit gets zero high bytes. For example, 0x12345 goes out as 45 23 00 00 and loads
    // 0x2345.
    payload += full ? char((bits >> 16) & 0xFF) : '\0';
    payload += full ? char(bits >> 24) : '\0';
    return buildBiuFrame(kBiuDepthLogging, kBiuCounterSettingsCommand, payload);
}

std::string buildIccInverseFrame(bool inverse)
{
    return buildBiuFrame(kBiuDepthLogging, kBiuCounterSettingsCommand, std::string{'\x01', char(inverse ? 1 : 0)});
}

std::string buildLineSpeedFrame(uint32_t value)
{
    std::string payload;
    appendLittleEndian32(payload, value);
    return buildBiuFrame(kBiuInterfaceBlock, kBiuLineSpeedCommand, payload);
}

std::optional<uint32_t> requestedLineSpeed(std::string_view frame)
{
    if (frame.size() < 8 || uint8_t(frame[0]) != kBiuInterfaceBlock || uint8_t(frame[2]) != kBiuLineSpeedCommand)
        return std::nullopt;
    // Reads the four payload bytes after the 4-byte header and clears bit 0, the flag: 38401
    // becomes 38400.
    return readLittleEndian32(frame, 4) & ~uint32_t(1);
}

bool isCounterRequest(std::string_view frame)
{
    return frame.size() >= 3 && uint8_t(frame[0]) == kBiuDepthLogging && uint8_t(frame[2]) == kBiuCounterCommand;
}

std::optional<uint32_t> loadedIccCounter(std::string_view frame)
{
    constexpr size_t counterAt = 5; // after the payload's first byte, 0: a load
    // Needs 9 bytes: the header, the load selector 0 at byte 4, and the counter at bytes 5-8.
    if (frame.size() < counterAt + 4 || uint8_t(frame[0]) != kBiuDepthLogging
        || uint8_t(frame[2]) != kBiuCounterSettingsCommand || frame[4] != '\0')
        return std::nullopt;
    return readLittleEndian32(frame, counterAt);
}
