#pragma once

#include <QString>

// Fixed notation with that many decimals; empty for the absent value.
QString valueToText(double value, int decimals);

// Two decimals and a degree sign; empty for the absent value.
QString angleToText(double value);

// Typed text as a number: the system's decimal point or '.'; the absent value for
// anything else, "nan" and "inf" included.
double typedValue(QString text);

// Degrees folded into [0, 360).
double normalizeAngle(double degrees);

// "a b-c" of the trimmed parts, as in a field, pad and well name.
QString joinTrimmed(const QString& a, const QString& b, const QString& c);
