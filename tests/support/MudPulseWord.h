#pragma once

// How a downhole tool turns one value into pulse positions. Written from the
// telemetry rules, apart from the decoder, so that tests can catch its mistakes.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct MudPulseItem {
    std::string name;
    char encoding = 'i'; // 'i', 'u' or 'o'
    int bits = 8;
    int exponent = 0;
    char check = 'n';    // 'n', 'p' parity, 'e' ECC
    double minimum = 0;
    double maximum = 0;
    bool inclusiveMaximum = false;
};

// One symbol as sent: its window in slots and the digit it carries.
struct MudPulseSymbol {
    int length; // window in slots
    int digit;
};

// "Inc:11:P", "SSq:u3:p", "Bat2", "BatV:6" with the tool's own defaults.
MudPulseItem mudPulseItem(const std::string& text);
// The word's code for a value (scaling inverted, clamped to the code range).
uint32_t mudPulseCode(const MudPulseItem& item, double value);
// The value that a code stands for, to say what a decoder should report.
double mudPulseValue(const MudPulseItem& item, uint32_t code);
// Digits in time order, most significant first, check bits after the data.
std::vector<MudPulseSymbol> mudPulseSymbols(const MudPulseItem& item, uint32_t code);

// The item texts of a sequence with its loops unrolled.
std::vector<std::string> unrollMudPulseSequence(const std::string& text);

} // namespace testsupport
