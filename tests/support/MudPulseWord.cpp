/*
 * Models how a tool encodes one value. mudPulseItem parses an item text over a table of
 * per-variable defaults. mudPulseCode turns a value into an integer code, and mudPulseValue maps a
 * code back to the value it stands for. mudPulseSymbols appends check bits and cuts the result
 * into 2- and 3-bit digits with their window lengths. unrollMudPulseSequence expands the repeat
 * loops of a sequence into the flat item list that these functions are applied to one item at a
 * time.
 */
#include "tests/support/MudPulseWord.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <stdexcept>

namespace testsupport {

namespace {

struct KnownVariable {
    char encoding;
    int bits;
    double minimum;
    double maximum;
    // When set, the maximum maps to the top code; otherwise it maps one step past it.
    bool inclusive;
};

// The tool's defaults for the variables the tests send.
const std::map<std::string, KnownVariable>& knownVariables()
{
    // Keys are lower case because lookups lower the item name first, so "Inc" and "INC" both
    // match.
    static const std::map<std::string, KnownVariable> table{
        {"azm", {'o', 10, 0, 360, false}},   {"tazm", {'o', 10, 0, 360, false}},
        {"atfa", {'o', 10, 0, 360, false}},  {"gtfa", {'o', 10, 0, 360, false}},
        {"mtfa", {'o', 10, 0, 360, false}},  {"inc", {'o', 10, 0, 180, true}},
        {"temp", {'o', 10, -50, 205, true}}, {"magf", {'o', 10, 0, 1, true}},
        {"dipa", {'o', 10, -90, 90, true}},  {"grav", {'o', 10, 0, 2, true}},
        {"batv", {'o', 10, 0, 51.1, true}},  {"gama", {'o', 10, 0, 255, true}},
        {"bat2", {'u', 1, 0, 0, true}},
    };
    return table;
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Empty parts are kept: "a::b" gives three parts and "a:" gives "a" and "". Text with no separator
// gives one part, because end - start with npos makes substr take the rest.
std::vector<std::string> splitAt(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// A field is a type when it starts with a digit, or with a single letter followed by a digit; the
// letter sets the encoding, with 'x' read as 'u'. "11" sets 11 bits, "u3" gives unsigned 3 bits,
// and "12.3" gives 12 bits with exponent 3. On false, the caller reads the field as a check. The
// text must not be empty.
bool readType(const std::string& text, MudPulseItem& item)
{
    size_t pos = 0;
    if (!std::isdigit(static_cast<unsigned char>(text[0]))) {
        if (text.size() < 2 || !std::isdigit(static_cast<unsigned char>(text[1])))
            return false;
        item.encoding = text[0] == 'x' ? 'u' : char(std::tolower(static_cast<unsigned char>(text[0])));
        pos = 1;
    }
    const size_t dot = text.find('.');
    item.bits = std::stoi(text.substr(pos, dot - pos));
    if (dot != std::string::npos)
        item.exponent = std::stoi(text.substr(dot + 1));
    return true;
}

int checkBits(const MudPulseItem& item)
{
    if (item.check == 'p')
        return 1;
    if (item.check == 'e')
        return item.bits <= 2 ? 1 : (item.bits <= 7 ? 2 : 3);
    return 0;
}

// The remainder after taking 3-bit digits becomes leading 2-bit digits, and a remainder of 1
// borrows a three to make two twos. So 11 bits give [2,3,3,3], 10 give [2,2,3,3] and 4 give [2,2].
// Callers pass at least 2.
std::vector<int> symbolWidths(int symbolBits)
{
    int threes = symbolBits / 3;
    int rest = symbolBits % 3;
    if (rest == 1 && threes > 0) {
        threes -= 1;
        rest = 4;
    }
    std::vector<int> widths(rest / 2, 2);
    widths.insert(widths.end(), threes, 3);
    return widths;
}

std::vector<MudPulseSymbol> split(uint32_t word, const std::vector<int>& widths, int symbolBits)
{
    std::vector<MudPulseSymbol> symbols;
    int remaining = symbolBits;
    for (int width : widths) {
        remaining -= width;
        // Digits are taken from the most significant end; 2-bit digits get 8-slot windows and
        // 3-bit digits get 12. For example, word 22 with widths [2,3] gives digits 2 and 6.
        symbols.push_back({width == 2 ? 8 : 12, int(word >> remaining & ((1u << width) - 1))});
    }
    return symbols;
}

double offsetDivisor(const MudPulseItem& item)
{
    const double full = std::ldexp(1.0, item.bits);
    // An inclusive 10-bit range divides by 1023 so the maximum lands on the top code; an exclusive
    // one divides by 1024.
    return item.inclusiveMaximum ? full - 1.0 : full;
}

// A digit starts an "N{...}" loop: the matching brace is found by counting depth, the body is
// unrolled N times by recursion (which also handles nested loops), and reading resumes after the
// brace. For example, "20{aTFA:6:P;Gama:8:P}" yields 40 alternating items. Any other item runs to
// the next separator.
void unrollInto(const std::string& text, size_t& pos, size_t end, std::vector<std::string>& items)
{
    auto isSeparator = [](char c) { return c == ' ' || c == ';' || c == ',' || c == '\n' || c == '\r'; };
    while (pos < end) {
        if (isSeparator(text[pos])) {
            ++pos;
            continue;
        }
        if (std::isdigit(static_cast<unsigned char>(text[pos]))) {
            const size_t open = text.find('{', pos);
            const int repeat = std::stoi(text.substr(pos, open - pos));
            int depth = 0;
            size_t close = open;
            for (; close < end; ++close) {
                depth += text[close] == '{' ? 1 : (text[close] == '}' ? -1 : 0);
                if (depth == 0)
                    break;
            }
            for (int i = 0; i < repeat; ++i) {
                size_t inner = open + 1;
                unrollInto(text, inner, close, items);
            }
            pos = close + 1;
            continue;
        }
        size_t stop = pos;
        while (stop < end && !isSeparator(text[stop]))
            ++stop;
        items.push_back(text.substr(pos, stop - pos));
        pos = stop;
    }
}

} // namespace

MudPulseItem mudPulseItem(const std::string& text)
{
    const std::vector<std::string> parts = splitAt(text, ':');
    MudPulseItem item;
    item.name = parts[0];
    // Table defaults come first so that later fields can override them; an unknown name keeps the
    // struct defaults.
    const auto known = knownVariables().find(lower(item.name));
    if (known != knownVariables().end()) {
        const KnownVariable& variable = known->second;
        item.encoding = variable.encoding;
        item.bits = variable.bits;
        item.minimum = variable.minimum;
        item.maximum = variable.maximum;
        item.inclusiveMaximum = variable.inclusive;
    }
    for (size_t i = 1; i < parts.size(); ++i) {
        if (parts[i].empty())
            throw std::invalid_argument("empty field in " + text);
        if (!readType(parts[i], item))
            item.check = char(std::tolower(static_cast<unsigned char>(parts[i][0])));
    }
    return item;
}

uint32_t mudPulseCode(const MudPulseItem& item, double value)
{
    const double top = std::ldexp(1.0, item.bits) - 1.0;
    if (item.encoding == 'o') {
        const double span = item.maximum - item.minimum;
        // The value is shifted up by the magnitude of the minimum and scaled onto the divisor. For
        // DipA over -90..90, inclusive: (0 + 90) / 180 × 1023 = 511.5, which rounds to 512. The
        // result is clamped to [0, top].
        const double code = std::round((value + std::fabs(item.minimum)) / span * offsetDivisor(item));
        return uint32_t(std::clamp(code, 0.0, top));
    }
    const double code = std::round(std::ldexp(value, -item.exponent));
    if (item.encoding == 'u')
        return uint32_t(std::clamp(code, 0.0, top));
    // Signed codes wrap to two's complement in bits width: -1 in 8 bits becomes 255.
    return uint32_t(int64_t(code)) & uint32_t(top);
}

double mudPulseValue(const MudPulseItem& item, uint32_t code)
{
    if (item.encoding == 'o')
        return code / offsetDivisor(item) * (item.maximum - item.minimum) - std::fabs(item.minimum);
    double raw = code;
    // A set sign bit subtracts 2^bits, so 255 in 8 bits reads back as -1.
    if (item.encoding == 'i' && (code >> (item.bits - 1) & 1u))
        raw -= std::ldexp(1.0, item.bits);
    return std::ldexp(raw, item.exponent);
}

std::vector<MudPulseSymbol> mudPulseSymbols(const MudPulseItem& item, uint32_t code)
{
    const int check = checkBits(item);
    // At least 2 bits, so a 1-bit item such as Bat2 still sends one 2-bit digit.
    const int symbolBits = std::max(item.bits + check, 2);
    const std::vector<int> widths = symbolWidths(symbolBits);
    // Check bits take the lowest places, so they follow the data in time.
    uint32_t word = code << check;
    if (item.check == 'e') {
        // The tool's real code is not known here; any bits that the decoder
        // fails to drop will show up in the value.
        word |= (uint32_t(__builtin_popcount(code)) * 5u + 3u) & ((1u << check) - 1u);
    }
    std::vector<MudPulseSymbol> symbols = split(word, widths, symbolBits);
    // Bit 0 is still clear here, so the last digit is even. Setting that bit makes the last digit
    // odd, which changes the count of odd digits by exactly one and leaves it even.
    if (item.check == 'p') {
        const auto odd = std::count_if(symbols.begin(), symbols.end(), [](const MudPulseSymbol& s) { return s.digit % 2; });
        if (odd % 2)
            symbols = split(word | 1u, widths, symbolBits);
    }
    return symbols;
}

std::vector<std::string> unrollMudPulseSequence(const std::string& text)
{
    std::vector<std::string> items;
    size_t pos = 0;
    unrollInto(text, pos, text.size(), items);
    return items;
}

} // namespace testsupport
