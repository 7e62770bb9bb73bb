/*
 * Works out how an item's word is sent and read back. symbolBits adds the check bits to the data
 * bits, symbolLengths splits that total into 2-bit and 3-bit pulse-position symbols, and layout
 * packs those lengths into one word for reports. scale turns a received raw word into a value
 * according to the item's encoding, and resolution and text are derived from the same fields.
 */
#include "decoder/SequenceItem.h"

#include "base/NullValue.h"

#include <cmath>

namespace {

// Check bits for a data size: 1 for up to 2 data bits, 2 for up to 7, 3 beyond, so 11 data bits
// with ECC make a 14-bit word.
uint32_t eccBits(uint32_t dataBits)
{
    if (dataBits <= 2)
        return 1;
    return dataBits <= 7 ? 2 : 3;
}

bool bitSet(int32_t raw, uint32_t bit)
{
    return bit < 32 && (static_cast<uint32_t>(raw) >> bit & 1u) != 0;
}

double scaleSmallFloat(int32_t raw, uint32_t bits, int32_t mantissaBits)
{
    // The sign bit sits on top, then bits - mantissaBits - 1 exponent bits, then the mantissa, and
    // at least one exponent bit is required. With 16 bits and 10 mantissa bits the exponent has 5
    // bits and bias 15, so raw 15 << 10 reads 1.0.
    if (bits < 3 || bits > 31 || mantissaBits < 1 || static_cast<uint32_t>(mantissaBits) + 2 > bits)
        return MwdNullValue;
    const uint32_t word = static_cast<uint32_t>(raw);
    const uint32_t m = static_cast<uint32_t>(mantissaBits);
    const uint32_t x = bits - m - 1;
    const bool negative = (word >> (bits - 1) & 1u) != 0;
    const uint32_t belowSign = (1u << (bits - 1)) - 1u;
    if ((word & belowSign) == belowSign)
        return negative ? -INFINITY : INFINITY;
    const int32_t field = static_cast<int32_t>(word >> m & ((1u << x) - 1u));
    const double fraction = static_cast<double>(word & ((1u << m) - 1u)) / std::ldexp(1.0, static_cast<int>(m));
    const int32_t bias = (1 << (x - 1)) - 1;
    const double value = field == 0 ? std::ldexp(fraction, 1 - bias) : std::ldexp(1.0 + fraction, field - bias);
    return negative ? -value : value;
}

double scaleOffset(int32_t raw, const SequenceItem& item)
{
    // With 10 bits, Inc (0 to 180, inclusive) divides by 1023, so raw 1023 reads 180, while Azm (0
    // to 360, exclusive) divides by 1024, so raw 1023 reads about 359.6.
    if (!(item.maximum > item.minimum) || item.bits > 31)
        return MwdNullValue;
    const double span = std::fabs(item.maximum - item.minimum);
    const double full = std::ldexp(1.0, static_cast<int>(item.bits));
    const double divisor = item.inclusiveMaximum ? full - 1.0 : full;
    return raw / divisor * span - std::fabs(item.minimum);
}

} // namespace

uint32_t SequenceItem::symbolBits() const
{
    uint32_t total = bits;
    if (check == Parity)
        total += 1;
    else if (check == Ecc)
        total += eccBits(bits);
    return total < 2 ? 2 : total;
}

// The check bits of a word trail its data bits, as parity's single bit does;
// nothing here verifies or corrects them.
uint32_t SequenceItem::trailingCheckBits() const
{
    if (check == Parity)
        return 1;
    if (check == Ecc)
        return eccBits(bits);
    return 0;
}

std::vector<uint32_t> SequenceItem::symbolLengths() const
{
    uint32_t n = symbolBits();
    n = n < 2 ? 2 : (n > 32 ? 32 : n);
    uint32_t threeBit = n / 3;
    uint32_t rest = n % 3;
    // A lone leftover bit trades one 3-bit symbol for two 2-bit ones, and the 2-bit symbols come
    // first. 11 bits (Inc with parity) give [8, 12, 12, 12], and 13 bits give [8, 8, 12, 12, 12].
    if (rest == 1 && threeBit > 0) {
        threeBit -= 1;
        rest = 4;
    }
    std::vector<uint32_t> lengths(rest / 2, 8u);
    lengths.insert(lengths.end(), threeBit, 12u);
    return lengths;
}

uint64_t symbolLayout(const std::vector<uint32_t>& lengths)
{
    // Up to 15 lengths fit beside the count in 64 bits, so [8, 12] packs as 0xC82.
    const size_t count = lengths.size() < 15 ? lengths.size() : 15;
    uint64_t layout = count;
    for (size_t i = 0; i < count; ++i)
        layout |= static_cast<uint64_t>(lengths[i] & 0xFu) << (4 * (i + 1));
    return layout;
}

uint64_t SequenceItem::layout() const
{
    return symbolLayout(symbolLengths());
}

double SequenceItem::scale(int32_t raw) const
{
    const double power = std::ldexp(1.0, exponent);
    switch (encoding) {
    case Signed:
        // The top data bit marks a negative two's complement word, so with 8 bits raw 200 reads
        // -56 times 2^exponent.
        if (bits > 0 && bitSet(raw, bits - 1))
            return (raw - std::ldexp(1.0, static_cast<int>(bits))) * power;
        return raw * power;
    case Unsigned:
        return raw * power;
    case SignMagnitude:
        // The top bit is the sign alone, so with 8 bits raw 130 reads -2 times 2^exponent.
        if (bits > 0 && bitSet(raw, bits - 1))
            return -(raw - std::ldexp(1.0, static_cast<int>(bits - 1))) * power;
        return raw * power;
    case SmallFloat:
        // Here exponent holds the mantissa width, not a power of two.
        return scaleSmallFloat(raw, bits, exponent);
    case Offset:
        return scaleOffset(raw, *this);
    default:
        return MwdNullValue;
    }
}

double SequenceItem::resolution() const
{
    return std::fabs(scale(1) - scale(2));
}

std::string SequenceItem::text() const
{
    static constexpr char encodingLetters[] = {'i', 'u', 'm', 'e', 'o'};
    static constexpr char checkLetters[] = {'n', 'p', 'e'};
    const char encodingLetter = encoding < 5 ? encodingLetters[encoding] : '?';
    const char checkLetter = check < 3 ? checkLetters[check] : '?';
    return name + ':' + encodingLetter + std::to_string(bits) + '.' + std::to_string(exponent) + ':' + checkLetter;
}
