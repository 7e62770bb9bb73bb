#pragma once

#include "decoder/SequenceItem.h"

#include <cstdint>
#include <limits>
#include <vector>

// A position on the sample axis as a sample number, truncated: 0 before the
// first sample (or for no number at all), the last number beyond them all.
uint64_t sampleAt(double position);

// One pulse-position symbol of the word being read.
struct WordSymbol {
    uint32_t length = 0; // window in slots
    uint64_t pulse = 0;  // sample of the pulse assigned to it
    double value = 0.0;  // slots between the pulse and the window end, less one
};

// The word being decoded: its symbol windows, the digits read so far and the
// word they make.
class WordState {
public:
    void load(const SequenceItem& item, double start, double slot);
    void loadSyncPattern(double start, double slot, uint32_t patternSlots);
    void select(uint64_t symbol);
    // Measures the received symbols and builds raw word, radix and quality.
    void evaluate();
    // Follows the drift of the pulse positions; returns where the next word starts.
    double finishAndNextStart();
    void trackPeak(uint64_t sample, float value);

    bool hasNextSymbol() const { return current + 1 < symbols.size(); }

    SequenceItem item;
    std::vector<WordSymbol> symbols;
    uint64_t current = 0;
    int32_t raw = 0;
    int32_t radix = 1;
    double slot = 25.0;
    double start = 0.0;
    double end = 0.0; // end of the current symbol window
    uint32_t quality = 0;
    double correction = 0.0;
    uint64_t windowEnd = 0;
    uint64_t peakSample = 0;
    float peakValue = std::numeric_limits<float>::lowest();

private:
    void buildWord();
    void rateQuality();
    void dropCheckBits();
};
