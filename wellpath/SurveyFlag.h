#pragma once

#include <cstdint>

// Bits of a survey station's flag word.
namespace SurveyFlag {

enum Bits : std::uint32_t {
    Valid = 0x1,
    FromSensors = 0x2,
    TieIn = 0x4,
    ShortCollar = 0x8,
    Interpolated = 0x10,
    Decoded = 0x20,
    SensorTypeMask = 0x300, // sensor type, one of the Sensor values below
    GtotalOutOfRange = 0x10000,
    BtotalOutOfRange = 0x20000,
    DipOutOfRange = 0x40000,
    ShortCollarNotConverged = 0x80000,
    QualityMask = 0xF0000,
    InTrajectory = 0x1000000,
    Modified = 0x2000000,
    Collecting = 0x4000000, // the decoded station still taking its words (memory only)
    StoredMask = 0x3FF, // the bits the project file keeps

    SensorUnknown = 0,
    SensorYst48R = 0x100,
    SensorUvk = 0x200, // the suite maker's own sensor
};

} // namespace SurveyFlag
