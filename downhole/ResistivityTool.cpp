/*
 * Builds the catalogue entries of a resistivity tool's channel pairs and decodes one generic
 * variable into a raw channel through a caller's conversion. usableResistivity maps results that
 * are not finite to the null value.
 */
#include "downhole/ResistivityTool.h"

#include "base/NullValue.h"
#include "downhole/GenericVarValues.h"
#include "downhole/ResistivityChannel.h"

#include <algorithm>
#include <cmath>

namespace tool {

std::vector<VarDesc> resistivityVariables(const std::vector<CorrectionPair>& pairs,
                                          const ResistivityChannelTexts* texts)
{
    std::vector<VarDesc> variables;
    variables.reserve(pairs.size() * 2);
    for (const CorrectionPair& pair : pairs) {
        // Rebuilt for each pair because the channel text depends on the pair's code. A null
        // channelText gives an empty text, which keeps the default.
        std::optional<ResistivityNames> names;
        if (texts)
            names = ResistivityNames{texts->las_names, texts->channelText ? texts->channelText(pair.code) : ""};
        const ResistivityNames* given = names ? &*names : nullptr;
        // emplace_back default-constructs the entry, and resistivityChannelDesc then fills it in
        // place.
        resistivityChannelDesc(pair.code, variables.emplace_back(), pair.input, false, given);
        resistivityChannelDesc(pair.code, variables.emplace_back(), pair.output, true, given);
    }
    return variables;
}

void decodeGenericChannel(std::vector<VarValue>& values, std::span<const GenericChannel> channels, int decimals,
                          std::optional<double> (*convert)(double value, size_t index))
{
    const std::string_view name = values.front().name;
    const auto found = std::find_if(channels.begin(), channels.end(),
                                    [&](const GenericChannel& entry) { return entry.generic == name; });
    if (found == channels.end())
        return;
    // Copied before appending, which may move the list.
    const double raw = values.front().value;
    // The index is the entry's position in channels, so convert can apply a scale that differs per
    // entry.
    if (const std::optional<double> value = convert(raw, size_t(found - channels.begin())))
        appendNumber(values, found->channel, *value, decimals);
}

double usableResistivity(double value)
{
    return std::isfinite(value) ? value : MwdNullValue;
}

} // namespace tool
