#pragma once

// A real serial port with the calls a program makes on it logged in order and
// timed, from any thread. One call can be held, so that the test acts while
// the program is inside it.

#include "comm/SerialPort.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace testsupport {

struct PortCall {
    QString text;   // "write 4E 46 00 00 08", "read 06 04" (what came), "cancel"
    std::chrono::steady_clock::time_point at;
};

class PortLog {
public:
    void add(const QString& call);
    QStringList calls() const;
    std::vector<PortCall> timedCalls() const;

    // The next call of that text waits in add() until release().
    void holdAt(const QString& call);
    bool waitUntilHeld();
    void release();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<PortCall> m_calls;
    QString m_hold;
    bool m_held = false;
};

// Writes are logged before they start, reads that brought bytes when they end.
class RecordingPort : public SerialPort {
public:
    RecordingPort(std::unique_ptr<SerialPort> port, std::shared_ptr<PortLog> log);

    bool open() override;
    void close() override;
    bool isOpen() const override;
    void cancel() override;
    std::wstring errorString() const override;
    bool purge(bool rx, bool tx) override;
    uint32_t bytesAvailable() override;
    size_t write(const void* data, size_t size) override;
    size_t read(void* buffer, size_t size) override;
    bool applySettings() override;
    bool applyTimeouts() override;
    bool lineLost() const override;

private:
    // The program changes the settings of the port it holds: they are passed on.
    void passSettingsOn();

    std::unique_ptr<SerialPort> m_port;
    std::shared_ptr<PortLog> m_log;
};

} // namespace testsupport
