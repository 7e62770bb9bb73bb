#include "wellpath/SurveyStation.h"

bool SurveyStation::isValid() const
{
    return (flags & SurveyFlag::Valid) && has(SurveyParam::MD) && has(SurveyParam::AZwrk) && has(SurveyParam::Inc);
}

void SurveyStation::setSensorType(uint32_t type)
{
    flags = (flags & ~uint32_t(SurveyFlag::SensorTypeMask)) | (type & SurveyFlag::SensorTypeMask);
}

uint32_t SurveyStation::setFlags(uint32_t set, uint32_t clear)
{
    const uint32_t updated = (flags | set) & ~clear;
    if (updated != flags)
        flags = updated | SurveyFlag::Modified;
    return flags;
}
