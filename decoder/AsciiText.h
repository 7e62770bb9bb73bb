#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

// Locale-free ASCII helpers for the telemetry texts (bytes above 127 are no letters).
inline char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

// Decimal digits with an optional leading '-' (when allowed), nothing else;
// none when outside low ... high. Leading zeros are no reason to refuse.
inline std::optional<int32_t> readDecimal(std::string_view text, bool allowSign, int32_t low, int32_t high)
{
    bool negative = false;
    if (allowSign && !text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    // Saturates above every int32_t limit, so a long number is out of range, not wrapped.
    constexpr int64_t saturated = int64_t{INT32_MAX} + 1;
    int64_t value = 0;
    for (char c : text) {
        if (!isAsciiDigit(c))
            return std::nullopt;
        value = std::min(value * 10 + (c - '0'), saturated);
    }
    if (negative)
        value = -value;
    if (value < low || value > high)
        return std::nullopt;
    return static_cast<int32_t>(value);
}
