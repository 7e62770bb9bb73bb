#include "project/MwdRecord.h"

#include <cmath>

void MwdRecord::reset()
{
    id = -1;
    brId = -1;
    flags = 0;
    values.fill(MwdNullValue);
}

QDateTime MwdRecord::dateTime(Qt::TimeSpec spec) const
{
    return dateTimeOf(values[0], spec);
}

QDateTime dateTimeOf(double time, Qt::TimeSpec spec)
{
    // An absent time is none, not a moment of 1969. Imported rows may hold
    // anything; a time that no 64-bit count can hold has no date.
    if (time == MwdNullValue || !std::isfinite(time) || std::abs(time) >= 9.2e18)
        return {};
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(time), spec);
}

void MwdRecord::setDateTime(const QDateTime& time)
{
    values[0] = static_cast<double>(time.toSecsSinceEpoch());
}
