/*
 * Reads one pulse-position word. load() lays out the item's symbol windows from a start and a slot
 * length, and select() moves to a symbol and sets where its window ends. trackPeak() keeps the
 * highest sample in that window. evaluate() turns the assigned pulses into digits, a mixed-radix
 * word and a quality. finishAndNextStart() carries a smoothed timing drift into the next word's
 * start; that correction survives load() and is cleared only by loadSyncPattern().
 */
#include "decoder/WordState.h"

#include <cmath>
#include <limits>

namespace {

constexpr double correctionKeep = 0.985;
constexpr double correctionGain = 1.0 - correctionKeep;

// Half away from zero, then kept to 32 bits.
int32_t roundDigit(double value)
{
    // The bound keeps the conversion to int64 defined, and NaN also fails the test, so an unusable
    // value reads as digit 0.
    const double rounded = std::round(value);
    if (!(std::fabs(rounded) < 9.0e18))
        return 0;
    return static_cast<int32_t>(static_cast<int64_t>(rounded));
}

} // namespace

uint64_t sampleAt(double position)
{
    constexpr double beyondLast = 18446744073709551616.0; // 2^64
    // Converting a negative, NaN or too large double to uint64 is undefined, so those cases are
    // settled before the cast.
    if (!(position > 0.0))
        return 0;
    if (position >= beyondLast)
        return std::numeric_limits<uint64_t>::max();
    return static_cast<uint64_t>(position);
}

void WordState::load(const SequenceItem& newItem, double newStart, double newSlot)
{
    item = newItem;
    slot = newSlot;
    start = newStart;
    // Every symbol starts with no pulse and value 0, while correction is left alone, so drift
    // learned on earlier words carries on.
    symbols.clear();
    for (uint32_t length : item.symbolLengths())
        symbols.push_back({length, 0, 0.0});
    select(0);
}

void WordState::loadSyncPattern(double newStart, double newSlot, uint32_t patternSlots)
{
    start = newStart;
    slot = newSlot;
    correction = 0.0;
    symbols.assign(1, WordSymbol{patternSlots, 0, 0.0});
    select(0);
}

void WordState::select(uint64_t symbol)
{
    // Past the last symbol, current equals the count and the window ends after every symbol.
    // Example: lengths 8 and 6, slot 25, start 100, select(1) gives end 100 + 200 + 150 = 450.
    current = symbol < symbols.size() ? symbol : symbols.size();
    end = start;
    for (uint64_t i = 0; i <= current && i < symbols.size(); ++i)
        end += symbols[i].length * slot;
    windowEnd = sampleAt(end);
    // The lowest float lets the first sample of a new window always be taken; the >= in
    // trackPeak() lets a later equal sample win.
    peakValue = std::numeric_limits<float>::lowest();
    peakSample = 0;
}

void WordState::trackPeak(uint64_t sample, float value)
{
    if (value >= peakValue) {
        peakValue = value;
        peakSample = sample;
    }
}

void WordState::evaluate()
{
    double windowEndAt = start;
    for (uint64_t i = 0; i <= current && i < symbols.size(); ++i) {
        windowEndAt += symbols[i].length * slot;
        // Slots from the pulse to its window end, less one: window end 300, slot 25 and a pulse at
        // 250 give 2 - 1 = 1.
        symbols[i].value = (windowEndAt - static_cast<double>(symbols[i].pulse)) / slot - 1.0;
    }
    buildWord();
    rateQuality();
    dropCheckBits();
    // Digits above their symbol's range can push raw past radix - 1, and such a word gets quality
    // 0.
    const double top = static_cast<double>(static_cast<uint32_t>(radix)) - 1.0;
    if (static_cast<double>(static_cast<uint32_t>(raw)) / top > 1.0)
        quality = 0; // a digit out of range made the word too large
}

// The first symbol is the most significant digit.
void WordState::buildWord()
{
    uint64_t word = 0;
    uint64_t product = 1;
    // From the last symbol back, each digit is weighted by the product of the later symbols'
    // ranges (length - 4). Lengths 8 and 6 with digits 3 and 1 give 1 + 2 * 3 = 7, radix 2 * 4 =
    // 8.
    for (size_t i = symbols.size(); i-- > 0;) {
        word += product * static_cast<uint64_t>(static_cast<int64_t>(roundDigit(symbols[i].value)));
        product *= symbols[i].length - 4;
    }
    raw = static_cast<int32_t>(static_cast<uint32_t>(word));
    radix = static_cast<int32_t>(static_cast<uint32_t>(product));
}

void WordState::rateQuality()
{
    const uint64_t received = current < symbols.size() ? current + 1 : symbols.size();
    if (received == 0) {
        quality = 0;
        return;
    }
    double sumSquares = 0.0;
    for (uint64_t i = 0; i < received; ++i) {
        const double value = symbols[i].value;
        const int32_t digit = roundDigit(value);
        // A digit outside 0 to length - 5 counts as the worst deviation, half a slot.
        const double deviation = digit >= 0 && digit < static_cast<int32_t>(symbols[i].length) - 4 ? value - digit : 0.5;
        sumSquares += deviation * deviation;
    }
    // Quality is 100 * (1 - RMS deviation), and 95 or more becomes 100: deviations 0.1 and 0.2
    // give 1 - sqrt(0.025) ≈ 0.84, quality 84.
    const long rated = std::lround((1.0 - std::sqrt(sumSquares / static_cast<double>(received))) * 100.0);
    quality = rated > 94 ? 100 : static_cast<uint32_t>(rated < 0 ? 0 : rated);
    // Parity is judged only on a full word: an odd count of odd digits sets quality 0.
    if (item.check == SequenceItem::Parity && received == symbols.size()) {
        uint32_t odd = 0;
        for (const WordSymbol& symbol : symbols)
            odd += static_cast<uint32_t>(roundDigit(symbol.value)) & 1u;
        if (odd % 2 != 0)
            quality = 0;
    }
}

// Parity's bit, and the bits of the error-correcting code, trail the data
// bits; they are dropped before scaling.
void WordState::dropCheckBits()
{
    const uint32_t shift = item.trailingCheckBits();
    // Shifting the radix too keeps the raw against radix - 1 test in evaluate() consistent.
    raw = static_cast<int32_t>(static_cast<uint32_t>(raw) >> shift);
    radix = static_cast<int32_t>(static_cast<uint32_t>(radix) >> shift);
}

double WordState::finishAndNextStart()
{
    for (const WordSymbol& symbol : symbols)
        correction = (symbol.value - std::round(symbol.value)) * slot * correctionGain + correction * correctionKeep;
    return end - correction;
}
