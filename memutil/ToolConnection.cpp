/*
 * Links the program to the tool over the bus and runs one task at a time. startTask replaces any
 * running task with a handler from createTask and steps it once. Each step arms the timer for a
 * reply, and either a reply the task accepts or the timer's timeout steps the task again until it
 * is done. The task is then deleted and polling resumes. Without a task, the timer sends "Time?"
 * each poll interval, and a time token in any reply from the recorder is passed on as toolTime.
 */
#include "memutil/ToolConnection.h"

#include "comm/QMixContext.h"
#include "comm/QMixToken.h"
#include "memutil/DownholeMemory.h"
#include "memutil/ToolCopyFilesHandler.h"
#include "memutil/ToolFileControlHander.h"
#include "memutil/ToolGetInfoHandler.h"

#include <QTimer>

namespace memutil {

namespace {

constexpr std::size_t minAddressLength = 12;
// This program, the bus server and the other PC-side programs are node 01.
constexpr std::string_view pcSideNodes = "____01";

} // namespace

QDateTime toolClockTime(std::string_view value)
{
    // Expects a two-digit year first, with "20" prefixed for the century; a shorter value gives an
    // invalid time.
    if (value.size() < 12)
        return {};
    return QDateTime::fromString(QStringLiteral("20") + QString::fromLatin1(value.data(), qsizetype(value.size())),
                                 QStringLiteral("yyyyMMddhhmmss"));
}

bool ToolConnection::runsTask(int number)
{
    // This relies on the task numbers running in order from TaskInformation to TaskSendTexts.
    return number >= TaskInformation && number <= TaskSendTexts;
}

AbstractTaskHander* ToolConnection::createTask(int number, const std::vector<std::string>& names)
{
    switch (number) {
    case TaskInformation: return new ToolGetInfoHandler(memory, this);
    case TaskCopyFiles:
    case TaskCopyMissedBlocks: {
        auto* copy = new ToolCopyFilesHandler(memory, this);
        copy->setFiles(names);
        // Both copy tasks use one handler, differing only in the missed-only flag.
        copy->setMissedOnly(number == TaskCopyMissedBlocks);
        return copy;
    }
    // The letters are recorder commands; "Z" erases the file.
    case TaskCloseDeleteFiles: return fileControl(tr("Closing"), names, "C");
    case TaskOpenFiles: return fileControl(tr("Opening"), names, "O");
    case TaskEraseFiles: return fileControl(tr("Erasing"), names, "Z");
    default: return nullptr;
    }
}

AbstractTaskHander* ToolConnection::fileControl(const QString& operation, const std::vector<std::string>& names,
                                                std::string letter)
{
    auto* control = new ToolFileControlHander(operation, memory, this);
    control->setFiles(names, std::move(letter));
    return control;
}

ToolConnection::ToolConnection(std::shared_ptr<DownholeMemory> memory, QObject* parent)
    : QObject(parent)
    , memory(std::move(memory))
    , timer(new QTimer(this))
    , hub(new QMixConnection(this))
{
    connect(timer, &QTimer::timeout, this, &ToolConnection::pollTime);
    connect(hub, &QMixConnection::received, this, &ToolConnection::onReceived);
    connect(hub, &QMixConnection::stateChanged, this, &ToolConnection::connected);
}

ToolConnection::~ToolConnection()
{
    delete task;
}

void ToolConnection::startTask(int number, const std::vector<std::string>& arguments)
{
    timer->stop();
    // A task still running is discarded without any outcome message.
    delete std::exchange(task, nullptr);
    // Sending texts is not a task: the messages go out at once and polling resumes.
    if (number == TaskSendTexts) {
        timer->start(timing.pollMs);
        for (const std::string& text : arguments)
            qmixSendMessage(QMixMessage{memory->toolInfo().address, text});
        return;
    }
    task = createTask(number, arguments);
    if (!task)
        return;
    connect(task, &AbstractTaskHander::message, this, &ToolConnection::message);
    connect(task, &AbstractTaskHander::qbusSend, this, [](const QMixMessage& msg) { qmixSendMessage(msg); });
    connect(task, &AbstractTaskHander::requestToBreak, this, &ToolConnection::cancelTask);
    // The first step is not a timeout.
    step(false);
    emit stateChanged();
}

void ToolConnection::step(bool timedOut)
{
    timer->stop();
    task->step(timedOut);
    if (!task->isDone()) {
        // If no reply arrives within replyMs, pollTime steps the task with timedOut set.
        timer->start(timing.replyMs);
        return;
    }
    const QString outcome = task->outcome();
    // The task is gone before the signals are emitted, so listeners to stateChanged see no task
    // running.
    delete std::exchange(task, nullptr);
    timer->start(timing.pollMs);
    emit message(outcome.isEmpty() ? tr("Ready") : tr("Ready - %1").arg(outcome));
    emit stateChanged();
}

// Cancel comes from inside the task window's own signal: the window goes
// once that signal has returned.
void ToolConnection::cancelTask()
{
    if (!task)
        return;
    AbstractTaskHander* cancelled = std::exchange(task, nullptr);
    // The window is released for later deletion, because the cancel came from inside its own
    // signal.
    cancelled->releaseWindowLater();
    delete cancelled;
    timer->start(timing.pollMs);
    emit message(tr("Operation cancelled"));
    emit stateChanged();
}

void ToolConnection::pollTime()
{
    // While a task runs, a timer firing means the awaited reply is overdue.
    if (task) {
        step(true);
        return;
    }
    if (qmixIsConnected())
        qmixSendMessage(QMixMessage{memory->toolInfo().address, "Time?"});
    timer->start(timing.pollMs);
}

bool ToolConnection::fromRecorder(const QMixMessage& msg) const
{
    // The message must have an address of at least 12 characters, carry text, not come from the
    // PC-side node 01, and come from the tool's recorder node.
    return msg.address.size() >= minAddressLength && !msg.text.empty() && !qmixSourceMatches(msg.address, pcSideNodes)
        && qmixSourceMatches(msg.address, memory->toolInfo().recorderNode());
}

void ToolConnection::onReceived(const QMixMessage& msg)
{
    if (!fromRecorder(msg))
        return;
    const QMixTokenList tokens = tokenizeQMixText(msg.text);
    // The tool time is passed on even when no task is running.
    if (const QMixToken* time = findQMixToken(tokens, "time"))
        emit toolTime(toolClockTime(time->value));
    if (!task)
        return;
    RecorderReply reply;
    if (const QMixToken* recorder = findQMixToken(tokens, memory->toolInfo().recorderItem))
        parseRecorderReply(recorder->value, reply);
    // A true result means the reply completed what the task was waiting for, so it moves on
    // without waiting for the timer.
    if (task->handleReply(tokens, reply))
        step(false);
}

} // namespace memutil
