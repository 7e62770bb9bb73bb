#pragma once

#include "comm/QMixMessage.h"

#include <QDateTime>
#include <QObject>

#include <memory>
#include <string>
#include <vector>

class QMixConnection;
class QTimer;

namespace memutil {

class AbstractTaskHander;
class DownholeMemory;

// The memory utility's link to the tool: runs one task at a time, feeding it
// the recorder's replies and time-outs, sends plain command texts, and while
// idle polls the tool's clock. Only messages from the recorder's own node
// count; other nodes on the bus are not this tool.
class ToolConnection : public QObject {
    Q_OBJECT
public:
    struct Periods {
        int pollMs = 2000;   // clock polling, and the pause after a task
        int replyMs = 2500;  // a task's wait for a reply
    };

    ToolConnection(std::shared_ptr<DownholeMemory> memory, QObject* parent = nullptr);
    ~ToolConnection() override;

    // Tasks 1 to 6 take file names (ignored by task 1), task 7 the texts to
    // send; any other number ends all traffic. A running task is replaced.
    void startTask(int task, const std::vector<std::string>& arguments);
    void cancelTask();
    bool isIdle() const { return task == nullptr; }
    // Whether startTask knows the task.
    static bool runsTask(int task);

    void setPeriods(Periods periods) { timing = periods; }
    AbstractTaskHander* runningTask() const { return task; }

signals:
    void connected(bool isConnected);
    void stateChanged();
    void message(QString text);
    void toolTime(QDateTime time);

private:
    AbstractTaskHander* createTask(int number, const std::vector<std::string>& names);
    AbstractTaskHander* fileControl(const QString& operation, const std::vector<std::string>& names, std::string letter);
    void step(bool timedOut);
    void pollTime();
    void onReceived(const QMixMessage& msg);
    bool fromRecorder(const QMixMessage& msg) const;

    std::shared_ptr<DownholeMemory> memory;
    AbstractTaskHander* task = nullptr;
    QTimer* timer;
    QMixConnection* hub;
    Periods timing;
};

// The tool clock in a reply's "time" value, yyMMddhhmmss local time;
// invalid for any other length.
QDateTime toolClockTime(std::string_view value);

} // namespace memutil
