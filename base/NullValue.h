#pragma once

// The absent value of every data row, survey station and decoded value;
// shown as an empty cell.
inline constexpr double MwdNullValue = -999.25;
