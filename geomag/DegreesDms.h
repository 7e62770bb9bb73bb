#pragma once

#include <QString>

inline constexpr QChar kDegreeSign(0x00B0);

// "  55° 45' 06''": degrees, minutes and whole seconds (truncated, at most 59),
// the sign on the first part that is not zero.
QString degreesToDms(double degrees);

// Decimal degrees of a degrees-minutes-seconds text of three whole numbers
// (degree signs and apostrophes count as blanks); kDmsUnreadable otherwise.
inline constexpr double kDmsUnreadable = -1000.0;
double dmsToDegrees(const QString& text);
