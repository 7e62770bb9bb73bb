#pragma once

#include "comm/QMixMessage.h"
#include "comm/QMixToken.h"
#include "memutil/RecorderReply.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>

namespace memutil {

class DownholeMemory;
class TaskWindow;
struct ToolInfo;

// The tool tasks, by the numbers the main window and the runner use.
enum TaskNumber : int {
    TaskStop = 0,
    TaskInformation = 1,
    TaskOpenFiles = 2,
    TaskCopyFiles = 3,
    TaskCopyMissedBlocks = 4,
    TaskCloseDeleteFiles = 5,
    TaskEraseFiles = 6,
    TaskSendTexts = 7,
};

// The file states a task applies to; 0: every file.
std::uint32_t taskFileMask(int task);
bool fileQualifiesForTask(std::uint32_t state, int task);

// One operation on the tool's recorder: it sends the requests of its current
// step, takes the replies that belong to it and advances until done. The
// runner hands it every reply and calls step() after each one taken, or
// with timedOut after a while without.
class AbstractTaskHander : public QObject {
    Q_OBJECT
public:
    AbstractTaskHander(std::shared_ptr<DownholeMemory> memory, QObject* parent);
    ~AbstractTaskHander() override;

    // True when the reply belongs to the current step and was taken.
    virtual bool handleReply(const QMixTokenList& tokens, const RecorderReply& reply) = 0;
    // Sends the current step's requests, or marks the task done.
    virtual void step(bool timedOut) = 0;

    bool isDone() const { return done; }
    // What the operator should know of a finished task beyond "Ready"; empty: nothing.
    virtual QString outcome() const { return {}; }
    // The task is being dropped from inside its window's own signal (Cancel):
    // the window goes when that signal has returned.
    void releaseWindowLater() { windowLater = true; }

signals:
    void requestToBreak();
    void message(QString text);
    void qbusSend(QMixMessage msg);

protected:
    ToolInfo& toolInfo() const;
    void sendToTool(const std::string& text);
    void sendRecorderCall(const std::string& argument);
    // The task's progress window: shown now, its Cancel asks to break the
    // task, and it closes with the task.
    void showWindow(TaskWindow* window);

    std::shared_ptr<DownholeMemory> memory;
    bool done = false;

private:
    QPointer<TaskWindow> window;
    bool windowLater = false;
};

} // namespace memutil
