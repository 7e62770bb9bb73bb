#pragma once

#include "base/NullValue.h"

#include <cstdint>
#include <string>

// One decoded telemetry value as it leaves the decoder.
struct DecodedValue {
    static constexpr uint32_t noParameter = 1000;

    uint32_t parameterId = noParameter;
    std::string name;          // variable name, names joined by "+", or "Sync"
    double value = MwdNullValue;
    uint32_t quality = 0;      // 0 ... 100
    bool complete = false;     // last symbol of the word received
    uint64_t startSample = 0;  // filtered sample where the word begins
    double slot = 0.0;         // slot length in samples
    uint64_t layout = 0;       // symbol count, then each symbol's length in slots
};
