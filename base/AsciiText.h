#pragma once

// Locale-free readers of the ASCII texts the suite speaks: tool-bus frames,
// tool configurations, telemetry sequences, stored settings. Bytes above 127
// are neither letters nor digits, and no locale changes what a text says.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>

namespace ascii_detail {

// A to Z folded to lower case; any other unit (a byte of UTF-8, a UTF-16 unit) stays.
template <typename Unit>
constexpr Unit lowerUnit(Unit c)
{
    return c >= Unit('A') && c <= Unit('Z') ? static_cast<Unit>(c - Unit('A') + Unit('a')) : c;
}

template <typename Unit>
bool equalUnitsIgnoringCase(std::basic_string_view<Unit> a, std::basic_string_view<Unit> b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](Unit x, Unit y) { return lowerUnit(x) == lowerUnit(y); });
}

} // namespace ascii_detail

inline char lowerAscii(char c)
{
    return ascii_detail::lowerUnit(c);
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
    return ascii_detail::equalUnitsIgnoringCase(a, b);
}

// The same on UTF-16 text (a QString's): only A to Z are folded, so that a name
// compares as its UTF-8 bytes do.
inline bool equalsIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    return ascii_detail::equalUnitsIgnoringCase(a, b);
}

// Whether `text` equals one of `candidates`, ignoring ASCII case.
template <typename Candidates>
bool isOneOfIgnoringCase(std::string_view text, const Candidates& candidates)
{
    return std::any_of(std::begin(candidates), std::end(candidates),
                       [text](std::string_view c) { return equalsIgnoringCase(text, c); });
}

inline bool startsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

inline constexpr std::string_view asciiBlanks = " \t\r\n\f\v";

// The text without ASCII blanks (space, tab, CR, LF, FF, VT) at its start.
inline std::string_view trimmedAsciiStart(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(asciiBlanks);
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// The text without ASCII blanks at either end.
inline std::string_view trimmedAscii(std::string_view text)
{
    text = trimmedAsciiStart(text);
    return text.substr(0, text.find_last_not_of(asciiBlanks) + 1);
}

// The value of a hexadecimal digit of either case; -1 for any other byte.
inline int hexDigitValue(char c)
{
    if (isAsciiDigit(c))
        return c - '0';
    const char lower = lowerAscii(c);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// Byte order with the ASCII letters folded to lower case.
inline bool lessIgnoringCase(std::string_view a, std::string_view b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(lowerAscii(x)) < static_cast<unsigned char>(lowerAscii(y));
    });
}

// The integer at the start of text: a '-' when T is signed, then at least one
// digit of the base; what follows the digits is left, and *end tells where it
// begins. None when no digit comes first or the number does not fit T.
template <std::integral T>
std::optional<T> integerPrefix(std::string_view text, int base = 10, std::size_t* end = nullptr)
{
    T value{};
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc())
        return std::nullopt;
    if (end)
        *end = static_cast<std::size_t>(stop - text.data());
    return value;
}

// The whole text as one integer, nothing before or after it.
template <std::integral T>
std::optional<T> integerText(std::string_view text, int base = 10)
{
    std::size_t end = 0;
    const std::optional<T> value = integerPrefix<T>(text, base, &end);
    return value && end == text.size() ? value : std::nullopt;
}

// The whole text as one integer from low to high.
template <std::integral T>
std::optional<T> integerTextWithin(std::string_view text, T low, T high)
{
    const std::optional<T> value = integerText<T>(text);
    return value && *value >= low && *value <= high ? value : std::nullopt;
}

// The number at the start of text in fixed or exponent notation ("inf" and
// "nan" are no numbers, nor is one beyond the range of a double).
inline std::optional<double> doublePrefix(std::string_view text, std::size_t* end = nullptr)
{
    double value = 0.0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || !std::isfinite(value))
        return std::nullopt;
    if (end)
        *end = static_cast<std::size_t>(stop - text.data());
    return value;
}

// The whole text as one such number.
inline std::optional<double> doubleText(std::string_view text)
{
    std::size_t end = 0;
    const std::optional<double> value = doublePrefix(text, &end);
    return value && end == text.size() ? value : std::nullopt;
}

// The text without the one '+' that may lead a number as people write it ("+1.25");
// a sign after it ("+-1") is left for the reader to refuse.
inline std::string_view withoutLeadingPlus(std::string_view text)
{
    return text.size() > 1 && text[0] == '+' && text[1] != '+' && text[1] != '-' ? text.substr(1) : text;
}

// The whole text as one number, a '+' before it allowed as a '-' is: a number
// written by a person or another program into a file the operator picks.
inline std::optional<double> signedDoubleText(std::string_view text)
{
    return doubleText(withoutLeadingPlus(text));
}
