#include "memutil/TaskWindow.h"

#include <QCloseEvent>

namespace memutil {

void TaskWindow::reject()
{
    emit requestToBreak();
}

void TaskWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

} // namespace memutil
