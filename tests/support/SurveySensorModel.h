#pragma once

#include "wellpath/SurveyFlag.h"
#include "wellpath/SurveyValues.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace testsupport {

// Readings of an ideal directional probe, for feeding the survey mathematics
// with stations of a known orientation.
struct ProbeOrientation {
    double inclination; // degrees
    double azimuth;     // degrees, magnetic
    double toolFace;    // degrees, gravity high side
};

struct EarthField {
    double total; // any unit
    double dip;   // degrees, positive downward
};

// Writes Gx, Gy, Gz (g) and Bx, By, Bz into values in the axis convention of sensorType.
inline void writeProbeReadings(SurveyValues values, ProbeOrientation o, EarthField field, std::uint32_t sensorType)
{
    constexpr double toRad = std::numbers::pi / 180.0;
    const double i = o.inclination * toRad, a = o.azimuth * toRad, t = o.toolFace * toRad;
    const double bh = field.total * std::cos(field.dip * toRad);
    const double bv = field.total * std::sin(field.dip * toRad);
    // Components along the high side of the hole, to its left, and along the tool axis.
    const double gHigh = -std::sin(i), gAxial = std::cos(i);
    const double bHigh = bh * std::cos(i) * std::cos(a) - bv * std::sin(i);
    const double bLeft = bh * std::sin(a);
    const double bAxial = bh * std::sin(i) * std::cos(a) + bv * std::cos(i);
    const double g1 = std::cos(t) * gHigh, g2 = -std::sin(t) * gHigh;
    const double b1 = std::cos(t) * bHigh - std::sin(t) * bLeft;
    const double b2 = -std::sin(t) * bHigh - std::cos(t) * bLeft;
    using namespace SurveyParam;
    // The maker's own sensor is turned by 90 degrees: Gx = g2, Gy = -g1, Bx = -b2, By = b1.
    const bool turned = sensorType != SurveyFlag::SensorYst48R;
    values[Gx] = turned ? g2 : g1;
    values[Gy] = turned ? -g1 : g2;
    values[Bx] = turned ? -b2 : b1;
    values[By] = turned ? b1 : b2;
    values[Gz] = gAxial;
    values[Bz] = bAxial;
}

} // namespace testsupport
