#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Descriptor of one telemetry item: how its word is split into pulse-position
// symbols and how the received word is scaled into a value.
struct SequenceItem {
    enum Encoding : uint32_t { Signed = 0, Unsigned = 1, SignMagnitude = 2, SmallFloat = 3, Offset = 4 };
    enum Check : uint32_t { NoCheck = 0, Parity = 1, Ecc = 2 };

    static constexpr uint32_t noParameter = 1000;
    // The decoder keeps the word and its radix in 32 bits.
    static constexpr uint32_t maxJoinedSymbolBits = 30;

    uint32_t parameterId = noParameter;
    std::string name;
    uint32_t encoding = Signed;
    uint32_t check = NoCheck;
    uint32_t bits = 0;
    int32_t exponent = 0; // mantissa bits for SmallFloat
    bool inclusiveMaximum = false;
    double minimum = 0.0;
    double maximum = 0.0;

    // Data bits plus the check bits, at least 2.
    uint32_t symbolBits() const;
    // Check bits that trail the data bits in the word and are dropped before scaling.
    uint32_t trailingCheckBits() const;
    // Symbol lengths in slots, in time order: 8 for a 2-bit symbol, 12 for a 3-bit one.
    std::vector<uint32_t> symbolLengths() const;
    // Symbol count in the low nibble, then each symbol's length, in time order.
    uint64_t layout() const;
    double scale(int32_t raw) const;
    double resolution() const;
    std::string text() const;
};

// Layout word of a list of symbol lengths (at most 15 symbols are recorded).
uint64_t symbolLayout(const std::vector<uint32_t>& lengths);
