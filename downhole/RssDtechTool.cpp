#include "downhole/RssDtechTool.h"

#include "base/AsciiText.h"
#include "comm/QMixToken.h"
#include "downhole/GenericVarValues.h"

#include <fmt/format.h>

#include <array>
#include <string_view>

namespace tool {

namespace {

constexpr VarDescRow kVariables[] = {
    {"rssInc", "", "DEG", 1, 0, 0, "RSS Inclination"},
    {"rssDLc", "", "BIN", 0, 0, 0, "RSS Downlink Counter"},
    {"rssState", "", "BIN", 0, 0, 0, "RSS State Mode"},
    {"rssSCo", "", "BIN", 0, 0, 0, "RSS State Column"},
    {"rssSRo", "", "BIN", 0, 0, 0, "RSS State Row"},
    {"TfPosErr", "", "DEG", 0, 0, 0, "RSS Toolface Position Error"},
    {"rssVolts", "", "V", 0, 0, 0, "RSS Generator Voltage"},
    {"rssImax", "", "Amp", 1, 0, 0, "RSS Max Motor Current"},
    {"rssIavg", "", "Amp", 1, 0, 0, "RSS Mean Motor Current"},
    {"rssRPM", "", "RPM", 0, 0, 0, "RSS Collar RPM"},
    {"dMinRPM", "", "RPM", 0, 0, 0, "RSS Delta Min Collar RPM"},
    {"dMaxRPM", "", "RPM", 0, 0, 0, "RSS Delta Max Collar RPM"},
};

struct GenericVarFormat {
    std::string_view name;
    std::string_view format;
};

constexpr GenericVarFormat kFormats[] = {
    {"GV5", "u13"}, {"GV6", "u12"}, {"GV7", "u8"}, {"GV8", "u10"}, {"GV9", "u10"},
};

constexpr std::array<std::string_view, 11> kStateNames = {
    "Magnetic", "Gravity", "Inc Hold", "Inc Hold R", "Inc Hold L", "Inc Hold RR",
    "Inc Hold LL", "Inc Vertical Hold", "Neutral", "Flow Loop", "Inc Hold 2",
};

} // namespace

std::string rssDtechStateText(int state, int row, int column)
{
    const std::string_view name = state >= 0 && state < int(kStateNames.size()) ? kStateNames[size_t(state)] : "Unknown";
    if (state >= 7 && state <= 9)
        return std::string(name);
    if (state == 0 || state == 1) {
        // Rows 5 to 9 repeat rows 0 to 4 with the tool face turned half a circle.
        if (row < 10 && column < 12) {
            const int toolFace = column * 15 + (row >= 5 ? 180 : 0);
            const int force = 100 - (row % 5) * 20;
            return fmt::format("{}: {:3} {:3}%", name, toolFace, force);
        }
        return fmt::format("{}: row={}, col={}", name, row, column);
    }
    return fmt::format("{}: {:3}", name, row + column * 10);
}

std::vector<VarDesc> RssDtechTool::variables() const
{
    return varDescsFromRows(kVariables);
}

void RssDtechTool::decode(std::vector<VarValue>& values)
{
    if (values.empty())
        return;
    const char id = genericVarId(values.front().name);
    if (id < '5' || id > '9')
        return;
    const std::optional<int64_t> bits = truncateToInt64(values.front().value);
    if (!bits)
        return;
    const int64_t raw = *bits;
    switch (id) {
    case '5':
        appendNumber(values, "rssInc", bitValue(raw, 0, 10) * 0.17595307917888564, 1); // 180 / 1023
        appendNumber(values, "rssDLc", bitValue(raw, 10, 3), 0);
        break;
    case '6': {
        const auto row = int(bitField(raw, 0, 4));
        const auto column = int(bitField(raw, 4, 4));
        const auto state = int(bitField(raw, 8, 4));
        appendWord(values, "rssState", state, rssDtechStateText(state, row, column));
        appendNumber(values, "rssSCo", column, 0);
        appendNumber(values, "rssSRo", row, 0);
        break;
    }
    case '7':
        appendNumber(values, "rssVolts", bitValue(raw, 0, 5) * 2 + 20, 0);
        appendNumber(values, "rssImax", bitValue(raw, 5, 3) * 0.25 + 3, 1);
        break;
    case '8':
        appendNumber(values, "rssRPM", (bitValue(raw, 0, 5) + 9) * 10, 0);
        appendNumber(values, "rssIavg", bitValue(raw, 5, 6) * 0.078125, 1);
        break;
    case '9':
        appendNumber(values, "TfPosErr", bitValue(raw, 0, 4) * 4 - 32, 0);
        appendNumber(values, "dMinRPM", bitValue(raw, 4, 3) * 10, 0);
        appendNumber(values, "dMaxRPM", bitValue(raw, 7, 3) * 10, 0);
        break;
    default: break;
    }
}

std::string RssDtechTool::genericVarFormat(std::string_view name) const
{
    for (const GenericVarFormat& entry : kFormats) {
        if (equalsIgnoringCase(entry.name, name))
            return std::string(entry.format);
    }
    return {};
}

} // namespace tool
