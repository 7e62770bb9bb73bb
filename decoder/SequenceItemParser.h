#pragma once

#include "decoder/SequenceItem.h"

#include <cstdint>
#include <string_view>

// Reads one item text ("Inc:11:P", "SSq:u3", "Mx:e16.8:n") into a descriptor.
// Returns 0, or the sequence parser's error code (6 name, 7 syntax, 8 constraints).
uint32_t parseSequenceItem(std::string_view text, SequenceItem& item);

// Applies the size rules of the item's encoding; false when the item cannot be sent.
bool applySequenceConstraints(SequenceItem& item);
