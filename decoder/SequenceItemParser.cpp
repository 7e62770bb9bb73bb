/*
 * Reads one item text "name[:type][:check]". The name is checked, defaults are taken from the
 * variable table, and the type and check fields override them. applySequenceConstraints then fills
 * sizes left at zero and refuses items too large to send, and the results are SequenceFormat's
 * error codes.
 */
#include "decoder/SequenceItemParser.h"

#include "base/AsciiText.h"
#include "decoder/NearlyEqual.h"
#include "decoder/SequenceFormat.h"
#include "decoder/SequenceVariableTable.h"

#include <array>
#include <optional>

namespace {

constexpr uint32_t maxSymbolBits = 21;

std::optional<uint32_t> encodingOfLetter(char letter)
{
    static constexpr std::array<std::pair<char, uint32_t>, 6> letters{{
        {'u', SequenceItem::Unsigned},
        {'i', SequenceItem::Signed},
        {'m', SequenceItem::SignMagnitude},
        {'e', SequenceItem::SmallFloat},
        {'o', SequenceItem::Offset},
        {'x', SequenceItem::Unsigned},
    }};
    // Letters match ignoring case, and 'x' is a second spelling of unsigned.
    for (const auto& [candidate, encoding] : letters)
        if (candidate == lowerAscii(letter))
            return encoding;
    return std::nullopt;
}

// "[letter]bits[.exponent]"
bool parseType(std::string_view text, SequenceItem& item)
{
    // The item is written only after every part has parsed, so a failed type leaves it unchanged
    // for parseCheck to try. A leading digit keeps the current encoding, so "11" on Inc stays
    // Offset.
    uint32_t encoding = item.encoding;
    if (!text.empty() && !isAsciiDigit(text.front())) {
        const auto letter = encodingOfLetter(text.front());
        if (!letter)
            return false;
        encoding = *letter;
        text.remove_prefix(1);
    }
    const size_t dot = text.find('.');
    const auto bits = integerTextWithin<int32_t>(text.substr(0, dot), 1, 21);
    if (!bits)
        return false;
    int32_t exponent = item.exponent;
    if (dot != std::string_view::npos) {
        const auto given = integerTextWithin<int32_t>(text.substr(dot + 1), -21, 21);
        if (!given)
            return false;
        exponent = *given;
    }
    item.encoding = encoding;
    item.bits = static_cast<uint32_t>(*bits);
    item.exponent = exponent;
    return true;
}

// A prefix of "none", "parity" or "ecc", ignoring case.
bool parseCheck(std::string_view text, SequenceItem& item)
{
    static constexpr std::array<std::string_view, 3> names{"none", "parity", "ecc"};
    if (text.empty())
        return false;
    for (size_t check = 0; check < names.size(); ++check) {
        // The three names differ in their first letter, so any prefix picks exactly one check: "P"
        // and "par" both mean parity.
        if (text.size() <= names[check].size() && equalsIgnoringCase(text, names[check].substr(0, text.size()))) {
            item.check = static_cast<uint32_t>(check);
            return true;
        }
    }
    return false;
}

bool isValidName(std::string_view name)
{
    if (name.empty())
        return false;
    for (char c : name)
        if (!isAsciiLetter(c) && !isAsciiDigit(c))
            return false;
    return true;
}

void takeVariableDefaults(SequenceItem& item)
{
    // Everything but the exponent is copied, and the exponent stays at the reset's 0. Unknown
    // names keep the reset defaults.
    const SequenceVariable* variable = findSequenceVariable(item.name);
    if (!variable)
        return;
    item.encoding = variable->encoding;
    item.bits = variable->bits;
    item.parameterId = variable->parameterId;
    item.minimum = variable->minimum;
    item.maximum = variable->maximum;
    item.inclusiveMaximum = variable->inclusiveMaximum;
}

bool applySmallFloatRules(SequenceItem& item)
{
    // When no size is given the item gets 16 bits with 10 mantissa bits.
    if (item.bits == 0) {
        item.bits = 16;
        item.exponent = 10;
        return true;
    }
    // Above 18 bits with no mantissa given, the mantissa takes all but 9 bits (e20 gets 11), and
    // only the 21-bit limit is checked.
    if (item.exponent == 0 && item.bits > 18) {
        item.exponent = static_cast<int32_t>(item.bits) - 9;
        return item.bits <= maxSymbolBits;
    }
    // Otherwise an unset mantissa is half the bits: e12 gets 6, which leaves 6 for sign and
    // exponent. e16.3 fails, because it leaves 13.
    if (item.exponent == 0)
        item.exponent = static_cast<int32_t>(item.bits / 2);
    const int32_t bits = static_cast<int32_t>(item.bits);
    const int32_t mantissa = item.exponent;
    const int32_t signAndExponent = bits - mantissa;
    return bits >= 5 && bits <= 21 && mantissa >= 2 && mantissa <= 18 && signAndExponent >= 3 && signAndExponent <= 9;
}

} // namespace

bool applySequenceConstraints(SequenceItem& item)
{
    switch (item.encoding) {
    case SequenceItem::Signed:
    case SequenceItem::Unsigned:
    case SequenceItem::SignMagnitude:
        if (item.bits == 0)
            item.bits = 8;
        break;
    case SequenceItem::SmallFloat:
        if (!applySmallFloatRules(item))
            return false;
        break;
    case SequenceItem::Offset:
        if (item.bits == 0)
            item.bits = 10;
        // Offset scales by its range, so any exponent or an empty range is refused.
        if (item.exponent != 0 || nearlyEqual(item.minimum, item.maximum))
            return false;
        break;
    default:
        return false;
    }
    // Data plus check bits must fit: a 20-bit Offset item with ECC needs 23 bits and fails.
    return item.symbolBits() <= maxSymbolBits;
}

uint32_t parseSequenceItem(std::string_view text, SequenceItem& item)
{
    item = SequenceItem{};
    const size_t colon = text.find(':');
    std::string_view name = text.substr(0, colon);
    // Names shorter than two characters, one-letter ones included, are refused.
    if (name.size() < 2)
        return SequenceFormat::InvalidName;
    // A name starting with '>' is kept whole, and no type or check is read for it.
    if (name.front() == '>') {
        item.name = std::string(name);
        return SequenceFormat::NoError;
    }
    // A leading '^' is dropped before validation and is not kept in the name.
    if (name.front() == '^')
        name.remove_prefix(1);
    if (!isValidName(name))
        return SequenceFormat::InvalidName;
    item.name = std::string(name);
    takeVariableDefaults(item);

    if (colon != std::string_view::npos) {
        const std::string_view rest = text.substr(colon + 1);
        const size_t second = rest.find(':');
        bool ok = false;
        // With two colons both fields must parse. With one, the field is tried as a type and then
        // as a check: "Inc:11" sets 11 bits and "Inc:P" sets parity.
        if (second != std::string_view::npos)
            ok = parseType(rest.substr(0, second), item) && parseCheck(rest.substr(second + 1), item);
        else
            ok = parseType(rest, item) || parseCheck(rest, item);
        if (!ok)
            return SequenceFormat::SyntaxError;
    }
    return applySequenceConstraints(item) ? SequenceFormat::NoError : SequenceFormat::ConstraintsError;
}
