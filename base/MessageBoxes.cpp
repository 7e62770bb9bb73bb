/*
 * Makes each message box with new and runs it through ModalDialog, so a box whose window goes
 * while it waits is never touched again. askMessage sets the default button the way QMessageBox's
 * static functions do. runMessageBox then turns the modal result into a standard button: NoButton
 * when the box went, Cancel for a result of -1, and otherwise the button clicked. The four named
 * helpers differ from askMessage only in the icon they pass.
 */
#include "base/MessageBoxes.h"

#include "base/ModalWaits.h"

#include <QPushButton>

namespace {

// The default as QMessageBox's own functions choose it: the one asked for,
// else the first button that accepts.
void chooseDefault(QMessageBox& box, QMessageBox::StandardButton defaultButton)
{
    // Stops at the first match; when nothing matches, no default is set here.
    for (QAbstractButton* button : box.buttons()) {
        const QMessageBox::StandardButton kind = box.standardButton(button);
        const bool chosen = defaultButton == QMessageBox::NoButton ? box.buttonRole(button) == QMessageBox::AcceptRole
                                                                   : kind == defaultButton;
        if (chosen) {
            box.setDefaultButton(qobject_cast<QPushButton*>(button));
            return;
        }
    }
}

} // namespace

QMessageBox::StandardButton runMessageBox(QMessageBox* box)
{
    // shown deletes the box when this returns, unless the box already went with its parent.
    ModalDialog<QMessageBox> shown(box);
    // Empty when the box was gone before exec or went during it.
    const std::optional<int> result = shown.run();
    if (!result)
        return QMessageBox::NoButton;
    if (*result == -1)
        return QMessageBox::Cancel;
    // The clicked button is read while the box still lives; shown deletes the box only after this
    // expression is evaluated.
    return shown->standardButton(shown->clickedButton());
}

QMessageBox::StandardButton askMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                       const QString& text, QMessageBox::StandardButtons buttons,
                                       QMessageBox::StandardButton defaultButton)
{
    // Parented to the asking window, so the box goes with that window if the window is deleted
    // during the wait.
    auto* box = new QMessageBox(icon, title, text, buttons, parent);
    chooseDefault(*box, defaultButton);
    return runMessageBox(box);
}

QMessageBox::StandardButton askQuestion(QWidget* parent, const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    return askMessage(parent, QMessageBox::Question, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton showWarning(QWidget* parent, const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    return askMessage(parent, QMessageBox::Warning, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton showInformation(QWidget* parent, const QString& title, const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton)
{
    return askMessage(parent, QMessageBox::Information, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton showCritical(QWidget* parent, const QString& title, const QString& text,
                                         QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    return askMessage(parent, QMessageBox::Critical, title, text, buttons, defaultButton);
}
