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
    // Imported rows may hold anything; a time that no 64-bit count can hold has no date.
    if (!std::isfinite(values[0]) || std::abs(values[0]) >= 9.2e18)
        return {};
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(values[0]), spec);
}

void MwdRecord::setDateTime(const QDateTime& time)
{
    values[0] = static_cast<double>(time.toSecsSinceEpoch());
}
