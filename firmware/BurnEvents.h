#pragma once

#include <QEvent>
#include <QString>

namespace firmware {

// A line for the dialog, posted by the burn thread.
class BurnMessageEvent : public QEvent {
public:
    enum Kind : int { Log = 1, Error = 2, StateLabel = 3 };

    static const QEvent::Type eventType;

    BurnMessageEvent(int kind, QString text) : QEvent(eventType), kind(kind), text(std::move(text)) {}

    const int kind;
    const QString text;
};

// The progress bar and the Start/Break button, posted by the burn thread.
class BurnProgressEvent : public QEvent {
public:
    enum Kind : int { Value = 0, Minimum = 1, Maximum = 2, BreakEnabled = 3 };

    static const QEvent::Type eventType;

    BurnProgressEvent(int kind, int value) : QEvent(eventType), kind(kind), value(value) {}

    const int kind;
    const int value;
};

} // namespace firmware
