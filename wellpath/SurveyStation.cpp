/*
 * Operations on one station record: its validity test, sensor-type and flag updates, overloads
 * that run the survey math on the station's own values and flag word, the sensor type names, and
 * its binary stream form.
 */
#include "wellpath/SurveyStation.h"

#include "wellpath/SurveyMath.h"

#include <QCoreApplication>
#include <QDataStream>

bool SurveyStation::isValid() const
{
    // Usable only when flagged Valid and holding MD, AZwrk and Inc.
    return (flags & SurveyFlag::Valid) && has(SurveyParam::MD) && has(SurveyParam::AZwrk) && has(SurveyParam::Inc);
}

void SurveyStation::setSensorType(uint32_t type)
{
    // Only the sensor-type bits change; bits of type outside the mask are dropped, and Modified is
    // not set.
    flags = (flags & ~uint32_t(SurveyFlag::SensorTypeMask)) | (type & SurveyFlag::SensorTypeMask);
}

uint32_t SurveyStation::setFlags(uint32_t set, uint32_t clear)
{
    // clear is applied after set, so a bit named in both ends cleared; Modified is added only when
    // the word actually changes.
    const uint32_t updated = (flags | set) & ~clear;
    if (updated != flags)
        flags = updated | SurveyFlag::Modified;
    return flags;
}

uint32_t computeStationFromSensors(SurveyStation& station, double expectedTotalField, double expectedDip)
{
    return computeStationFromSensors(station.values, station.flags, expectedTotalField, expectedDip);
}

uint32_t checkStationQuality(SurveyStation& station, double expectedTotalField, double expectedDip)
{
    return checkStationQuality(station.values, station.flags, expectedTotalField, expectedDip);
}

void recomputeStation(SurveyStation& station, double expectedTotalField, double expectedDip)
{
    recomputeStation(station.values, station.flags, expectedTotalField, expectedDip);
}

QList<QPair<uint32_t, QString>> surveySensorTypes()
{
    return {
        {SurveyFlag::SensorUnknown, QCoreApplication::translate("SurveyStation", "Unknown")},
        {SurveyFlag::SensorYst48R, QStringLiteral("YST-48R")},
        {SurveyFlag::SensorUvk, QStringLiteral("UVK")},
    };
}

QString sensorTypeName(uint32_t flags)
{
    const QList<QPair<uint32_t, QString>> types = surveySensorTypes();
    const uint32_t type = flags & SurveyFlag::SensorTypeMask;
    for (const auto& [known, name] : types) {
        if (known == type)
            return name;
    }
    // A type bit pattern with no entry falls back to the first entry, "Unknown".
    return types.first().second;
}

QDataStream& operator<<(QDataStream& stream, const SurveyStation& station)
{
    // Written as brId, time, flags, comment, then every value, the order operator>> reads back; id
    // is not written.
    stream << qint32(station.brId) << station.time << qint32(station.flags) << station.comment;
    for (double value : station.values)
        stream << value;
    return stream;
}

QDataStream& operator>>(QDataStream& stream, SurveyStation& station)
{
    qint32 brId = -1;
    qint32 flags = 0;
    stream >> brId >> station.time >> flags >> station.comment;
    for (double& value : station.values)
        stream >> value;
    station.brId = brId;
    station.flags = uint32_t(flags);
    // id is not part of the stream and is reset to -1 on every read.
    station.id = -1;
    return stream;
}
