#pragma once

#include <QString>

// Fixed notation with that many decimals; empty for the absent value and for
// one that is no finite number. From 1e15 on, where a double holds no fraction,
// the shortest text that reads back as the value ("1.7e+308").
QString valueToText(double value, int decimals);

// Two decimals and a degree sign; empty for the absent value and one that is no finite number.
QString angleToText(double value);

// A count as the operator reads it: whole below 10^15, beyond in powers of ten
// ("1.23e+20"), counts past the largest double included.
QString countText(long double count);

// Typed text as a number: the system's decimal point or '.'; the absent value for
// anything else, "nan" and "inf" included.
double typedValue(QString text);

// Degrees folded into [0, 360).
double normalizeAngle(double degrees);

// "a b-c" of the trimmed parts, as in a field, pad and well name.
QString joinTrimmed(const QString& a, const QString& b, const QString& c);
