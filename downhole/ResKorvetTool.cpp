/*
 * Converts Korvet raw phase differences and attenuations into resistivities and describes the
 * tool's variables. The kChannels table gives each channel its receiver distances and angular
 * frequency, is indexed by channel id, and is shared with the calibration editor through
 * korvetChannels(). compute subtracts the channel's calibration bias, inverts the result to a
 * conductivity, and returns its reciprocal plus the calibration offset. The generic variables GV0
 * to GV3 are decoded from integer codes into phases.
 */
#include "downhole/ResKorvetTool.h"

#include "base/AsciiText.h"
#include "base/NullValue.h"
#include "downhole/GenericVarValues.h"
#include "downhole/KorvetInversion.h"
#include "downhole/MemoryReaders.h"
#include "downhole/ResKorvetBhcWidget.h"
#include "downhole/ResistivityTool.h"

#include <cmath>

namespace tool {

namespace {

constexpr double HighOmega = 11423973.285781065; // 2π · 20 MHz / 11
constexpr double LowOmega = 2538660.73017357;    // 2π · 40 MHz / 99
// The receivers stand 0.15 m before and behind the nominal spacing.
constexpr double Near06 = 0.6 - 0.15;
constexpr double Far06 = 0.6 + 0.15;

// Position in this array must equal pair.id, since compute indexes it by id and the editor uses
// the id as a row. In the code, bits 0xF00 mark an attenuation, 0x0F0 the 0.6 m spacing and 0x00F
// the low frequency.
constexpr KorvetChannel kChannels[KorvetCalibration::Channels] = {
    {{"P06H", "RP06H", 0, 0x010}, "PH06H", Near06, Far06, HighOmega},
    {{"P06L", "RP06L", 1, 0x011}, "PH06L", Near06, Far06, LowOmega},
    {{"P10H", "RP10H", 2, 0x000}, "PH10H", 0.85, 1.15, HighOmega},
    {{"P10L", "RP10L", 3, 0x001}, "PH10L", 0.85, 1.15, LowOmega},
    {{"A06H", "RA06H", 4, 0x110}, "ATT06H", Near06, Far06, HighOmega},
    {{"A06L", "RA06L", 5, 0x111}, "ATT06L", Near06, Far06, LowOmega},
    {{"A10H", "RA10H", 6, 0x100}, "ATT10H", 0.85, 1.15, HighOmega},
    {{"A10L", "RA10L", 7, 0x101}, "ATT10L", 0.85, 1.15, LowOmega},
};

constexpr double DegreesToRadians = 0.017453292519943295;
constexpr double NoConductivity = 1e-6;
constexpr double HighestResistivity = 10000;

// Example: code 0x011 gives "0.6m 400KHz" and code 0x100 gives "1.0m 1.8MHz".
std::string channelText(uint32_t code)
{
    return std::string((code & 0x0F0) != 0 ? "0.6m" : "1.0m") + ((code & 0x00F) != 0 ? " 400KHz" : " 1.8MHz");
}

ResistivityChannelTexts channelTexts()
{
    ResistivityChannelTexts texts;
    for (const KorvetChannel& channel : kChannels)
        texts.las_names.emplace_back(channel.pair.input, channel.las);
    texts.channelText = channelText;
    return texts;
}

constexpr GenericChannel kGenericChannels[] = {{"GV0", "P06H"}, {"GV1", "P06L"}, {"GV2", "P10H"}, {"GV3", "P10L"}};

std::optional<double> phaseOfGeneric(double value, size_t index)
{
    // A raw value that cannot be truncated to a 64-bit integer gives no phase.
    const std::optional<int64_t> code = truncateToInt64(value);
    if (!code)
        return std::nullopt;
    return korvetPhaseOfCode(*code, index % 2 != 0); // GV1 and GV3 are the low frequency
}

} // namespace

std::span<const KorvetChannel, KorvetCalibration::Channels> korvetChannels()
{
    return kChannels;
}

std::vector<CorrectionPair> ResKorvetTool::Calc::pairs() const
{
    std::vector<CorrectionPair> pairs;
    for (const KorvetChannel& channel : kChannels)
        pairs.push_back(channel.pair);
    return pairs;
}

void ResKorvetTool::Calc::load(const QJsonValue& parameters)
{
    m_calibration = KorvetCalibration::fromJson(parameters);
}

double ResKorvetTool::Calc::compute(double value, int id) const
{
    // An id outside 0–7 and a NaN or infinite raw value give the null value before any table
    // lookup.
    if (id < 0 || size_t(id) >= KorvetCalibration::Channels || !std::isfinite(value))
        return MwdNullValue;
    const KorvetChannel& channel = kChannels[id];
    const double d = value - m_calibration.bias[size_t(id)];
    const bool phase = (channel.pair.code & 0xF00) == 0;
    // Phase differences arrive in degrees and go to the inversion in radians, 10° becoming about
    // 0.1745; attenuations go in as they are once the bias is subtracted.
    const double sigma = phase ? korvetPhaseConductivity(d * DegreesToRadians, channel.r1, channel.r2, channel.omega)
                               : korvetAttenuationConductivity(d, channel.r1, channel.r2, channel.omega);
    // The negated comparison makes a NaN conductivity return the null value too.
    if (!(sigma >= 0))
        return MwdNullValue; // negative: the raw value lies below the bias
    // Below 1e-6 the reciprocal would exceed one million, so the result is capped at 10000 with no
    // offset added. Otherwise, for example, a conductivity of 0.05 gives 20 plus the offset, then
    // goes through usableResistivity.
    if (sigma < NoConductivity)
        return HighestResistivity;
    return usableResistivity(1 / sigma + m_calibration.offset[size_t(id)]);
}

AbstractBhcWidget* ResKorvetTool::Calc::createWidget(const QJsonValue& parameters) const
{
    return new ResKorvetBhcWidget(parameters);
}

ResKorvetTool::ResKorvetTool()
{
    correction = std::make_unique<Calc>();
}

std::vector<VarDesc> ResKorvetTool::variables() const
{
    // Built once on the first call; being static, the texts outlive the pointer handed to
    // resistivityVariables.
    static const ResistivityChannelTexts texts = channelTexts();
    return resistivityVariables(correction->pairs(), &texts);
}

void ResKorvetTool::decode(std::vector<VarValue>& values)
{
    decodeGenericChannel(values, kGenericChannels, 3, phaseOfGeneric);
}

std::unique_ptr<ToolLasMemory> ResKorvetTool::createMemory()
{
    return std::make_unique<ResKorvetMemory>(this);
}

std::string ResKorvetTool::genericVarFormat(std::string_view name) const
{
    for (const GenericChannel& channel : kGenericChannels) {
        // The generic name matches regardless of case; any other name gets an empty format.
        if (equalsIgnoringCase(channel.generic, name))
            return "u12";
    }
    return {};
}

} // namespace tool
