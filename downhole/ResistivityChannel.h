#pragma once

#include "downhole/VarCatalog.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What a resistivity tool tells resistivityChannelDesc about its channels.
struct ResistivityNames {
    std::vector<std::pair<std::string_view, std::string_view>> las_names; // variable name, LAS mnemonic
    std::string text; // replaces the default channel text when not empty
};

// The catalogue entry of one channel of a resistivity tool, from its channel
// code (see CorrectionPair::code): a measured (input) channel or the
// resistivity (output) computed from it.
void resistivityChannelDesc(uint32_t code, VarDesc& out, std::string_view name, bool output,
                            const ResistivityNames* names);
