#pragma once

#include "base/CalendarClock.h"

#include <memory>

namespace testsupport {

// A calendar that stands still at the given local time.
class FixedCalendarClock : public CalendarClock {
public:
    explicit FixedCalendarClock(QDateTime time) : m_time(std::move(time)) {}
    QDateTime now() const override { return m_time; }

private:
    QDateTime m_time;
};

inline std::shared_ptr<const CalendarClock> fixedCalendar(const QDateTime& time)
{
    return std::make_shared<const FixedCalendarClock>(time);
}

} // namespace testsupport
