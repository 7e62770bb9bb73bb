#include "comm/MwdConfigKeys.h"

#include "base/AsciiText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::array<std::string_view, 11> kSwitchKeys = {
    "Resy", "TmTF", "DiAA", "DiAF", "GaAA", "GaAF", "InvF", "DwnL", "DLSv", "DSPC", "GSPC"};

// Keys a tool may leave out of its echo.
constexpr std::array<std::string_view, 12> kOptionalKeys = {
    "Resy", "NSSq", "LOPL", "HIPL", "PEVT", "PMPT", "PTFS", "PTG", "PTYP", "SGSF", "CMTF", "emtx"};

// Read back rounded by the tool.
constexpr std::array<std::string_view, 2> kToleranceKeys = {"NDip", "NMag"};
constexpr double kTolerance = 0.002;

bool entryMatches(std::string_view key, const QMixValue& expected, const QMixValue& actual)
{
    if (qmixValueEquals(expected, actual))
        return true;
    if (isQMixSwitchKey(key))
        return qmixValueTruth(expected) == qmixValueTruth(actual);
    if (isOneOfIgnoringCase(key, kToleranceKeys))
        return std::abs(qmixValueToDouble(expected, 0.0) - qmixValueToDouble(actual, 0.0)) < kTolerance;
    return false;
}

// A row with `family` set stands for the keys with the digits 1 to 4, whose
// descriptions end in that digit.
struct DescriptionRow {
    std::string_view key;
    std::string_view description;
    bool family = false;
};

constexpr DescriptionRow kDescriptionRows[] = {
    {"Afs", "Accelerometer Full Scale"},
    {"AqT", "Allowed Data Acquisition Time for Mode #", true},
    {"AxK", "Sensor Correction Coefficients"},
    {"AyK", "Sensor Correction Coefficients"},
    {"AzK", "Sensor Correction Coefficients"},
    {"BAT2", "Secondary Battery On"},
    {"BEvT", "Battery Voltage Averaging Time"},
    {"Bfs", "Battery Full Scale"},
    {"BThr", "Low Battery Voltage Threshold"},
    {"CMTF", "Calculate Magnetic Tool Faces"},
    {"DCAL", "Last Sensor Calibration"},
    {"DFmt", "Directional Automatic Formatting String"},
    {"DiAA", "Directional Automatic Acquisition Switch"},
    {"DiAF", "Directional Automatic Formatting Switch"},
    {"DipT", "Dip Angle Tolerance"},
    {"DLSv", "Saving Down Link Control Commands"},
    {"DLTP", "Down Link Command Time Period"},
    {"DLTy", "Down Link Type"},
    {"DMFG", "Directional Sensor Manufacturer"},
    {"DSMC", "Manufacturers Code Number"},
    {"DSPC", "Sensor Power Control"},
    {"DSPN", "Directional Sensor Part Number"},
    {"DSSN", "Directional Sensor Serial Number"},
    {"DwnL", "Down Link Control"},
    {"DWUT", "Directional Sensor Warmup Time "},
    {"EvIM", "Inclination Evaluation"},
    {"FDM", "Flow Detection Method"},
    {"FEvT", "Flow Evaluation Time"},
    {"GaAA", "Gamma Automatic Data Acquisition Switch"},
    {"GaAF", "Gamma Automatic Data Formatting Switch"},
    {"GFmt", "Gamma Auto Output Format String"},
    {"GMax", "Maximum Gamma Sampling Time"},
    {"GMin", "Minimum Gamma Sampling Time"},
    {"GrvT", "Gravity Tolerance"},
    {"Gsf", "Gamma Scale Factor"},
    {"GSPC", "Gamma Sensor Power Control"},
    {"GUpT", "Gamma Data Update Time"},
    {"GWuT", "Gamma Sensor Warm up Time"},
    {"GaHL", "Gamma High Limit for Pulsing"},
    {"HdCk", "Header Check"},
    {"HIPL", "Receiver High Pulse Amplitude Limit"},
    {"IncT", "Inclination Threshold"},
    {"InvF", "Invert Flow Switch"},
    {"LOC", "Job Site Location Information Block"},
    {"LOPL", "Receiver Low Pulse Amplitude Limit"},
    {"MagT", "Magnetic Field Tolerance"},
    {"MDec", "Magnetic Declination"},
    {"MFS", "Magnetometer Full Scale"},
    {"ModN", "Mode Number"},
    {"mTTy", "Magnetic Tool Face Type Control"},
    {"MxK", "Sensor Correction Coefficients"},
    {"MyK", "Sensor Correction Coefficients"},
    {"MzK", "Sensor Correction Coefficients"},
    {"MxyT", "x-y Magnetic Field Tolerance"},
    {"NDip", "Nominal Dip Angle"},
    {"NGrv", "Nominal Gravity"},
    {"NMag", "Nominal Magnetic Field"},
    {"NSSq", "Number of Survey Sequence Transmissions"},
    {"NSyP", "Number of Sync Pulses"},
    {"PEVT", "Pumps-On/Off Evaluation Time"},
    {"PMPT", "Pumps-On Threshold"},
    {"PTFS", "Pressure Transducer Nominal Full Scale"},
    {"PTG", "Pressure Transducer Gain Correction Factor"},
    {"PTYP", "Pulser Type"},
    {"PW", "Pulse Width for Mode #", true},
    {"PWIN", "Pulse Width Values"},
    {"Resy", "Repeat Sync Word On/Off"},
    {"RxDT", "Receive Delay Time"},
    {"SHSz", "Survey Header Size"},
    {"SN", "Processor Hardware Serial Number"},
    {"SSGN", "Sensor Signs"},
    {"SSN", "Survey Sequence Number for Mode #", true},
    {"SSq", "Survey Sequence Definition String #", true},
    {"StSR", "Steering Sample Rate"},
    {"StST", "Steering Sample Time"},
    {"SuAM", "Survey Acquisition Mode"},
    {"SuDT", "Survey Delay Time"},
    {"SuSR", "Survey Sample Rate"},
    {"SuST", "Survey Sample Time"},
    {"SyTy", "Sync Type"},
    {"SyWF", "Sync Window Factor"},
    {"TCN", "Temperature Correction Order"},
    {"TFS", "Temperature Full Scale"},
    {"THSz", "Tool Face Header Size"},
    {"TLT", "Transmission Time Limit for Mode #", true},
    {"TmpT", "High Temperature Threshold"},
    {"TmTF", "True Magnetic ToolFace Angle"},
    {"TSN", "Toolface/Logging Sequence Number for Mode #", true},
    {"TSq", "Toolface/Logging Sequence Definition String #", true},
    {"TxDT", "Transmit Delay Time"},
};

using DescriptionTable = std::vector<std::pair<std::string, std::string>>;

DescriptionTable buildDescriptionTable()
{
    DescriptionTable table;
    for (const DescriptionRow& row : kDescriptionRows) {
        if (!row.family) {
            table.emplace_back(row.key, row.description);
            continue;
        }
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

bool isQMixSequenceKey(std::string_view key)
{
    const std::string_view prefix = key.substr(0, 3);
    return key.size() >= 3 && (equalsIgnoringCase(prefix, "SSq") || equalsIgnoringCase(prefix, "TSq"));
}

bool isGenericVarName(std::string_view name)
{
    return name.size() > 2 && equalsIgnoringCase(name.substr(0, 2), "GV")
        && name.find_first_not_of("0123456789ABCDEF", 2) == std::string_view::npos;
}

bool compareToolConfigs(const QMixValueMap& expected, const QMixValueMap& actual)
{
    for (const auto& [key, param] : expected) {
        const auto found = actual.find(key);
        const bool matched = found == actual.end() ? isOneOfIgnoringCase(key, kOptionalKeys)
                                                   : entryMatches(key, param.value, found->second.value);
        if (!matched)
            return false;
    }
    return true;
}

std::string_view mwdParameterDescription(std::string_view key)
{
    static const DescriptionTable table = buildDescriptionTable();
    for (const auto& [name, description] : table)
        if (equalsIgnoringCase(name, key))
            return description;
    return {};
}
