/*
 * Wraps QInputDialog so that each question opens a dialog able to widen to its title, fills it
 * through a callback, and waits for the answer through modalAnswer. The four ask functions differ
 * only in how they prepare the dialog and read its value. All of them share one cancel path, which
 * reports through ok and falls back to a value the caller gave.
 */
#include "base/InputDialogs.h"

#include "base/ModalWaits.h"
#include "base/WidgetHelpers.h"

#include <QInputDialog>
#include <QLayout>

namespace {

// QInputDialog lays itself out as it shows, holding itself at the least size
// of its fields whatever width it was given before: the title's width is
// given once that layout stands.
class TitledInputDialog : public QInputDialog {
public:
    using QInputDialog::QInputDialog;

protected:
    void showEvent(QShowEvent* event) override
    {
        // The layout would otherwise pin the dialog to its least size again. The default
        // constraint and an unbounded maximum width let reserveTitleWidth widen it, and only then
        // does the base class show it.
        if (QLayout* own = layout())
            own->setSizeConstraint(QLayout::SetDefaultConstraint);
        setMaximumWidth(QWIDGETSIZE_MAX);
        reserveTitleWidth(this);
        QInputDialog::showEvent(event);
    }
};

// Asks with the dialog `prepare` fills in; `read` takes the answer when the
// operator accepts, `cancelled` stands for it otherwise.
template <class Value, class Prepare, class Read>
Value ask(QWidget* parent, const QString& title, const QString& label, bool* ok, Value cancelled, Prepare prepare,
          Read read)
{
    auto* dialog = new TitledInputDialog(parent);
    dialog->setWindowTitle(title);
    dialog->setLabelText(label);
    prepare(*dialog);
    // No answer means cancelled or the parent gone: ok then reads false and the fallback value
    // comes back.
    const std::optional<Value> answer = modalAnswer(dialog, read);
    if (ok)
        *ok = answer.has_value();
    return answer.value_or(cancelled);
}

} // namespace

QString askText(QWidget* parent, const QString& title, const QString& label, const QString& text, bool* ok)
{
    return ask(
        parent, title, label, ok, QString(), [&](QInputDialog& dialog) { dialog.setTextValue(text); },
        [](const QInputDialog& dialog) { return dialog.textValue(); });
}

int askInt(QWidget* parent, const QString& title, const QString& label, int value, int min, int max, bool* ok)
{
    return ask(
        parent, title, label, ok, value,
        [&](QInputDialog& dialog) {
            dialog.setIntRange(min, max);
            dialog.setIntValue(value);
        },
        [](const QInputDialog& dialog) { return dialog.intValue(); });
}

double askDouble(QWidget* parent, const QString& title, const QString& label, double value, double min, double max,
                 int decimals, bool* ok)
{
    return ask(
        parent, title, label, ok, value,
        [&](QInputDialog& dialog) {
            dialog.setDoubleDecimals(decimals);
            dialog.setDoubleRange(min, max);
            dialog.setDoubleValue(value);
        },
        [](const QInputDialog& dialog) { return dialog.doubleValue(); });
}

QString askItem(QWidget* parent, const QString& title, const QString& label, const QStringList& items, int current,
                bool* ok)
{
    // Cancelling returns the item at current, or an empty text when current lies outside items.
    return ask(
        parent, title, label, ok, items.value(current),
        [&](QInputDialog& dialog) {
            dialog.setComboBoxItems(items);
            dialog.setComboBoxEditable(false);
            if (current >= 0 && current < items.size())
                dialog.setTextValue(items.at(current));
        },
        [](const QInputDialog& dialog) { return dialog.textValue(); });
}
