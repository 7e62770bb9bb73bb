/*
 * Shared plumbing of the recorder tasks: which file states a task applies to, how its requests
 * reach the tool, and how its progress window lives and dies with it. Requests leave as qbusSend
 * signals addressed from the document's tool info, and the window's Cancel is forwarded as
 * requestToBreak.
 */
#include "memutil/AbstractTaskHander.h"

#include "memutil/DownholeMemory.h"
#include "memutil/TaskWindow.h"

namespace memutil {

std::uint32_t taskFileMask(int task)
{
    switch (task) {
    case TaskOpenFiles: return MemFileClose;
    case TaskCopyFiles:
    case TaskCopyMissedBlocks: return MemFileFull | MemFileOpen;
    case TaskCloseDeleteFiles:
    case TaskEraseFiles: return MemFileFault | MemFileFull | MemFileOverflow | MemFileOpen;
    default: return 0;
    }
}

bool fileQualifiesForTask(std::uint32_t state, int task)
{
    const std::uint32_t mask = taskFileMask(task);
    // A mask of 0 lets every state through; otherwise one shared bit is enough, e.g. TaskCopyFiles
    // accepts a file whose state has MemFileFull or MemFileOpen set.
    return mask == 0 || (state & mask) != 0;
}

AbstractTaskHander::AbstractTaskHander(std::shared_ptr<DownholeMemory> memory, QObject* parent)
    : QObject(parent)
    , memory(std::move(memory))
{
}

AbstractTaskHander::~AbstractTaskHander()
{
    // The QPointer reads null once the window has been destroyed elsewhere, so it is never deleted
    // twice.
    if (!window)
        return;
    if (windowLater) {
        window->hide();
        window->deleteLater();
    } else {
        delete window;
    }
}

ToolInfo& AbstractTaskHander::toolInfo() const
{
    return memory->toolInfo();
}

void AbstractTaskHander::sendToTool(const std::string& text)
{
    emit qbusSend(QMixMessage{toolInfo().address, text});
}

void AbstractTaskHander::sendRecorderCall(const std::string& argument)
{
    sendToTool(toolInfo().recorderItem + '(' + argument + ')');
}

void AbstractTaskHander::showWindow(TaskWindow* progressWindow)
{
    window = progressWindow;
    connect(window, &TaskWindow::requestToBreak, this, &AbstractTaskHander::requestToBreak);
    window->show();
}

} // namespace memutil
