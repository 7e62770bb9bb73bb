/*
 * Gives the task window a Cancel that asks the task to break, a frame that cannot close it, and a
 * title that follows language switches.
 */
#include "memutil/TaskWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>

namespace memutil {

void TaskWindow::reject()
{
    emit requestToBreak();
}

void TaskWindow::closeEvent(QCloseEvent* event)
{
    // Ignoring the close event keeps the window open; only the task that owns it closes it.
    event->ignore();
}

void TaskWindow::setTitle(const char* context, const char* source)
{
    // Only the pointers are kept, so the texts must outlive the window, as string literals do.
    titleContext = context;
    titleSource = source;
    setWindowTitle(QCoreApplication::translate(context, source));
}

void TaskWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        if (titleSource)
            setWindowTitle(QCoreApplication::translate(titleContext, titleSource));
        emit languageChanged();
    }
    // The base class still handles every event, including language changes.
    QDialog::changeEvent(event);
}

} // namespace memutil
