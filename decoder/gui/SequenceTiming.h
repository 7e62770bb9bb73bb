#pragma once

#include "decoder/SequenceItem.h"

#include <cstdint>
#include <string>
#include <vector>

class SequenceFormat;

// When each item of a parsed telemetry sequence goes out, counted in slots,
// and how often each variable comes back. Worked out from the loop structure,
// not item by item, so that nested loops of thousands of items cost nothing.
struct SequenceTiming {
    // A long sequence lists its first items, then its last one.
    static constexpr uint64_t maxListedItems = 15;
    static constexpr uint64_t leadingItems = 6;

    struct Line {
        uint64_t start = 0;   // slots from the beginning
        SequenceItem item;
    };
    struct Average {
        std::string name;     // the spelling that came first
        uint64_t interval = 0; // whole slots between occurrences
    };

    uint64_t itemCount = 0;
    uint64_t symbols = 0;     // one pulse each
    uint64_t slotCount = 0;
    std::vector<Line> lines;  // the items listed, in transmission order
    bool elided = false;      // items between the leading ones and the last are left out
    std::vector<Average> averages; // variables sent more than once, shortest interval first
};

// The item's length in slots: the sum of its symbol lengths.
uint64_t itemSlots(const SequenceItem& item);

// The timing of a sequence that parsed; walks its cursor from the start.
SequenceTiming sequenceTiming(SequenceFormat& format);
