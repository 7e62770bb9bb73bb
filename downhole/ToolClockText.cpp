/*
 * Converts tool clock formats to and from QDateTime: the resistivity tools' yymmddhhmmss text, and
 * the WPR counts of seconds from the 2000 origin.
 */
#include "downhole/ToolClockText.h"

#include "base/AsciiText.h"
#include "base/CalendarClock.h"

namespace {

constexpr qint64 kSeconds1970To2000 = 946684800;

QDateTime toolEpoch()
{
    return QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
}

} // namespace

QDateTime toolTimeToDateTime(std::string_view value)
{
    if (value.size() < 12)
        return {};
    // The two-digit year gets "20" put in front of it, so the format can read a four-digit year.
    const QString text = QLatin1String("20") + QLatin1String(value.data(), qsizetype(value.size()));
    return QDateTime::fromString(text, QStringLiteral("yyyyMMddhhmmss"));
}

QString toolDateTimeText(const QDateTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) : QString();
}

std::string currentLocalTimeStamp(const CalendarClock& clock)
{
    // The format drops milliseconds, which leaves whole seconds.
    return clock.now().toLocalTime().toString(QStringLiteral("yyMMddhhmmss")).toStdString();
}

QDateTime wprToolClock(int seconds, int64_t milliseconds)
{
    // Added in 32 bits, so the sum wraps modulo 2^32 the way the tool's counter does.
    const uint32_t since1970 = uint32_t(seconds) + uint32_t(kSeconds1970To2000);
    return QDateTime::fromSecsSinceEpoch(since1970, Qt::UTC).addMSecs(milliseconds);
}

// For example, 96 gives 1500, and 1 gives 15 with the fraction truncated.
int64_t wprTimUMilliseconds(int sixtyFourths)
{
    // In 64 bits: a count beyond about 2.1 million would overflow an int.
    return int64_t(sixtyFourths) * 1000 / 64;
}

QDateTime wprTimxDateTime(std::string_view value, bool hex)
{
    const uint32_t seconds = integerPrefix<uint32_t>(value, hex ? 16 : 10).value_or(0);
    return toolEpoch().addSecs(seconds);
}
