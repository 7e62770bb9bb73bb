/*
 * Inverts Korvet two-receiver measurements into conductivity by Newton's method on a scaled
 * wavenumber s. Each returns 0 for a zero input, carries the input's sign into the result, and
 * ends after at most MaxSteps steps. The result is s² divided by omega times 2π·1e-7.
 */
#include "downhole/KorvetInversion.h"

#include <cmath>
#include <cstdint>

namespace tool {

namespace {

constexpr int MaxSteps = 20;
constexpr double Tolerance = 1e-10;
constexpr double MagneticConstant2Pi = 6.283185307179586e-7; // 2π · 1e-7

double signOf(double value)
{
    return value < 0 ? -1.0 : 1.0;
}

} // namespace

double korvetPhaseConductivity(double phi, double r1, double r2, double omega)
{
    // Also keeps s from being 0, which the relative step test divides by.
    if (phi == 0)
        return 0;
    const double x = std::fabs(phi);
    // The square root of |phi| is the starting estimate.
    double s = std::sqrt(x);
    double next = s;
    for (int step = 0; step < MaxSteps; ++step) {
        const double p1 = s * r1;
        const double p2 = s * r2;
        const double f = (r2 - r1) * s - x - (std::atan(p2 / (p2 + 1)) - std::atan(p1 / (p1 + 1)));
        const double df = (r2 - r1)
            - (r2 / (2 * s * s * r2 * r2 + 2 * s * r2 + 1) - r1 / (2 * s * s * r1 * r1 + 2 * s * r1 + 1));
        next = s - f / df;
        if (std::fabs((next - s) / s) < Tolerance)
            break;
        s = next;
    }
    // next is the last Newton step, whether the loop converged or ran out of steps.
    return signOf(phi) * next * next / (omega * MagneticConstant2Pi);
}

double korvetAttenuationConductivity(double y, double r1, double r2, double omega)
{
    if (y == 0)
        return 0;
    // Decibels of amplitude into nepers: 20 dB is ln 10, about 2.303.
    const double a = std::fabs(y) / 20 * std::log(10.0); // nepers
    const double cube1 = r1 * r1 * r1;
    const double cube2 = r2 * r2 * r2;
    // The starting q is 1.5·a over r2³ − r1³; s is its cube root.
    double q = 1.5 * a / (cube2 - cube1);
    double f = 0;
    double g = 0;
    const auto evaluate = [&] {
        const double s = std::pow(q, 0.3333333333333333);
        const double p1 = s * r1;
        const double p2 = s * r2;
        const double d1 = 2 * p1 * (p1 + 1) + 1;
        const double d2 = 2 * p2 * (p2 + 1) + 1;
        f = 0.5 * std::log(d2 / d1) + (a - (p2 - p1));
        g = (cube2 / d2 - cube1 / d1) * 0.6666666666666666;
        return !std::isnan(f);
    };
    if (!evaluate())
        return 0;
    // Bounded like the phase inversion; the last estimate stands.
    for (int step = 0; step < MaxSteps; ++step) {
        q += f / g;
        // The relative size of the step just taken; the new q is evaluated only when the loop goes
        // on.
        if (std::fabs(f / (g * q)) < Tolerance)
            break;
        if (!evaluate())
            return 0;
    }
    return signOf(y) * std::pow(q, 0.6666666666666666) / (omega * MagneticConstant2Pi);
}

double korvetPhaseOfCode(int64_t code, bool lowFrequency)
{
    const double divisor = lowFrequency ? 670.0 : 494.0;
    const double factor = lowFrequency ? 2.6171875 : 1.9296875;
    const double c = double(code);
    // The code 2048 is phase 0; at high frequency, 2548 gives 1.9296875·expm1(500/494), about
    // 3.38, and 1548 gives about −3.38.
    return c >= 2048 ? factor * std::expm1((c - 2048) / divisor) : -factor * std::expm1((2048 - c) / divisor);
}

} // namespace tool
