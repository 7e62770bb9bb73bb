/*
 * Turns the number lists of VERER, WPR and Centerfire replies into named channel values, status
 * texts and identity strings. Each reader checks the reply's length before reading it: VERER
 * values are divided by the divisor of their table row, WPR values pass unchanged, and the
 * Centerfire helpers pick the tokens and channel names out of a reply.
 */
#include "downhole/ResistivityReplies.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace tool {

namespace {

struct ScaledChannel {
    std::string_view name;
    double divisor;
};

// Index i of a ResVal reply maps to row i, so 12345 in AL_VK becomes 1.2345 and 4567 in PL_VK
// becomes 45.67.
constexpr std::array<ScaledChannel, 12> kVererChannels{{
    {"AL_VK", 10000}, {"AH_VK", 10000}, {"ALD_VK", 10000}, {"AHD_VK", 10000}, {"ALE_VK", 10000}, {"AHE_VK", 10000},
    {"PL_VK", 100},   {"PH_VK", 100},   {"PLD_VK", 100},   {"PHD_VK", 100},   {"PLE_VK", 100},   {"PHE_VK", 100},
}};

constexpr std::array<std::string_view, 8> kWprChannels{"ATBHX", "PDBHX", "ATBSHX", "PDBSHX",
                                                       "ATBLX", "PDBLX", "ATBSLX", "PDBSLX"};

QString generalNumber(double value)
{
    // Uses 'g' with six significant digits: 21.5 stays "21.5", while 1234567 becomes
    // "1.23457e+06".
    return QString::number(value, 'g', 6);
}

} // namespace

VererValues readVererValues(const std::vector<double>& values)
{
    VererValues reading;
    // A short reply gives as many channels as it has values, and values past the twelfth never
    // become channels.
    const size_t count = std::min(values.size(), kVererChannels.size());
    for (size_t i = 0; i < count; ++i)
        reading.channels.emplace_back(kVererChannels[i].name, values[i] / kVererChannels[i].divisor);
    if (values.size() >= 14)
        reading.status = QStringLiteral("RIAv=%1  RTmp=%2").arg(generalNumber(values[13]), generalNumber(values[12]));
    return reading;
}

std::optional<VererIdentity> readVererIdentity(const std::vector<int>& values)
{
    if (values.size() < 10)
        return std::nullopt;
    return VererIdentity{
        fmt::format("{:02X}{:02X}{:02X}{:02X}", values[0], values[1], values[2], values[3]),
        fmt::format("{:02X} ({:02X}.{:02X}.{:02X})", values[6], values[7], values[8], values[9]),
    };
}

std::optional<QString> readWprConnectionStatus(const std::vector<int>& values)
{
    if (values.size() < 3)
        return std::nullopt;
    return QStringLiteral("connection status: timeout=%1, nak=%2, checksum=%3").arg(values[0]).arg(values[1]).arg(values[2]);
}

std::vector<ChannelValue> readWprChannels(const std::vector<double>& values)
{
    std::vector<ChannelValue> channels;
    // Any other count, short or long, yields an empty list, so values are never paired with the
    // wrong names.
    if (values.size() != kWprChannels.size())
        return channels;
    for (size_t i = 0; i < values.size(); ++i)
        channels.emplace_back(kWprChannels[i], values[i]);
    return channels;
}

QMixTokenList centerfireReplyTokens(const QMixTokenList& reply)
{
    const QMixToken* dump = findQMixToken(reply, "RCCD");
    return dump ? tokenizeQMixText(dump->value) : reply;
}

bool isCenterfireChannel(std::string_view name)
{
    return name.starts_with("CCA") || name.starts_with("CCP");
}

} // namespace tool
