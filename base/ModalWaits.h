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
// nothing of its window after it either. A dialog built on the stack as a
// child of its window would be freed twice: every modal dialog runs here.

// A dialog a step runs modally (once, or again after a refusal) and reads:
// made with new as a child of the window that asks, it is deleted with the
// step unless it went with its window meanwhile.
template <class Dialog>
class ModalDialog {
public:
    explicit ModalDialog(Dialog* dialog) : shown(dialog)
    {
        // Deleted here, not by its own close: gone() names only its window going.
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    ~ModalDialog() { delete shown.data(); }
    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;

    // Runs it modally: its result (QDialog::Accepted, Rejected, a message
    // box's button), or nothing once it went with its window.
    std::optional<int> run()
    {
        if (!shown)
            return std::nullopt;
        const int result = shown->exec();
        if (!shown)
            return std::nullopt;
        return result;
    }
    // Runs it modally: true when the operator accepted it, never once it went.
    bool accepted() { return run() == int(QDialog::Accepted); }
    // True once it went with its window.
    bool gone() const { return shown.isNull(); }

    Dialog* get() const { return shown.data(); }
    Dialog* operator->() const { return shown.data(); }
    Dialog& operator*() const { return *shown; }

private:
    const QPointer<Dialog> shown;
};

// Runs `dialog` modally and deletes it; `read` takes the answer from it when
// the operator accepted. One that went with its window reads as cancelled.
template <class Dialog, class Read>
auto modalAnswer(Dialog* dialog, Read read) -> std::optional<decltype(read(*dialog))>
{
    ModalDialog<Dialog> asked(dialog);
    if (!asked.accepted())
        return std::nullopt;
    return read(*asked);
}

// Runs `dialog` modally and deletes it, whatever the operator answers (a
// dialog that acts as he works in it): false when it went with its window.
bool modalRun(QDialog* dialog);

// Pops `menu` up at `position` and deletes it once it closed. An action chosen
// in it runs while it is up, and may ask a question in which its window goes.
void execMenu(QMenu* menu, const QPoint& position);
