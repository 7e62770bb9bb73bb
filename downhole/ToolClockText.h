#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

class CalendarClock;

// The clocks of the resistivity tools and adapters as they read and set them.

// A tool's "yymmddhhmmss" (local time); invalid when shorter than 12
// characters or not such a date.
QDateTime toolTimeToDateTime(std::string_view value);

// "dd.MM.yyyy hh:mm:ss"; empty for an invalid date-time.
QString toolDateTimeText(const QDateTime& time);

// Now on the local wall clock in whole seconds as "yymmddhhmmss", as a tool's
// clock is set.
std::string currentLocalTimeStamp(const CalendarClock& clock);

// The WPR tool clock: seconds and milliseconds since 2000-01-01 00:00:00 UTC,
// the seconds since 1970 held as an unsigned 32-bit count as the tool does.
QDateTime wprToolClock(int seconds, int64_t milliseconds);

// The milliseconds of a wprTimU count of 1/64 seconds.
int64_t wprTimUMilliseconds(int sixtyFourths);

// A wprTIMX value: its leading digits (hexadecimal when hex) as seconds since
// 2000-01-01 00:00:00 UTC; no digit, or more than 32 bits, gives that origin.
QDateTime wprTimxDateTime(std::string_view value, bool hex);
