/*
 * Decodes the D-Tech steering tool's generic variables GV5 to GV9 into named channels. decode
 * truncates the first value to an integer, cuts bit fields out of it and appends the results. GV6
 * goes through rssDtechStateText, which translates the state name at run time and adds the
 * steering-table position.
 */
#include "downhole/RssDtechTool.h"

#include "base/AsciiText.h"
#include "comm/QMixToken.h"
#include "downhole/GenericVarValues.h"

#include <QCoreApplication>

#include <fmt/format.h>

#include <array>
#include <string_view>

namespace tool {

namespace {

constexpr VarDescRow kVariables[] = {
    {"rssInc", "", "DEG", 1, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "RSS Inclination")},
    {"rssDLc", "", "BIN", 0, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "RSS Downlink Counter")},
    {"rssState", "", "BIN", 0, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "RSS State Mode")},
    {"rssSCo", "", "BIN", 0, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "RSS State Column")},
    {"rssSRo", "", "BIN", 0, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "RSS State Row")},
    {"TfPosErr", "", "DEG", 0, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "RSS Toolface Position Error")},
    {"rssVolts", "", "V", 0, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "RSS Generator Voltage")},
    {"rssImax", "", "Amp", 1, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "RSS Max Motor Current")},
    {"rssIavg", "", "Amp", 1, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "RSS Mean Motor Current")},
    {"rssRPM", "", "RPM", 0, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "RSS Collar RPM")},
    {"dMinRPM", "", "RPM", 0, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "RSS Delta Min Collar RPM")},
    {"dMaxRPM", "", "RPM", 0, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "RSS Delta Max Collar RPM")},
};

struct GenericVarFormat {
    std::string_view name;
    std::string_view format;
};

constexpr GenericVarFormat kFormats[] = {
    {"GV5", "u13"}, {"GV6", "u12"}, {"GV7", "u8"}, {"GV8", "u10"}, {"GV9", "u10"},
};

// Read by the operator in the language in use.
constexpr const char* kStateContext = "RssDtechTool";
// Indexed by the state field, 0 to 10. The context given to QT_TRANSLATE_NOOP must equal
// kStateContext, or the run-time lookup finds no translation.
constexpr std::array<const char*, 11> kStateNames = {
    QT_TRANSLATE_NOOP("RssDtechTool", "Magnetic"),    QT_TRANSLATE_NOOP("RssDtechTool", "Gravity"),
    QT_TRANSLATE_NOOP("RssDtechTool", "Inc Hold"),    QT_TRANSLATE_NOOP("RssDtechTool", "Inc Hold R"),
    QT_TRANSLATE_NOOP("RssDtechTool", "Inc Hold L"),  QT_TRANSLATE_NOOP("RssDtechTool", "Inc Hold RR"),
    QT_TRANSLATE_NOOP("RssDtechTool", "Inc Hold LL"), QT_TRANSLATE_NOOP("RssDtechTool", "Inc Vertical Hold"),
    QT_TRANSLATE_NOOP("RssDtechTool", "Neutral"),     QT_TRANSLATE_NOOP("RssDtechTool", "Flow Loop"),
    QT_TRANSLATE_NOOP("RssDtechTool", "Inc Hold 2"),
};
constexpr const char* kUnknownState = QT_TRANSLATE_NOOP("RssDtechTool", "Unknown");

} // namespace

std::string rssDtechStateText(int state, int row, int column)
{
    // States outside 0 to 10, such as 12 from the 4-bit field, fall back to Unknown and use the
    // last format below.
    const char* english = state >= 0 && state < int(kStateNames.size()) ? kStateNames[size_t(state)] : kUnknownState;
    const std::string name = QCoreApplication::translate(kStateContext, english).toStdString();
    // States 7 to 9 carry no table position, so only the name is shown.
    if (state >= 7 && state <= 9)
        return name;
    if (state == 0 || state == 1) {
        // Rows 5 to 9 repeat rows 0 to 4 with the tool face turned half a circle.
        if (row < 10 && column < 12) {
            // For example, row 6, column 4 gives tool face 4*15+180 = 240 and force 100-1*20 = 80,
            // so the text is "Magnetic: 240  80%".
            const int toolFace = column * 15 + (row >= 5 ? 180 : 0);
            const int force = 100 - (row % 5) * 20;
            return fmt::format("{}: {:3} {:3}%", name, toolFace, force);
        }
        // Outside the 10 by 12 table, the raw row and column are shown instead.
        return fmt::format("{}: row={}, col={}", name, row, column);
    }
    // Other states show row + 10*column. For example, state 3 with row 2, column 1 gives "Inc Hold
    // R:  12".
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
    // Only GV5 to GV9 are decoded; any other first value is left as it is.
    if (id < '5' || id > '9')
        return;
    const std::optional<int64_t> bits = truncateToInt64(values.front().value);
    if (!bits)
        return;
    const int64_t raw = *bits;
    switch (id) {
    case '5':
        // The 10-bit field spans 0 to 180, so field 1023 gives 180.0.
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
        // The 5-bit field maps to 20..82 (0 gives 20, 31 gives 82). The 3-bit current maps to
        // 3..4.75.
        appendNumber(values, "rssVolts", bitValue(raw, 0, 5) * 2 + 20, 0);
        appendNumber(values, "rssImax", bitValue(raw, 5, 3) * 0.25 + 3, 1);
        break;
    case '8':
        // Field 0 gives 90 RPM and field 31 gives 400. The 6-bit mean current runs from 0 to
        // 4.921875.
        appendNumber(values, "rssRPM", (bitValue(raw, 0, 5) + 9) * 10, 0);
        appendNumber(values, "rssIavg", bitValue(raw, 5, 6) * 0.078125, 1);
        break;
    case '9':
        // The 4-bit error covers -32 to 28 in steps of 4. Both 3-bit RPM deltas cover 0 to 70.
        appendNumber(values, "TfPosErr", bitValue(raw, 0, 4) * 4 - 32, 0);
        appendNumber(values, "dMinRPM", bitValue(raw, 4, 3) * 10, 0);
        appendNumber(values, "dMaxRPM", bitValue(raw, 7, 3) * 10, 0);
        break;
    default: break;
    }
}

std::string RssDtechTool::genericVarFormat(std::string_view name) const
{
    // Names match regardless of case, so "gv5" finds GV5. An unknown name gives an empty format.
    for (const GenericVarFormat& entry : kFormats) {
        if (equalsIgnoringCase(entry.name, name))
            return std::string(entry.format);
    }
    return {};
}

} // namespace tool
