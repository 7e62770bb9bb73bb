#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The firmware version of the Korvet tool's adapter, 0x01MMPP for 1.MM.PP, and
// what the diagnostics ask of an adapter of that version.
namespace tool {

constexpr uint32_t kKorvetVersionUnknown = 0;
constexpr uint32_t kKorvetVersion1 = 0x10000;     // 1.0.0, also the version of an unreadable text
constexpr uint32_t kKorvetVersionTwoSerials = 0x10500; // 1.5.0: the tool's own serial number too

// The version in an adapter's "ver" text ("Korvet V1.5.3" is 0x10503).
uint32_t korvetAdapterVersion(std::string_view text);

// "1.5.3".
std::string korvetVersionText(uint32_t version);

// The channel request (A) and the identity and clock request (B) of an adapter.
struct KorvetRequests {
    std::string channels;
    std::string identity;
};
KorvetRequests korvetRequests(uint32_t version);

// "#0042": a serial number of at least four digits.
std::string korvetSerialText(int serial);

} // namespace tool
