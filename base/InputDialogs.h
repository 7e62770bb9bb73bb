#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The suite's questions for one value. QInputDialog's own functions hold
// the window at the least size of its field, under a window manager that
// cuts a long title ("Задать положение…"): these keep it wide enough for its
// whole title. Each answers with *ok false when the operator cancels, or
// when the window that asked went meanwhile, and then with an empty text or
// the value or item it started from: a caller ends its step there, touching
// nothing of its window (see base/ModalWaits.h).

// A line of text, starting from `text`.
QString askText(QWidget* parent, const QString& title, const QString& label, const QString& text, bool* ok);

// A whole number within [min, max], starting from `value`.
int askInt(QWidget* parent, const QString& title, const QString& label, int value, int min, int max, bool* ok);

// A number within [min, max] with `decimals` decimals, starting from
// `value`; the arrows step by one.
double askDouble(QWidget* parent, const QString& title, const QString& label, double value, double min, double max,
                 int decimals, bool* ok);

// One of `items`, `current` chosen first; none can be typed in.
QString askItem(QWidget* parent, const QString& title, const QString& label, const QStringList& items, int current,
                bool* ok);
