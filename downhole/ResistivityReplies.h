#pragma once

#include "comm/QMixToken.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the resistivity tools' replies say, read without any window.

namespace tool {

// One raw channel value, by the variable name of its column.
using ChannelValue = std::pair<std::string_view, double>;

// VERER "ResVal": the first twelve values are the channels (attenuations in
// 1/10000, phases in 1/100); from fourteen on, value 13 is RIAv and 12 RTmp.
struct VererValues {
    std::vector<ChannelValue> channels;
    std::optional<QString> status; // "RIAv=…  RTmp=…"
};
VererValues readVererValues(const std::vector<double>& values);

// VERER "ResId": the tool's serial number and version texts; none with fewer than ten values.
struct VererIdentity {
    std::string serial;
    std::string version;
};
std::optional<VererIdentity> readVererIdentity(const std::vector<int>& values);

// WPR "apsErr": the adapter's error counters; none with fewer than three values.
std::optional<QString> readWprConnectionStatus(const std::vector<int>& values);

// WPR "wprData": its eight channels, unchanged; nothing unless exactly eight values.
std::vector<ChannelValue> readWprChannels(const std::vector<double>& values);

// Centerfire: the items of a register dump "RCCD", read as a reply of their
// own, or the reply itself when it holds none. The tokens view the reply's text.
QMixTokenList centerfireReplyTokens(const QMixTokenList& reply);

// Centerfire raw channels are the items named CCA… and CCP….
bool isCenterfireChannel(std::string_view name);

} // namespace tool
