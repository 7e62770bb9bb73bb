#pragma once

#include "memutil/AbstractTaskHander.h"

#include <QString>

namespace memutil {

class ProgressDialog;

// Task 1: the tool's versions and serial number, the recorder's version, the
// list of files and the status of every file, with a progress window.
class ToolGetInfoHandler : public AbstractTaskHander {
    Q_OBJECT
public:
    ToolGetInfoHandler(std::shared_ptr<DownholeMemory> memory, QObject* parent);

    bool handleReply(const QMixTokenList& tokens, const RecorderReply& reply) override;
    void step(bool timedOut) override;
    QString outcome() const override { return stoppedFor; }

    ProgressDialog* progressWindow() const { return window; }

private:
    enum Step { ReadVersion, ReadSerial, OpenAccess, ReadRecorderVersion, ReadFileList, ReadStatuses };

    void requestVersion();
    void requestNextStatus();
    bool takeVersion(const QMixTokenList& tokens);
    bool takeSerial(const QMixTokenList& tokens);
    bool takeFileList(const RecorderReply& reply);
    bool takeStatus(const RecorderReply& reply);
    void sendBinaryMode();
    QString stepText() const;
    void report();

    Step current = ReadVersion;
    ProgressDialog* window;
    QString versionText;
    QString statusName; // of the file whose status is read
    QString stoppedFor; // why the task stopped before reading another tool's files
};

} // namespace memutil
