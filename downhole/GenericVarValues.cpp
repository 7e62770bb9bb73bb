/*
 * Implements the generic-variable helpers: the name test, a checked double-to-int64 truncation,
 * and the two ways of appending a decoded value.
 */
#include "downhole/GenericVarValues.h"

#include <fmt/format.h>


namespace tool {

char genericVarId(std::string_view name)
{
    // "GV7" gives '7'; "gv7", "GV" or "GV10" gives '\0'.
    return name.size() == 3 && name[0] == 'G' && name[1] == 'V' ? name[2] : '\0';
}

std::optional<int64_t> truncateToInt64(double value)
{
    // -2^63 and 2^63 are exact doubles; NaN fails both comparisons.
    constexpr double lowest = -9223372036854775808.0;
    constexpr double beyond = 9223372036854775808.0;
    // 1e19 is at least 2^63 and gives nothing; -2.9 truncates to -2.
    if (!(value >= lowest && value < beyond))
        return std::nullopt;
    return static_cast<int64_t>(value);
}

void appendNumber(std::vector<VarValue>& values, std::string_view name, double value, int decimals)
{
    values.push_back({std::string(name), value, fmt::format("{:.{}f}", value, decimals)});
}

void appendWord(std::vector<VarValue>& values, std::string_view name, double value, std::string text)
{
    values.push_back({std::string(name), value, std::move(text)});
}

} // namespace tool
