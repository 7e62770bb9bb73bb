/*
 * Decodes the RSS 120's generic variables into named channels. GVA, GVB and GV6 are plain scaled
 * numbers; the others are truncated to an integer and cut into bit fields. GV6 also stores its
 * tool face in m_toolFace. GVD adds that stored value to the bit-force direction it computes from
 * its three blade pressures, so a GVD that arrives before any GV6 is turned by 0.
 */
#include "downhole/RssUvk120v1Tool.h"

#include "downhole/GenericVarValues.h"
#include "base/ValueText.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tool {

namespace {

constexpr VarDescRow kVariables[] = {
    {"rss_State", "", "DEG", 0, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "RSS Toolface Target")},
    {"rss_SF", "", "RAT", 0, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "RSS Intensivity")},
    {"rss_Inc", "", "DEG", 2, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "RSS Inclination")},
    {"rss_TF", "", "DEG", 1, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "RSS Actual Toolface")},
    {"rss_dTF", "", "RPM", 3, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "RSS Rotation Speed")},
    {"rss_altRPM", "", "RPM", 0, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "RSS Turbine Alternator")},
    {"rss_Pcomp", "", "BAR", 0, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "RSS Compensator Pressure")},
    {"rss_dPz", "", "BAR", 1, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "RSS Diff Pressure")},
    {"rss_dP1", "", "BAR", 0, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "RSS Blade Pressure #1")},
    {"rss_dP2", "", "BAR", 0, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "RSS Blade Pressure #2")},
    {"rss_dP3", "", "BAR", 0, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "RSS Blade Pressure #3")},
    {"rss_Rbt", "", "MIN", 0, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "RSS Power Up time")},
    {"rss_DLT", "", "MIN", 0, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "RSS Downlink Time")},
    {"rss_BF", "", "DEG", 0, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "RSS Actual Bit-Force Direction")},
    {"rss_EC", "", "BIN", 0, 0, 0, QT_TRANSLATE_NOOP("VarCatalog", "RSS Error Code")},
};

constexpr double kDegreesPerRadian = 57.29577951308232;

void appendState(std::vector<VarValue>& values, int64_t raw)
{
    // States 0, 1, 14 and 15 become words with negative values. States 2 to 13 become target tool
    // faces (state-2)*30, so 2 gives 0 and 13 gives 330.
    const auto state = int(bitField(raw, 0, 4));
    switch (state) {
    case 0: appendWord(values, "rss_State", -1, "<trip>"); break;
    case 1: appendWord(values, "rss_State", -2, "<stab>"); break;
    case 14: appendWord(values, "rss_State", -3, "<test>"); break;
    case 15: appendWord(values, "rss_State", -15, "<unk>"); break;
    default: appendNumber(values, "rss_State", (state - 2) * 30, 0); // target tool face
    }
    const auto force = int(bitField(raw, 4, 3));
    // Force 0 to 3 gives 25 to 100 percent (2 gives 75%). Force 4 is "<reg>", and 5 to 7 are
    // unknown.
    if (force <= 3) {
        const int percent = (force + 1) * 25;
        appendWord(values, "rss_SF", percent, fmt::format("{}%", percent));
    } else if (force == 4) {
        appendWord(values, "rss_SF", 4, "<reg>");
    } else {
        appendWord(values, "rss_SF", -15, "<unk>");
    }
}

// A 3-bit mantissa in eighths with a 3-bit exponent; a non-zero exponent carries a hidden 1.
double rotationSpeed(int64_t raw)
{
    // A zero low 32 bits gives 0 outright.
    if (bitField(raw, 0, 32) == 0)
        return 0;
    double mantissa = bitValue(raw, 0, 3) * 0.125;
    auto exponent = int(bitField(raw, 3, 3));
    // For example, mantissa bits 4 and exponent bits 3 give 0.5+1 = 1.5, times 2^2, which is 6.
    // With exponent bits 0, the value is just the mantissa, 0.5.
    if (exponent != 0) {
        exponent -= 1;
        mantissa += 1;
    }
    return std::ldexp(mantissa, exponent);
}

} // namespace

std::vector<VarDesc> RssUvk120v1Tool::variables() const
{
    return varDescsFromRows(kVariables);
}

void RssUvk120v1Tool::decode(std::vector<VarValue>& values)
{
    if (values.empty())
        return;
    const char id = genericVarId(values.front().name);
    const double v = values.front().value; // appending below moves the list
    switch (id) {
    // GVA, GVB and GV6 are scaled from the value as it is, with no integer truncation.
    case 'A': appendNumber(values, "rss_altRPM", v * 50 + 1750, 0); return;
    case 'B': appendNumber(values, "rss_Inc", v * 0.1, 1); return;
    case '6':
        // Kept for the next GVD. For example, v = 16 gives 90 degrees.
        m_toolFace = v * 5.625;
        appendNumber(values, "rss_TF", m_toolFace, 1);
        return;
    default: break;
    }
    const std::optional<int64_t> raw = truncateToInt64(v);
    // The remaining ids need an integer; nothing is appended when one cannot be formed.
    if (!raw)
        return;
    switch (id) {
    case '4': appendState(values, *raw); break;
    case '5': appendNumber(values, "rss_dTF", rotationSpeed(*raw), 3); break;
    case 'C':
        // The compensator pressure covers 0 to 510 from 8 bits. The 6-bit differential runs from
        // -22 to 22.1.
        appendNumber(values, "rss_Pcomp", bitValue(*raw, 0, 8) * 2, 0);
        appendNumber(values, "rss_dPz", bitValue(*raw, 8, 6) * 0.7 - 22, 1);
        break;
    case 'D': {
        const double dP1 = bitValue(*raw, 0, 6) * 3;
        const double dP2 = bitValue(*raw, 6, 6) * 3;
        const double dP3 = bitValue(*raw, 12, 6) * 3;
        appendNumber(values, "rss_dP1", dP1, 0);
        appendNumber(values, "rss_dP2", dP2, 0);
        appendNumber(values, "rss_dP3", dP3, 0);
        // The y term is √3/2·(dP2−dP3) and the x term is (dP2+dP3)/2 − dP1. With dP1 = 30 and dP2
        // = dP3 = 0 the angle is 180°; with dP1 = 0 and dP2 = dP3 = 30 it is 0°. The tool face is
        // added after this.
        const double force = std::atan2(std::numbers::sqrt3 * (dP2 - dP3) * 0.5, (dP3 + dP2) * 0.5 - dP1);
        appendNumber(values, "rss_BF_calc", normalizeAngle(normalizeAngle(force * kDegreesPerRadian) + m_toolFace), 1);
        break;
    }
    // Fields 12 to 15 are capped at 11, so the direction never exceeds 330.
    case '7': appendNumber(values, "rss_BF", double(std::min<uint64_t>(bitField(*raw, 0, 4), 11)) * 30, 0); break;
    case '8': appendNumber(values, "rss_EC", bitValue(*raw, 0, 32), 0); break;
    case '9':
        // Bit 0 chooses the power-up text and bit 1 the downlink time. Each word's value is the
        // bit itself.
        appendWord(values, "rss_Rbt", bitSet(*raw, 0) ? 1 : 0, bitSet(*raw, 0) ? "<2m" : ">2m");
        appendWord(values, "rss_DLT", bitSet(*raw, 1) ? 1 : 0, bitSet(*raw, 1) ? "10m" : "5m");
        break;
    default: break;
    }
}

} // namespace tool
