#pragma once

#include "wellpath/SurveyValues.h"

#include <cstdint>
#include <numbers>

// Survey mathematics of one station: directional values from the raw
// accelerometer and magnetometer readings, and the quality test against the
// well's expected magnetic field. Every function works in place on a station's
// values and flag word, so that the station record calls them without a copy:
//     computeStationFromSensors(station.values, station.flags, well.Be, well.dip)
// expectedTotalField is the well's Be, expectedDip its dip in degrees.

// An angle in degrees reduced to [0, 360).
double wrapDegrees(double degrees);

// radians in degrees, reduced to [0, 360).
double normalizedDegrees(double radians);

inline double toRadians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// Inclination, azimuths, tool faces, Gt, Bt and dip from the sensor values by
// the sensor type of flags, the short-collar azimuth when flags asks for it,
// then the quality test. Steps whose inputs are absent are skipped and leave
// their outputs as they were; values that are no finite number, read or
// computed, are made absent. Returns the resulting flags.
std::uint32_t computeStationFromSensors(SurveyValues values, std::uint32_t& flags,
                                        double expectedTotalField, double expectedDip);

// Sets the quality bits from Gt, Bt and Dip; returns the resulting flags.
std::uint32_t checkStationQuality(ConstSurveyValues values, std::uint32_t& flags,
                                  double expectedTotalField, double expectedDip);

// The per-station rule of a recomputation: a station from sensors is computed
// again from scratch (a tie-in keeps what it has); any other takes its raw
// azimuth as absolute azimuth and is tested again.
void recomputeStation(SurveyValues values, std::uint32_t& flags,
                      double expectedTotalField, double expectedDip);
