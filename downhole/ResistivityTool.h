#pragma once

#include "downhole/AbstractTool.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What the four resistivity tools share: their catalogue entries and the
// decoding of a generic variable into one raw channel.
namespace tool {

// The catalogue entries of a resistivity tool's channel pairs, input then
// output per pair. Without las_names and channelText the defaults apply.
struct ResistivityChannelTexts {
    std::vector<std::pair<std::string_view, std::string_view>> las_names;
    std::string (*channelText)(uint32_t code) = nullptr;
};
std::vector<VarDesc> resistivityVariables(const std::vector<CorrectionPair>& pairs,
                                          const ResistivityChannelTexts* texts);

// One generic variable that a tool decodes into one channel.
struct GenericChannel {
    std::string_view generic; // "GV" and one digit, compared exactly
    std::string_view channel;
};

// When the first value is one of these generic variables, appends its channel
// with convert(value, index of the entry) and the text "{:.{}f}"; a conversion
// that gives nothing appends nothing.
void decodeGenericChannel(std::vector<VarValue>& values, std::span<const GenericChannel> channels, int decimals,
                          std::optional<double> (*convert)(double value, size_t index));

// A computed resistivity the rows can keep: -999.25 in place of NaN or an infinity.
double usableResistivity(double value);

} // namespace tool
