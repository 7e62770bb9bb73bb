#pragma once

#include "base/NullValue.h"
#include "wellpath/SurveyParam.h"

#include <span>

// The 31 values of one survey station, indexed by SurveyParam id, viewed in place.
using SurveyValues = std::span<double, SurveyParam::StationValueCount>;
using ConstSurveyValues = std::span<const double, SurveyParam::StationValueCount>;

// Absence is tested by exact comparison: an absent value is never the result of arithmetic.
inline bool isPresent(double value)
{
    return value != MwdNullValue;
}
