#pragma once

#include <QDialog>
#include <QPointer>

#include <optional>

class QMenu;
class QPoint;

// Waits a window's code runs in a loop of their own, for a window that may go
// meanwhile (deleted, or the program leaving): a dialog or menu made with new
// as a child of that window goes with it, and these touch nothing of it after.
// A caller reads a wait that ended so as the end of its step and touches
// nothing of its window after it either.

// Runs `dialog` modally and deletes it; `read` takes the answer from it when
// the operator accepted. One that went with its window reads as cancelled.
template <class Dialog, class Read>
auto modalAnswer(Dialog* dialog, Read read) -> std::optional<decltype(read(*dialog))>
{
    const QPointer<Dialog> asked(dialog);
    const bool accepted = dialog->exec() == QDialog::Accepted && asked;
    std::optional<decltype(read(*dialog))> answer;
    if (accepted)
        answer = read(*asked);
    delete asked.data();
    return answer;
}

// Pops `menu` up at `position` and deletes it once it closed. An action chosen
// in it runs while it is up, and may ask a question in which its window goes.
void execMenu(QMenu* menu, const QPoint& position);
