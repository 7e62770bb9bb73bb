#include "base/NullableDateTimeEdit.h"

#include "base/CalendarClock.h"
#include "base/LanguageLocale.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>

NullableDateTimeEdit::NullableDateTimeEdit(QWidget* parent)
    : QDateTimeEdit(parent), m_clock(systemCalendarClock())
{
    // A four-digit year: a two-digit one refuses "2026".
    setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
    setSpecialValueText(QStringLiteral(" "));
    setCalendarPopup(true);
    calendarWidget()->installEventFilter(this);
    followLanguage();
}

NullableDateTimeEdit::~NullableDateTimeEdit() = default;

// The calendar's month and day names come from a locale, not from the catalogue.
void NullableDateTimeEdit::followLanguage()
{
    calendarWidget()->setLocale(languageLocale());
}

void NullableDateTimeEdit::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        followLanguage();
    QDateTimeEdit::changeEvent(event);
}

void NullableDateTimeEdit::setCalendarClock(std::shared_ptr<const CalendarClock> clock)
{
    m_clock = std::move(clock);
}

bool NullableDateTimeEdit::isBlank() const
{
    return dateTime() == minimumDateTime();
}

QVariant NullableDateTimeEdit::nullableDateTime() const
{
    if (isBlank())
        return QVariant(QMetaType::fromType<QDateTime>());
    return dateTime();
}

void NullableDateTimeEdit::setNullableDateTime(const QVariant& value)
{
    const QDateTime time = value.toDateTime();
    setDateTime(value.isNull() || !time.isValid() ? minimumDateTime() : time);
}

void NullableDateTimeEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool digit = typed.size() == 1 && typed.front().isDigit();
    // The blank text has no sections: digits would land wherever the cursor
    // stands (a year in the time). Typed over the whole text (Ctrl+A), the
    // parser would keep the day it had ("01" over the 13th). Either way a date
    // typed starts at its first section.
    const QLineEdit* line = lineEdit();
    if (digit && (isBlank() || line->selectedText() == line->text()))
        startTypedDate(isBlank() ? m_clock->today().year() : date().year());
    // A full section moves on by itself: the separator typed after it ("03.11.2026")
    // must not skip the next one.
    if (!isBlank() && !digit && typed.size() == 1 && typed.front().isPrint()) {
        const int at = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        if (at > 0 && !line->text().at(at - 1).isDigit()) {
            event->accept();
            return;
        }
    }
    QDateTimeEdit::keyPressEvent(event);
}

// On the first day of a month of 31 days: every day typed stands as typed,
// where the 13th of June would take "31" as the 30th.
void NullableDateTimeEdit::startTypedDate(int year)
{
    setDateTime(QDateTime(QDate(year, 1, 1), QTime(0, 0)));
    setSelectedSection(sectionAt(0));
}

bool NullableDateTimeEdit::eventFilter(QObject* watched, QEvent* event)
{
    // The popup shows the editor's date: for a blank one that is the minimum (1752).
    if (watched == calendarWidget() && event->type() == QEvent::Show && isBlank()) {
        const QDate today = m_clock->today();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
    return QDateTimeEdit::eventFilter(watched, event);
}
