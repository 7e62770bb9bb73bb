#pragma once

#include <QDate>
#include <QDateTime>

#include <memory>

// The local date and time for rules that take "today" or "now" (the date of a
// field computation, the dates of a new bit run); tests drive it through this seam.
class CalendarClock {
public:
    virtual ~CalendarClock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

// The system's local clock, shared by every window that is given no clock.
std::shared_ptr<const CalendarClock> systemCalendarClock();
