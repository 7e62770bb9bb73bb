/*
 * Uses the editor's minimum as "no date", shown blank through a one-space special value text.
 * Reading gives a null QDateTime at the minimum; a null or invalid value sets the minimum.
 */
#include "project/gui/NullableDateTimeEdit.h"

NullableDateTimeEdit::NullableDateTimeEdit(QWidget* parent) : QDateTimeEdit(parent)
{
    setSpecialValueText(QStringLiteral(" "));
    setCalendarPopup(true);
}

QVariant NullableDateTimeEdit::nullableDateTime() const
{
    if (dateTime() == minimumDateTime())
        return QVariant(QMetaType::fromType<QDateTime>());
    return dateTime();
}

void NullableDateTimeEdit::setNullableDateTime(const QVariant& value)
{
    const QDateTime time = value.toDateTime();
    setDateTime(value.isNull() || !time.isValid() ? minimumDateTime() : time);
}
