#include "base/UtcTimestamp.h"

#include <fmt/format.h>

#include <chrono>

namespace {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

} // namespace

std::string utcTimestamp(int64_t ticks100ns)
{
    using namespace std::chrono;
    // The fraction is written from the ticks by hand: {fmt}'s chrono output
    // gives as many decimals as the duration type has, not always seven.
    const Ticks ticks(ticks100ns);
    const auto secondsSinceEpoch = floor<seconds>(ticks);
    const sys_seconds time(secondsSinceEpoch);
    const sys_days day = floor<days>(time);
    const year_month_day date(day);
    const hh_mm_ss clock(time - day);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}Z", int(date.year()), unsigned(date.month()),
                       unsigned(date.day()), clock.hours().count(), clock.minutes().count(), clock.seconds().count(),
                       (ticks - secondsSinceEpoch).count());
}

int64_t utcTicksNow()
{
    return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
}
