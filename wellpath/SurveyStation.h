#pragma once

#include "app/shared/NullValue.h"
#include "wellpath/SurveyFlag.h"
#include "wellpath/SurveyParam.h"
#include "wellpath/SurveyValues.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>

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
