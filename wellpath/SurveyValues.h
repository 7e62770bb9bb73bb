#pragma once

#include "base/NullValue.h"
#include "wellpath/SurveyParam.h"

#include <cmath>
#include <span>

// The 31 values of one survey station, indexed by SurveyParam id, viewed in place.
using SurveyValues = std::span<double, SurveyParam::StationValueCount>;
using ConstSurveyValues = std::span<const double, SurveyParam::StationValueCount>;

// Absence is tested by exact comparison: an absent value is never the result of arithmetic.
inline bool isPresent(double value)
{
    return value != MwdNullValue;
}

// Every value that is no finite number made absent, as the project file reads it
// back; true when one was.
inline bool keepFiniteValues(SurveyValues values)
{
    bool changed = false;
    for (double& value : values) {
        if (!std::isfinite(value)) {
            value = MwdNullValue;
            changed = true;
        }
    }
    return changed;
}
