#pragma once

#include "project/MwdNullValue.h"
#include "project/SurveyParam.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>

// Bits of SurveyStation::flags.
namespace SurveyFlag {
enum : uint32_t {
    Valid = 0x1,
    FromSensors = 0x2,
    TieIn = 0x4,
    ShortCollar = 0x8,
    Interpolated = 0x10,
    Decoded = 0x20,
    SensorTypeMask = 0x300,
    GtotalOutOfRange = 0x10000,
    BtotalOutOfRange = 0x20000,
    DipOutOfRange = 0x40000,
    ShortCollarNotConverged = 0x80000,
    QualityMask = 0xF0000,
    InTrajectory = 0x1000000,
    Modified = 0x2000000,
    StoredMask = 0x3FF, // the bits kept in mwd.mwdFlags
};
}

// One survey station: a directional measurement at one measured depth.
struct SurveyStation {
    static constexpr int ValueCount = SurveyParam::StationValueCount;

    uint32_t flags = 0;
    QDateTime time;
    QString comment;
    int32_t id = -1; // mwd.mwdId; -1 until stored
    int32_t brId = -1;
    std::array<double, ValueCount> values;

    SurveyStation() { clearValues(); }

    void clearValues() { values.fill(MwdNullValue); }
    double value(int id) const { return values[size_t(id)]; }
    bool has(int id) const { return values[size_t(id)] != MwdNullValue; }

    // Valid and with MD, AZwrk and Inc present.
    bool isValid() const;
    uint32_t sensorType() const { return flags & SurveyFlag::SensorTypeMask; }
    void setSensorType(uint32_t type);
    // new = (old | set) & ~clear; a change also marks the station Modified.
    uint32_t setFlags(uint32_t set, uint32_t clear);
};
