#pragma once

#include "base/NullValue.h"
#include "wellpath/SurveyFlag.h"
#include "wellpath/SurveyParam.h"
#include "wellpath/SurveyValues.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <array>
#include <cstdint>

class QDataStream;

// One survey station: a directional measurement at one measured depth.
struct SurveyStation {
    static constexpr int ValueCount = SurveyParam::StationValueCount;

    uint32_t flags = 0;
    QDateTime time;
    QString comment;
    int32_t id = -1; // mwd.mwdId; -1 until stored
    // Names the station in its track's memory, stored or not, across a wait (a
    // dialog, a question); never stored, 0 for a station of no track.
    uint64_t key = 0;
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

// The survey mathematics (SurveyMath.h) applied to a whole station; expectedTotalField
// and expectedDip are the well's Be and dip. Each returns the resulting flags.
uint32_t computeStationFromSensors(SurveyStation& station, double expectedTotalField, double expectedDip);
uint32_t checkStationQuality(SurveyStation& station, double expectedTotalField, double expectedDip);
void recomputeStation(SurveyStation& station, double expectedTotalField, double expectedDip);

// The sensor types a station can name, as (type, display name).
QList<QPair<uint32_t, QString>> surveySensorTypes();
// The name of the sensor type in flags; "Unknown" for a type without a name.
QString sensorTypeName(uint32_t flags);

// Stream form used by the clipboard: brId, time, flags, comment and the 31 values;
// no id, so a station read back is a new one (id -1).
QDataStream& operator<<(QDataStream& stream, const SurveyStation& station);
QDataStream& operator>>(QDataStream& stream, SurveyStation& station);
