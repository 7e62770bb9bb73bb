#pragma once

#include <cmath>

// The absent value of every data row, survey station and decoded value;
// shown as an empty cell.
inline constexpr double MwdNullValue = -999.25;

// A value that is no finite number stands for no value: what a file keeps
// (SQLite stores NaN as NULL) and what is written, drawn or exported.
inline double finiteOrAbsent(double value)
{
    return std::isfinite(value) ? value : MwdNullValue;
}
