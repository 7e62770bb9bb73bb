#include "base/LeavingWindows.h"

#include "base/WindowOpening.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

#include <utility>

namespace {

bool g_endingAllWaits = false;
int g_withoutQuestions = 0;
int g_droppedByEndedWaits = 0;

// Cancel where the box has it, else No; a box of one button (a message) by that button.
QAbstractButton* cancellingButton(const QMessageBox& box)
{
    const QList<QAbstractButton*> buttons = box.buttons();
    for (QMessageBox::ButtonRole role : {QMessageBox::RejectRole, QMessageBox::NoRole}) {
        for (QAbstractButton* button : buttons) {
            if (box.buttonRole(button) == role)
                return button;
        }
    }
    return buttons.size() == 1 ? buttons.constFirst() : nullptr;
}

bool waitsForAnAnswer(const QWidget* widget)
{
    return widget->isWindow() && (widget->isModal() || widget->windowType() == Qt::Popup);
}

// A message box by its Cancel or No, a progress by its Cancel, any other dialog by
// reject, a menu by closing it.
void answerAsCancel(QWidget* window)
{
    if (auto* progress = qobject_cast<QProgressDialog*>(window)) {
        progress->cancel();
    } else if (auto* box = qobject_cast<QMessageBox*>(window)) {
        if (QAbstractButton* button = cancellingButton(*box))
            button->click();
        else
            box->reject();
    } else if (auto* dialog = qobject_cast<QDialog*>(window)) {
        dialog->reject();
    } else {
        window->close();
    }
}

} // namespace

void endAllWaits()
{
    g_endingAllWaits = true;
    // The newest first; any order would do, since each loop returns only once control
    // is back in it, after all of them are answered.
    QList<QPointer<QWidget>> waiting{QApplication::activePopupWidget(), QApplication::activeModalWidget()};
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && waitsForAnAnswer(window))
            waiting << window;
    }
    for (const QPointer<QWidget>& window : std::as_const(waiting)) {
        if (!window || !window->isVisible())
            continue;
        // An editor answered as Cancel drops what was typed into it.
        if (const auto* holder = dynamic_cast<const HeldChanges*>(window.data()))
            g_droppedByEndedWaits += holder->heldChanges();
        answerAsCancel(window);
    }
    // Ends every loop of the thread, the outermost too; one begun before that has
    // returned returns at once.
    QCoreApplication::exit(0);
}

int takeChangesDroppedByEndedWaits()
{
    return std::exchange(g_droppedByEndedWaits, 0);
}

HeldOnClose heldOnClose()
{
    if (g_withoutQuestions > 0)
        return HeldOnClose::Drop;
    return g_endingAllWaits ? HeldOnClose::Keep : HeldOnClose::Ask;
}

// Answers a question as it shows, from inside its own loop, which runs by then.
class WithoutQuestions::Answerer : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()
            && waitsForAnAnswer(static_cast<QWidget*>(watched))) {
            QPointer<QWidget> window = static_cast<QWidget*>(watched);
            QTimer::singleShot(0, window, [window] {
                if (window && window->isVisible())
                    answerAsCancel(window);
            });
        }
        return false;
    }
};

WithoutQuestions::WithoutQuestions() : answerer(std::make_unique<Answerer>())
{
    ++g_withoutQuestions;
    qApp->installEventFilter(answerer.get());
}

// The step that leaves has run: what endAllWaits ended is over.
WithoutQuestions::~WithoutQuestions()
{
    if (--g_withoutQuestions == 0)
        g_endingAllWaits = false;
}

int changesHeldByApplets()
{
    int held = 0;
    for (QWidget* window : appletWindows()) {
        if (const auto* holder = dynamic_cast<const HeldChanges*>(window); holder && window->isVisible())
            held += holder->heldChanges();
    }
    return held;
}

bool appletsOpenOnlyForRefusedSaves()
{
    for (QWidget* window : appletWindows()) {
        const auto* holder = dynamic_cast<const HeldChanges*>(window);
        if (window->isVisible() && !(holder && holder->keepsRefusedSave()))
            return false;
    }
    return true;
}
