#include "wellpath/SurveyMath.h"

#include "wellpath/SurveyFlag.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

using namespace SurveyParam;

namespace {

constexpr double DegreesPerRadian = 57.29577951308232;
constexpr double GravityLimit = 0.004;          // g
constexpr double TotalFieldTolerance = 0.03;    // of the expected total field
constexpr double DipTolerance = 0.05;           // of the expected dip's magnitude
constexpr double ZeroCrossAxialGravity = 1e-12; // below this on both axes the tool face is undefined
constexpr double SubstituteGravity = 1e-5;
constexpr int ShortCollarMaxSteps = 1000;
constexpr double ShortCollarTolerance = 1e-5;   // radians

// The values that the sensor computation owns; cleared before a fresh computation.
constexpr std::array ComputedIds {Inc, AZwrk, AZabs, AZraw, Gt, Bt, Dip, GHS, MHS,
                                  IncZ, IncXY, Goxy, Boxy, Bv, Bh};

double negatedIfPresent(double value)
{
    return isPresent(value) ? -value : value;
}

bool allPresent(std::initializer_list<double> values)
{
    for (double v : values) {
        if (!isPresent(v))
            return false;
    }
    return true;
}

// Cross-axial components in the computation's own convention. The maker's own
// sensor is mounted with its axes turned by 90 degrees against the YST-48R.
struct CrossAxial {
    double g1, g2, b1, b2;
};

CrossAxial crossAxialComponents(ConstSurveyValues v, std::uint32_t flags)
{
    if ((flags & SurveyFlag::SensorTypeMask) == SurveyFlag::SensorYst48R)
        return {v[Gx], v[Gy], v[Bx], v[By]};
    return {negatedIfPresent(v[Gy]), v[Gx], v[By], negatedIfPresent(v[Bx])};
}

void computeGravity(SurveyValues v, double g1, double g2)
{
    const double gz = v[Gz];
    if (allPresent({g1, g2})) {
        if (std::fabs(g1) <= ZeroCrossAxialGravity && std::fabs(g2) <= ZeroCrossAxialGravity)
            g1 = SubstituteGravity; // keeps the high side and the inclination defined when vertical
        const double goxy = std::sqrt(g1 * g1 + g2 * g2);
        v[Goxy] = goxy;
        v[GHS] = normalizedDegrees(std::atan2(g2 / goxy, -g1 / goxy));
        if (isPresent(gz)) {
            v[Gt] = std::sqrt(g1 * g1 + g2 * g2 + gz * gz);
            v[Inc] = normalizedDegrees(std::atan2(goxy, gz));
        }
    }
    if (isPresent(gz)) {
        if (gz >= 1.0)
            v[IncZ] = 0.0;
        else if (gz <= -1.0)
            v[IncZ] = 180.0;
        else
            v[IncZ] = normalizedDegrees(std::acos(gz));
    }
    if (isPresent(v[Goxy]) && v[Goxy] <= 1.0) {
        v[IncXY] = normalizedDegrees(std::asin(v[Goxy]));
        if (isPresent(gz) && gz < 0.0)
            v[IncXY] = 180.0 - v[IncXY];
    }
    if (!isPresent(v[Inc]))
        v[Inc] = isPresent(v[IncXY]) ? v[IncXY] : v[IncZ];
}

// The cross-axial magnetic field turned to the high side of the hole.
struct HighSideField {
    double bx, by;
};

std::optional<HighSideField> computeMagnetics(SurveyValues v, double b1, double b2)
{
    if (!allPresent({b1, b2}))
        return std::nullopt;
    const double bz = v[Bz];
    if (isPresent(bz))
        v[Bt] = std::sqrt(b1 * b1 + b2 * b2 + bz * bz);
    v[Boxy] = std::sqrt(b1 * b1 + b2 * b2);
    if (!isPresent(v[GHS]))
        return std::nullopt;
    const double ghs = toRadians(v[GHS]);
    const HighSideField field {std::cos(ghs) * b1 - std::sin(ghs) * b2,
                               -std::sin(ghs) * b1 - std::cos(ghs) * b2};
    if (allPresent({v[Inc], bz})) {
        const double inc = toRadians(v[Inc]);
        const double bv = bz * std::cos(inc) - field.bx * std::sin(inc);
        v[Bv] = bv;
        // Rounding can put Bv a hair above Bt when the field lies along the vertical.
        v[Bh] = std::sqrt(std::max(0.0, v[Bt] * v[Bt] - bv * bv));
        v[Dip] = normalizedDegrees(std::atan2(bv, v[Bh]));
        v[AZraw] = normalizedDegrees(std::atan2(field.by, bz * std::sin(inc) + field.bx * std::cos(inc)));
        // Not reduced again: the magnetic tool face runs up to 720.
        v[MHS] = normalizedDegrees(std::atan2(std::sin(ghs), std::cos(ghs) * std::cos(inc))) + v[AZraw];
    }
    return field;
}

struct ShortCollarResult {
    double azimuth; // radians
    bool converged;
};

// Azimuth with the axial field replaced by the one the expected field implies,
// which removes the drill string's axial magnetisation.
ShortCollarResult shortCollarAzimuth(ConstSurveyValues v, HighSideField field,
                                     double expectedTotalField, double expectedDip)
{
    const double inc = toRadians(v[Inc]);
    const double dip = toRadians(expectedDip);
    const double horizontal = std::cos(dip) * expectedTotalField;
    const double vertical = std::sin(dip) * expectedTotalField;
    double a = toRadians(v[AZraw]);
    double next = a;
    for (int step = 0; step < ShortCollarMaxSteps; ++step) {
        const double axial = std::cos(a) * horizontal * std::sin(inc) + vertical * std::cos(inc);
        next = std::atan2(field.by, axial * std::sin(inc) + field.bx * std::cos(inc));
        if (std::fabs(next - a) <= ShortCollarTolerance)
            return {next, true};
        a = next;
    }
    return {next, false};
}

// Dips are stored in [0, 360); the tests compare them as signed angles.
double signedDip(double dip)
{
    return dip > 180.0 ? dip - 360.0 : dip;
}

} // namespace

double wrapDegrees(double degrees)
{
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0)
        wrapped += 360.0;
    // A remainder of -1e-20 would round up to 360 itself, and -0 (the azimuth
    // of a vertical stretch) would print as "-0.00".
    return wrapped >= 360.0 || wrapped == 0.0 ? 0.0 : wrapped;
}

double normalizedDegrees(double radians)
{
    return wrapDegrees(radians * DegreesPerRadian);
}

std::uint32_t computeStationFromSensors(SurveyValues v, std::uint32_t& flags,
                                        double expectedTotalField, double expectedDip)
{
    // Readings that are no number are none; values that overflow are computed as none.
    keepFiniteValues(v);
    const CrossAxial axes = crossAxialComponents(v, flags);
    computeGravity(v, axes.g1, axes.g2);
    const std::optional<HighSideField> field = computeMagnetics(v, axes.b1, axes.b2);
    v[AZabs] = v[AZraw];

    bool converged = true;
    if ((flags & SurveyFlag::ShortCollar) && field
        && allPresent({expectedDip, expectedTotalField, v[AZraw], v[Inc]})) {
        const ShortCollarResult result = shortCollarAzimuth(v, *field, expectedTotalField, expectedDip);
        v[AZabs] = normalizedDegrees(result.azimuth);
        converged = result.converged;
    }
    keepFiniteValues(v);

    checkStationQuality(v, flags, expectedTotalField, expectedDip);
    if (!converged)
        flags |= SurveyFlag::ShortCollarNotConverged;
    return flags;
}

std::uint32_t checkStationQuality(ConstSurveyValues v, std::uint32_t& flags,
                                  double expectedTotalField, double expectedDip)
{
    flags &= ~std::uint32_t(SurveyFlag::QualityMask);
    if (isPresent(v[Gt]) && std::fabs(v[Gt] - 1.0) > GravityLimit)
        flags |= SurveyFlag::GtotalOutOfRange;
    // An expected value of exactly 0 is a well whose field was never entered: nothing to test against.
    if (allPresent({v[Bt], expectedTotalField}) && expectedTotalField != 0.0
        && std::fabs(v[Bt] - expectedTotalField) > expectedTotalField * TotalFieldTolerance)
        flags |= SurveyFlag::BtotalOutOfRange;
    if (allPresent({v[Dip], expectedDip}) && expectedDip != 0.0) {
        const double expected = signedDip(expectedDip);
        if (std::fabs(signedDip(v[Dip]) - expected) > std::fabs(expected) * DipTolerance)
            flags |= SurveyFlag::DipOutOfRange;
    }
    return flags;
}

void recomputeStation(SurveyValues v, std::uint32_t& flags,
                      double expectedTotalField, double expectedDip)
{
    if (!(flags & SurveyFlag::FromSensors)) {
        if (!qFuzzyCompare(v[AZabs], v[AZraw]))
            flags |= SurveyFlag::Modified;
        v[AZabs] = v[AZraw];
        checkStationQuality(v, flags, expectedTotalField, expectedDip);
        return;
    }
    if (flags & SurveyFlag::TieIn)
        return;
    for (int id : ComputedIds)
        v[id] = MwdNullValue;
    computeStationFromSensors(v, flags, expectedTotalField, expectedDip);
}
