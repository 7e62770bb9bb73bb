/*
 * Answers now() from the system's local clock through the CalendarClock interface.
 */
#include "base/CalendarClock.h"

namespace {

class SystemCalendarClock : public CalendarClock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace

std::shared_ptr<const CalendarClock> systemCalendarClock()
{
    // Built on the first call; every caller shares this one instance.
    static const auto clock = std::make_shared<const SystemCalendarClock>();
    return clock;
}
