#pragma once

#include <cstdint>

// The Korvet tool's two-receiver inversions: a phase difference or an
// attenuation between receivers at r1 and r2 metres, at the angular frequency
// omega, into the formation's conductivity (S/m). Newton's method, at most 20
// steps each, so that they end for any input.
namespace tool {

double korvetPhaseConductivity(double phaseRadians, double r1, double r2, double omega);
double korvetAttenuationConductivity(double decibels, double r1, double r2, double omega);

// The phase in degrees of a 12-bit telemetry code of the high or the low frequency.
double korvetPhaseOfCode(int64_t code, bool lowFrequency);

} // namespace tool
