/*
 * Gives the Centerfire resistivity tool its variables, its memory reader and a correction that
 * turns each raw channel into a resistivity through a clamped polynomial in log10.
 */
#include "downhole/ResCenterfireTool.h"

#include "base/NullValue.h"
#include "downhole/MemoryReaders.h"
#include "downhole/ResistivityTool.h"

#include <cmath>

namespace tool {

namespace {

// Input name, output name and the id that selects a row of kChannels in compute.
const std::vector<CorrectionPair> kPairs = {
    {"CCP1", "R19PL", 4, 0x011}, {"CCP2", "R19PH", 5, 0x010}, {"CCP3", "R41PL", 6, 0x001},
    {"CCP4", "R41PH", 7, 0x000}, {"CCA1", "R19AL", 0, 0x111}, {"CCA2", "R19AH", 1, 0x110},
    {"CCA3", "R41AL", 2, 0x101}, {"CCA4", "R41AH", 3, 0x100},
};

// Per id: offset added to the raw value, clamp limits, c0 to c7 of the
// polynomial in log10 whose negative power of ten is the resistivity.
struct Channel {
    double offset;
    double lower;
    double upper;
    double c[8];
};

constexpr Channel kChannels[8] = {
    {0.00074, 2.9309e-05, 13.30454418,
     {0.383572826, 1.113133176, 0.216450636, 0.058466255, 0.007579745, -0.000886431, -0.000257775, 0}},
    {0.0177, 0.000231206, 35.075187395,
     {-0.312825455, 1.103773152, 0.235290326, 0.051338024, -0.003777778, -0.01032621, -0.002258498, 0}},
    {0.00243, 0.000765597, 15.776112697,
     {0.121657544, 1.270245217, 0.279658274, 0.043126263, -0.028796052, -0.019470079, -0.003908493, 0}},
    {0.0311, 0.001840772, 39.627803426,
     {-0.578111667, 1.263794706, 0.282018885, 0.038005358, -0.013403443, -0.014916371, -0.004372005, 0}},
    {-0.0031, 0.001778279, 104.472021922,
     {-1.050280889, 1.109823342, 0.083321015, 0.041952279, 0.018298157, -0.000315011, -0.001578566, -0.000448542}},
    {-0.01, 0.023014418, 264.240875732,
     {-1.765761786, 1.120274191, 0.080290652, 0.039685548, 0.026915185, -0.002817055, -0.003334005, 0}},
    {-0.0031, 0.007998343, 119.124200803,
     {-1.323974918, 1.169481853, 0.132855912, 0.072117705, 0.020136029, -0.009028287, -0.003909331, -0.00020617}},
    {-0.0435, 0.029785164, 230.674718872,
     {-2.046364509, 1.176739404, 0.142897493, 0.051937885, 0.060683881, -0.027753719, -0.012783085, 0.005256347}},
};

} // namespace

std::vector<CorrectionPair> ResCenterfireTool::Calc::pairs() const
{
    return kPairs;
}

double ResCenterfireTool::Calc::compute(double value, int id) const
{
    // Ids outside 0 to 7 give the null value instead of reading past the table.
    if (id < 0 || id >= 8)
        return MwdNullValue;
    const Channel& channel = kChannels[id];
    double x = value + channel.offset;
    // Clamped to the channel's limits: id 0 with value -1 gives x = -0.99926, raised to
    // 2.9309e-05, so the logarithm stays finite.
    if (x > channel.upper)
        x = channel.upper;
    else if (x < channel.lower)
        x = channel.lower;
    // log10 of x, computed as log2(x) times log10(2).
    const double l = std::log2(x) * std::log10(2.0);
    // Horner's rule from c7 down gives c0 + c1·l + ... + c7·l^7; rows with c7 zero are of degree
    // six.
    double p = channel.c[7];
    for (int k = 6; k >= 0; --k)
        p = p * l + channel.c[k];
    return usableResistivity(std::pow(10.0, -p)); // NaN passes the clamp
}

ResCenterfireTool::ResCenterfireTool()
{
    // correctionVariables and requiredColumns read the tool's correction, so it is set here before
    // either can run.
    correction = std::make_unique<Calc>();
}

std::vector<VarDesc> ResCenterfireTool::variables() const
{
    return resistivityVariables(kPairs, nullptr);
}

std::unique_ptr<ToolLasMemory> ResCenterfireTool::createMemory()
{
    // The reader keeps this tool to reach its correction pairs.
    return std::make_unique<ResCenterfireMemory>(this);
}

} // namespace tool
