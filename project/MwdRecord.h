#pragma once

#include "base/NullValue.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>

// One row of a logging table (table nv).
struct MwdRecord {
    static constexpr int MaxValues = 55;
    static constexpr uint32_t Invalid = 0x1;         // shown as invalid by the logging views
    static constexpr uint32_t Modified = 0x80000000; // differs from its stored form; never stored
    static constexpr uint32_t StoredFlags = 0xFFFFFF;

    int32_t id = -1;
    int32_t brId = -1;
    uint32_t flags = 0;
    std::array<double, MaxValues> values;
    QString comment;

    MwdRecord() { values.fill(MwdNullValue); }

    // Back to a new row; the comment is kept.
    void reset();
    // Value 0 is the time in seconds since the epoch, as local time or in the
    // given spec; invalid when the row has none.
    QDateTime dateTime(Qt::TimeSpec spec = Qt::LocalTime) const;
    void setDateTime(const QDateTime& time);
};

// A row's time value (seconds since the epoch) as a date, as MwdRecord::dateTime
// reads it; invalid when the row has no time (-999.25, or no number).
QDateTime dateTimeOf(double time, Qt::TimeSpec spec = Qt::LocalTime);
