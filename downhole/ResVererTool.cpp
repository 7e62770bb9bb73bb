/*
 * Turns VERER raw values into resistivities through fixed tables, with no calibration input. The
 * id picks the table: ids 0 to 5 are attenuations, each with two polynomial segments chosen by the
 * raw value, and ids 6 to 11 are phase differences with one polynomial each. Each polynomial is
 * evaluated in the decimal logarithm of the raw value. Whatever compute gets, including the null
 * value, then goes through usableResistivity. GV6 and GV7 are decoded by dividing by 100.
 */
#include "downhole/ResVererTool.h"

#include "base/NullValue.h"
#include "downhole/MemoryReaders.h"
#include "downhole/ResistivityTool.h"

#include <cmath>

namespace tool {

namespace {

// Listed with the phases first, but every lookup goes by id, not position: the attenuation ids 0–5
// index kAttenuation directly and the phase ids 6–11 index kPhase after subtracting 6.
const std::vector<CorrectionPair> kPairs = {
    {"PL_VK", "ROPL", 6, 0x001},   {"PH_VK", "ROPH", 7, 0x010},   {"PLD_VK", "ROPLD", 8, 0x011},
    {"PHD_VK", "ROPHD", 9, 0x000}, {"PLE_VK", "ROPLE", 10, 0x021}, {"PHE_VK", "ROPHE", 11, 0x020},
    {"AL_VK", "ROAL", 0, 0x101},   {"AH_VK", "ROAH", 1, 0x110},   {"ALD_VK", "ROALD", 2, 0x111},
    {"AHD_VK", "ROAHD", 3, 0x100}, {"ALE_VK", "ROALE", 4, 0x121}, {"AHE_VK", "ROAHE", 5, 0x120},
};

std::string channelText(uint32_t code)
{
    // Spacing bits 0x00 give "2.3m", 0x10 "1.2m" and any other value "1.3m"; for example, 0x021
    // gives "1.3m 0.88MHz".
    const uint32_t spacing = code & 0x0F0;
    const char* spacingText = spacing == 0 ? "2.3m" : spacing == 0x10 ? "1.2m" : "1.3m";
    return std::string(spacingText) + ((code & 0x00F) != 0 ? " 0.88MHz" : " 3.5MHz");
}

const ResistivityChannelTexts kTexts{
    {{"PL_VK", "PL"}, {"PH_VK", "PH"}, {"PLD_VK", "PLD"}, {"PHD_VK", "PHD"}, {"PLE_VK", "PLE"}, {"PHE_VK", "PHE"},
     {"AL_VK", "AL"}, {"AH_VK", "AH"}, {"ALD_VK", "ALD"}, {"AHD_VK", "AHD"}, {"ALE_VK", "ALE"}, {"AHE_VK", "AHE"}},
    channelText,
};

// r = 10^(c3·L³ + c2·L² + c1·L + c0) · scale + offset, L = log10(x).
struct Polynomial {
    double c3, c2, c1, c0, scale, offset;
};

// Row k serves id k + 6. Example for id 6 at a raw value of 1: L is 0, so r is 10^2.14346, about
// 139.1.
constexpr Polynomial kPhase[6] = {
    {0.065885, -0.078227, -1.109158, 2.14346, 1, 0},           // id 6; c3 is positive here only
    {-0.065904, -0.078218, -1.109138, 2.1416, 1.1604, -0.016}, // id 7
    {-0.065243, -0.120279, -1.145153, 1.714624, 1.2166, -0.0061},
    {-0.054068, -0.077223, -1.075117, 2.609751, 1.1253, -0.0671},
    {-0.065366, -0.038192, -1.085182, 2.306262, 1.2407, -0.0045},
    {-0.057873, -0.025655, -1.067984, 2.757246, 1.1044, -0.0117}, // id 11
};

// Two segments per attenuation channel: below min gives 0, up to max1 the
// first polynomial, up to max2 the second, above it nothing.
struct AttenuationSegments {
    double min;
    double max1;
    Polynomial first;
    double max2;
    Polynomial second;
};

// Row k serves id k; in each row the bounds rise as min < max1 < max2.
constexpr AttenuationSegments kAttenuation[6] = {
    {0.5074, 0.8884, {45.16271, 33.80344, 11.07294, 1.173017, 1, 0}, 0.9897,
     {13282.25, 1467.505, 65.00541, 1.933571, 1, 0}},
    {0.5084, 0.8888, {45.55682, 33.99621, 11.10181, 1.172464, 1, 0}, 0.9897,
     {13443.64, 1479.426, 65.26071, 1.933223, 1, 0}},
    {0.7311, 0.9529, {487.25, 163.2477, 23.66505, 1.112622, 1, 0}, 0.9964,
     {215625, 9446.923, 162.4114, 1.896698, 1, 0}},
    {0.2276, 0.7398, {4.12402, 7.001738, 5.244918, 1.265568, 1, 0}, 0.9673,
     {699.2321, 205.6749, 25.05057, 1.997659, 1, 0}},
    {0.371, 0.8466, {14.76371, 15.98996, 7.549878, 1.154259, 1, 0}, 0.9861,
     {4896.274, 755.5678, 46.44741, 1.923303, 1, 0}},
    {0.1157, 0.6576, {1.359015, 3.31935, 3.566631, 1.236547, 1, 0}, 0.9574,
     {270.7276, 109.4136, 18.13181, 1.980584, 1, 0}},
};

double evaluate(double x, const Polynomial& p)
{
    // A negative raw value has no logarithm; zero passes this test, but its logarithm is minus
    // infinity and is caught next.
    if (x < 0)
        return MwdNullValue;
    const double l = std::log10(x);
    if (!std::isfinite(l))
        return MwdNullValue;
    // Horner form of the cubic in L. Example for id 7 at a raw value of 1: 10^2.1416 · 1.1604 −
    // 0.016 is about 160.8.
    const double r = std::pow(10.0, ((p.c3 * l + p.c2) * l + p.c1) * l + p.c0) * p.scale + p.offset;
    // A negative offset can push a small result below zero; such results are clamped to 0 rather
    // than nulled.
    return r < 0 ? 0.0 : r;
}

double attenuation(double x, const AttenuationSegments& segments)
{
    // Example for id 0: 0.4 gives 0, 0.7 uses the first polynomial, 0.95 the second, and 1.0 gives
    // the null value.
    if (x < segments.min)
        return 0.0;
    if (x <= segments.max1)
        return evaluate(x, segments.first);
    if (x <= segments.max2)
        return evaluate(x, segments.second);
    return MwdNullValue; // also NaN
}

constexpr GenericChannel kGenericChannels[] = {{"GV6", "PL_VK"}, {"GV7", "PH_VK"}};

} // namespace

std::vector<CorrectionPair> ResVererTool::Calc::pairs() const
{
    return kPairs;
}

double ResVererTool::Calc::compute(double value, int id) const
{
    double r = MwdNullValue;
    if (id >= 0 && id < 6)
        r = attenuation(value, kAttenuation[id]);
    else if (id >= 6 && id < 12)
        r = evaluate(value, kPhase[id - 6]);
    // An id outside 0–11 keeps the null value set above.
    return usableResistivity(r);
}

ResVererTool::ResVererTool()
{
    correction = std::make_unique<Calc>();
}

std::vector<VarDesc> ResVererTool::variables() const
{
    return resistivityVariables(kPairs, &kTexts);
}

void ResVererTool::decode(std::vector<VarValue>& values)
{
    // Example: a generic value of 1234 becomes 12.34; the conversion never returns nullopt, so
    // every value is accepted.
    decodeGenericChannel(values, kGenericChannels, 3,
                         [](double value, size_t) -> std::optional<double> { return value / 100; });
}

std::unique_ptr<ToolLasMemory> ResVererTool::createMemory()
{
    return std::make_unique<ResVererMemory>(this);
}

} // namespace tool
