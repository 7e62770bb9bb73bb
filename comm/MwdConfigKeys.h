#pragma once

#include "comm/QMixValue.h"

#include <string_view>

// On/off configuration keys, whose written form varies ("On", 1, "enable").
bool isQMixSwitchKey(std::string_view key);

// The survey and tool-face sequence definitions (SSq*, TSq*).
bool isQMixSequenceKey(std::string_view key);

// GV followed by upper-case hexadecimal digits.
bool isGenericVarName(std::string_view name);

// Whether the configuration read back from a tool matches the expected one,
// with the tolerances a tool's echo needs.
bool compareToolConfigs(const QMixValueMap& expected, const QMixValueMap& actual);

// The operator's description of a configuration key; empty when unknown.
std::string_view mwdParameterDescription(std::string_view key);
