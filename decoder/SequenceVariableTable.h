#pragma once

#include <cstdint>
#include <string_view>

// One known telemetry variable: its default encoding, size and range.
struct SequenceVariable {
    std::string_view name;
    uint32_t parameterId;
    uint32_t encoding;
    uint32_t bits;
    double minimum;
    double maximum;
    bool inclusiveMaximum;
};

// The variable of that name, ignoring ASCII case; null when unknown.
const SequenceVariable* findSequenceVariable(std::string_view name);
