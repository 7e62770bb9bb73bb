#pragma once

#include <QDateTimeEdit>
#include <QVariant>

#include <memory>

class CalendarClock;

// A date-time editor that can show and give back "no date": an empty column
// shows blank (the minimum, shown as a blank special value) and a blank
// editor gives an empty value. A plain editor would keep showing the previous
// row's date for an empty column and write it into that row.
// A blank editor opens its calendar at today. A date typed into a blank
// editor, or over its whole text, starts in its first section (day), so it is
// taken as typed.
class NullableDateTimeEdit : public QDateTimeEdit {
    Q_OBJECT
    Q_PROPERTY(QVariant nullableDateTime READ nullableDateTime WRITE setNullableDateTime USER true)
public:
    explicit NullableDateTimeEdit(QWidget* parent = nullptr);
    ~NullableDateTimeEdit() override;

    QVariant nullableDateTime() const;
    void setNullableDateTime(const QVariant& value);
    bool isBlank() const;

    void setCalendarClock(std::shared_ptr<const CalendarClock> clock);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void followLanguage();
    void startTypedDate(int year);

    std::shared_ptr<const CalendarClock> m_clock;
};
