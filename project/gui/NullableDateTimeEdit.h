#pragma once

#include <QDateTimeEdit>
#include <QVariant>

// A date-time editor that can show and give back "no date": an empty column
// shows blank (the minimum, shown as a blank special value) and a blank
// editor gives an empty value. A plain editor would keep showing the previous
// row's date for an empty column and write it into that row.
class NullableDateTimeEdit : public QDateTimeEdit {
    Q_OBJECT
    Q_PROPERTY(QVariant nullableDateTime READ nullableDateTime WRITE setNullableDateTime USER true)
public:
    explicit NullableDateTimeEdit(QWidget* parent = nullptr);

    QVariant nullableDateTime() const;
    void setNullableDateTime(const QVariant& value);
};
