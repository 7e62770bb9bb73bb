#pragma once

#include "downhole/AbstractTool.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Helpers of the tools that unpack generic telemetry variables ("GV" + one character).
namespace tool {

// The character after "GV" when the name is exactly "GV" and one more byte (case-sensitive), else 0.
char genericVarId(std::string_view name);

// The value truncated toward zero; nothing for NaN, infinities and values
// beyond the 64-bit range, whose plain conversion is undefined.
std::optional<int64_t> truncateToInt64(double value);

// `count` bits of the two's complement form of raw, starting at bit `first` (bit 0 least significant).
constexpr uint64_t bitField(int64_t raw, int first, int count)
{
    return (static_cast<uint64_t>(raw) >> first) & ((uint64_t(1) << count) - 1);
}

constexpr double bitValue(int64_t raw, int first, int count)
{
    return double(bitField(raw, first, count));
}

constexpr bool bitSet(int64_t raw, int bit)
{
    return bitField(raw, bit, 1) != 0;
}

// Appends the value with the text "{:.{}f}" of it.
void appendNumber(std::vector<VarValue>& values, std::string_view name, double value, int decimals);
// Appends the value with a text of its own.
void appendWord(std::vector<VarValue>& values, std::string_view name, double value, std::string text);

} // namespace tool
