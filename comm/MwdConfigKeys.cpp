/*
 * Rules for the MWD tool's configuration keys: which keys are switches, sequences or generic
 * variables, whether a configuration read back from a tool matches the expected one, and the
 * operator's description of each key. compareToolConfigs walks the expected entries and defers to
 * entryMatches, which tries exact equality, then switch truth, then a numeric tolerance. The
 * description table is expanded once from the rows, with each family row spreading into four keys.
 */
#include "comm/MwdConfigKeys.h"

#include "base/AsciiText.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

// Compared by their truth, since a tool may echo "On" where 1 or "Enable" was written.
constexpr std::array<std::string_view, 11> kSwitchKeys = {
    "Resy", "TmTF", "DiAA", "DiAF", "GaAA", "GaAF", "InvF", "DwnL", "DLSv", "DSPC", "GSPC"};

// Keys a tool may leave out of its echo.
constexpr std::array<std::string_view, 12> kOptionalKeys = {
    "Resy", "NSSq", "LOPL", "HIPL", "PEVT", "PMPT", "PTFS", "PTG", "PTYP", "SGSF", "CMTF", "emtx"};

// Read back rounded by the tool.
constexpr std::array<std::string_view, 2> kToleranceKeys = {"NDip", "NMag"};
// Absolute difference, in the key's own units, below which NDip or NMag still match.
constexpr double kTolerance = 0.002;

// Checked in order: exact equality wins at once; a switch key then matches only on equal truth,
// and a tolerance key only on near-equal numbers; any other key with differing values fails.
bool entryMatches(std::string_view key, const QMixValue& expected, const QMixValue& actual)
{
    if (qmixValueEquals(expected, actual))
        return true;
    if (isQMixSwitchKey(key))
        return qmixValueTruth(expected) == qmixValueTruth(actual);
    // For example, expected NDip 79.64 against 79.641 differs by 0.001 and matches, while 79.643
    // differs by 0.003 and fails.
    if (isOneOfIgnoringCase(key, kToleranceKeys))
        return std::abs(qmixValueToDouble(expected, 0.0) - qmixValueToDouble(actual, 0.0)) < kTolerance;
    return false;
}

// A row with `family` set stands for the keys with the digits 1 to 4, whose
// descriptions end in that digit.
struct DescriptionRow {
    // The key as written in the configuration, or the stem of a family.
    std::string_view key;
    // Marked for translation; a family row's text ends in "#" so that the appended digit reads as
    // its number.
    std::string_view description;
    // True: the row expands into key1 to key4.
    bool family = false;
};

// Shown to the operator in the context "MwdConfigKeys" (MwdToolConfigHelpers::parameterDescription).
constexpr DescriptionRow kDescriptionRows[] = {
    {"Afs", QT_TRANSLATE_NOOP("MwdConfigKeys", "Accelerometer Full Scale")},
    {"AqT", QT_TRANSLATE_NOOP("MwdConfigKeys", "Allowed Data Acquisition Time for Mode #"), true},
    {"AxK", QT_TRANSLATE_NOOP("MwdConfigKeys", "Sensor Correction Coefficients")},
    {"AyK", QT_TRANSLATE_NOOP("MwdConfigKeys", "Sensor Correction Coefficients")},
    {"AzK", QT_TRANSLATE_NOOP("MwdConfigKeys", "Sensor Correction Coefficients")},
    {"BAT2", QT_TRANSLATE_NOOP("MwdConfigKeys", "Secondary Battery On")},
    {"BEvT", QT_TRANSLATE_NOOP("MwdConfigKeys", "Battery Voltage Averaging Time")},
    {"Bfs", QT_TRANSLATE_NOOP("MwdConfigKeys", "Battery Full Scale")},
    {"BThr", QT_TRANSLATE_NOOP("MwdConfigKeys", "Low Battery Voltage Threshold")},
    {"CMTF", QT_TRANSLATE_NOOP("MwdConfigKeys", "Calculate Magnetic Tool Faces")},
    {"DCAL", QT_TRANSLATE_NOOP("MwdConfigKeys", "Last Sensor Calibration")},
    {"DFmt", QT_TRANSLATE_NOOP("MwdConfigKeys", "Directional Automatic Formatting String")},
    {"DiAA", QT_TRANSLATE_NOOP("MwdConfigKeys", "Directional Automatic Acquisition Switch")},
    {"DiAF", QT_TRANSLATE_NOOP("MwdConfigKeys", "Directional Automatic Formatting Switch")},
    {"DipT", QT_TRANSLATE_NOOP("MwdConfigKeys", "Dip Angle Tolerance")},
    {"DLSv", QT_TRANSLATE_NOOP("MwdConfigKeys", "Saving Down Link Control Commands")},
    {"DLTP", QT_TRANSLATE_NOOP("MwdConfigKeys", "Down Link Command Time Period")},
    {"DLTy", QT_TRANSLATE_NOOP("MwdConfigKeys", "Down Link Type")},
    {"DMFG", QT_TRANSLATE_NOOP("MwdConfigKeys", "Directional Sensor Manufacturer")},
    {"DSMC", QT_TRANSLATE_NOOP("MwdConfigKeys", "Manufacturers Code Number")},
    {"DSPC", QT_TRANSLATE_NOOP("MwdConfigKeys", "Sensor Power Control")},
    {"DSPN", QT_TRANSLATE_NOOP("MwdConfigKeys", "Directional Sensor Part Number")},
    {"DSSN", QT_TRANSLATE_NOOP("MwdConfigKeys", "Directional Sensor Serial Number")},
    {"DwnL", QT_TRANSLATE_NOOP("MwdConfigKeys", "Down Link Control")},
    {"DWUT", QT_TRANSLATE_NOOP("MwdConfigKeys", "Directional Sensor Warmup Time ")},
    {"EvIM", QT_TRANSLATE_NOOP("MwdConfigKeys", "Inclination Evaluation")},
    {"FDM", QT_TRANSLATE_NOOP("MwdConfigKeys", "Flow Detection Method")},
    {"FEvT", QT_TRANSLATE_NOOP("MwdConfigKeys", "Flow Evaluation Time")},
    {"GaAA", QT_TRANSLATE_NOOP("MwdConfigKeys", "Gamma Automatic Data Acquisition Switch")},
    {"GaAF", QT_TRANSLATE_NOOP("MwdConfigKeys", "Gamma Automatic Data Formatting Switch")},
    {"GFmt", QT_TRANSLATE_NOOP("MwdConfigKeys", "Gamma Auto Output Format String")},
    {"GMax", QT_TRANSLATE_NOOP("MwdConfigKeys", "Maximum Gamma Sampling Time")},
    {"GMin", QT_TRANSLATE_NOOP("MwdConfigKeys", "Minimum Gamma Sampling Time")},
    {"GrvT", QT_TRANSLATE_NOOP("MwdConfigKeys", "Gravity Tolerance")},
    {"Gsf", QT_TRANSLATE_NOOP("MwdConfigKeys", "Gamma Scale Factor")},
    {"GSPC", QT_TRANSLATE_NOOP("MwdConfigKeys", "Gamma Sensor Power Control")},
    {"GUpT", QT_TRANSLATE_NOOP("MwdConfigKeys", "Gamma Data Update Time")},
    {"GWuT", QT_TRANSLATE_NOOP("MwdConfigKeys", "Gamma Sensor Warm up Time")},
    {"GaHL", QT_TRANSLATE_NOOP("MwdConfigKeys", "Gamma High Limit for Pulsing")},
    {"HdCk", QT_TRANSLATE_NOOP("MwdConfigKeys", "Header Check")},
    {"HIPL", QT_TRANSLATE_NOOP("MwdConfigKeys", "Receiver High Pulse Amplitude Limit")},
    {"IncT", QT_TRANSLATE_NOOP("MwdConfigKeys", "Inclination Threshold")},
    {"InvF", QT_TRANSLATE_NOOP("MwdConfigKeys", "Invert Flow Switch")},
    {"LOC", QT_TRANSLATE_NOOP("MwdConfigKeys", "Job Site Location Information Block")},
    {"LOPL", QT_TRANSLATE_NOOP("MwdConfigKeys", "Receiver Low Pulse Amplitude Limit")},
    {"MagT", QT_TRANSLATE_NOOP("MwdConfigKeys", "Magnetic Field Tolerance")},
    {"MDec", QT_TRANSLATE_NOOP("MwdConfigKeys", "Magnetic Declination")},
    {"MFS", QT_TRANSLATE_NOOP("MwdConfigKeys", "Magnetometer Full Scale")},
    {"ModN", QT_TRANSLATE_NOOP("MwdConfigKeys", "Mode Number")},
    {"mTTy", QT_TRANSLATE_NOOP("MwdConfigKeys", "Magnetic Tool Face Type Control")},
    {"MxK", QT_TRANSLATE_NOOP("MwdConfigKeys", "Sensor Correction Coefficients")},
    {"MyK", QT_TRANSLATE_NOOP("MwdConfigKeys", "Sensor Correction Coefficients")},
    {"MzK", QT_TRANSLATE_NOOP("MwdConfigKeys", "Sensor Correction Coefficients")},
    {"MxyT", QT_TRANSLATE_NOOP("MwdConfigKeys", "x-y Magnetic Field Tolerance")},
    {"NDip", QT_TRANSLATE_NOOP("MwdConfigKeys", "Nominal Dip Angle")},
    {"NGrv", QT_TRANSLATE_NOOP("MwdConfigKeys", "Nominal Gravity")},
    {"NMag", QT_TRANSLATE_NOOP("MwdConfigKeys", "Nominal Magnetic Field")},
    {"NSSq", QT_TRANSLATE_NOOP("MwdConfigKeys", "Number of Survey Sequence Transmissions")},
    {"NSyP", QT_TRANSLATE_NOOP("MwdConfigKeys", "Number of Sync Pulses")},
    {"PEVT", QT_TRANSLATE_NOOP("MwdConfigKeys", "Pumps-On/Off Evaluation Time")},
    {"PMPT", QT_TRANSLATE_NOOP("MwdConfigKeys", "Pumps-On Threshold")},
    {"PTFS", QT_TRANSLATE_NOOP("MwdConfigKeys", "Pressure Transducer Nominal Full Scale")},
    {"PTG", QT_TRANSLATE_NOOP("MwdConfigKeys", "Pressure Transducer Gain Correction Factor")},
    {"PTYP", QT_TRANSLATE_NOOP("MwdConfigKeys", "Pulser Type")},
    {"PW", QT_TRANSLATE_NOOP("MwdConfigKeys", "Pulse Width for Mode #"), true},
    {"PWIN", QT_TRANSLATE_NOOP("MwdConfigKeys", "Pulse Width Values")},
    {"Resy", QT_TRANSLATE_NOOP("MwdConfigKeys", "Repeat Sync Word On/Off")},
    {"RxDT", QT_TRANSLATE_NOOP("MwdConfigKeys", "Receive Delay Time")},
    {"SHSz", QT_TRANSLATE_NOOP("MwdConfigKeys", "Survey Header Size")},
    {"SN", QT_TRANSLATE_NOOP("MwdConfigKeys", "Processor Hardware Serial Number")},
    {"SSGN", QT_TRANSLATE_NOOP("MwdConfigKeys", "Sensor Signs")},
    {"SSN", QT_TRANSLATE_NOOP("MwdConfigKeys", "Survey Sequence Number for Mode #"), true},
    {"SSq", QT_TRANSLATE_NOOP("MwdConfigKeys", "Survey Sequence Definition String #"), true},
    {"StSR", QT_TRANSLATE_NOOP("MwdConfigKeys", "Steering Sample Rate")},
    {"StST", QT_TRANSLATE_NOOP("MwdConfigKeys", "Steering Sample Time")},
    {"SuAM", QT_TRANSLATE_NOOP("MwdConfigKeys", "Survey Acquisition Mode")},
    {"SuDT", QT_TRANSLATE_NOOP("MwdConfigKeys", "Survey Delay Time")},
    {"SuSR", QT_TRANSLATE_NOOP("MwdConfigKeys", "Survey Sample Rate")},
    {"SuST", QT_TRANSLATE_NOOP("MwdConfigKeys", "Survey Sample Time")},
    {"SyTy", QT_TRANSLATE_NOOP("MwdConfigKeys", "Sync Type")},
    {"SyWF", QT_TRANSLATE_NOOP("MwdConfigKeys", "Sync Window Factor")},
    {"TCN", QT_TRANSLATE_NOOP("MwdConfigKeys", "Temperature Correction Order")},
    {"TFS", QT_TRANSLATE_NOOP("MwdConfigKeys", "Temperature Full Scale")},
    {"THSz", QT_TRANSLATE_NOOP("MwdConfigKeys", "Tool Face Header Size")},
    {"TLT", QT_TRANSLATE_NOOP("MwdConfigKeys", "Transmission Time Limit for Mode #"), true},
    {"TmpT", QT_TRANSLATE_NOOP("MwdConfigKeys", "High Temperature Threshold")},
    {"TmTF", QT_TRANSLATE_NOOP("MwdConfigKeys", "True Magnetic ToolFace Angle")},
    {"TSN", QT_TRANSLATE_NOOP("MwdConfigKeys", "Toolface/Logging Sequence Number for Mode #"), true},
    {"TSq", QT_TRANSLATE_NOOP("MwdConfigKeys", "Toolface/Logging Sequence Definition String #"), true},
    {"TxDT", QT_TRANSLATE_NOOP("MwdConfigKeys", "Transmit Delay Time")},
};

using DescriptionTable = std::vector<std::pair<std::string, std::string>>;

// For example, the row {"PW", "Pulse Width for Mode #", true} becomes "PW1" with "Pulse Width for
// Mode #1" through "PW4" with "...#4"; other rows are copied as they stand, keeping the rows'
// order.
DescriptionTable buildDescriptionTable()
{
    DescriptionTable table;
    for (const DescriptionRow& row : kDescriptionRows) {
        if (!row.family) {
            table.emplace_back(row.key, row.description);
            continue;
        }
        // A char loop from '1' to '4', appended to both the key and its description.
        for (char digit = '1'; digit <= '4'; ++digit)
            table.emplace_back(std::string(row.key) + digit, std::string(row.description) + digit);
    }
    return table;
}

} // namespace

bool isQMixSwitchKey(std::string_view key)
{
    return isOneOfIgnoringCase(key, kSwitchKeys);
}

// substr does not throw on a short key; the size check makes keys of fewer than three characters
// fail. Anything may follow the prefix, so "SSq" and "TSqX" count as well.
bool isQMixSequenceKey(std::string_view key)
{
    const std::string_view prefix = key.substr(0, 3);
    return key.size() >= 3 && (equalsIgnoringCase(prefix, "SSq") || equalsIgnoringCase(prefix, "TSq"));
}

// The "GV" prefix ignores case, but the digits must be upper-case hexadecimal: "gv1A" passes,
// "GV1a" and a bare "GV" fail.
bool isGenericVarName(std::string_view name)
{
    return name.size() > 2 && equalsIgnoringCase(name.substr(0, 2), "GV")
        && name.find_first_not_of("0123456789ABCDEF", 2) == std::string_view::npos;
}

// Only the expected entries are checked, so extra keys in the tool's echo never fail the
// comparison, and an empty expected map always matches. A missing key fails unless it is in
// kOptionalKeys; the first failing entry ends the walk.
bool compareToolConfigs(const QMixValueMap& expected, const QMixValueMap& actual)
{
    for (const auto& [key, param] : expected) {
        const auto found = actual.find(key);
        // The optional-key test ignores case.
        const bool matched = found == actual.end() ? isOneOfIgnoringCase(key, kOptionalKeys)
                                                   : entryMatches(key, param.value, found->second.value);
        if (!matched)
            return false;
    }
    return true;
}

// The view points into the static table, so it stays valid for the rest of the program.
std::string_view mwdParameterDescription(std::string_view key)
{
    // Built on the first call; the lookup is a linear, case-insensitive scan in row order, and the
    // first match wins.
    static const DescriptionTable table = buildDescriptionTable();
    for (const auto& [name, description] : table)
        if (equalsIgnoringCase(name, key))
            return description;
    return {};
}
