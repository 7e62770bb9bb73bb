#pragma once

#include "comm/SerialPort.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <sys/types.h>

// SerialPort on a POSIX tty: raw termios, waits with poll in milliseconds,
// and an eventfd that every wait also watches so that cancel() wakes it.
class SerialPortPosix final : public SerialPort {
public:
    explicit SerialPortPosix(const SerialPortSettings& portSettings);
    ~SerialPortPosix() override;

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
    bool lineLost() const override { return m_lineLost; }

    // The device path of a port name: a path is kept, a bare name is taken under /dev.
    static std::string devicePath(const std::string& portName);

private:
    enum class Wait { Ready, TimedOut, Cancelled, Failed };
    using Clock = std::chrono::steady_clock;

    bool openDevice();
    bool applyModemLines();
    bool resetCancel();
    // Moves bytes with step until size are done or the time-out passes;
    // step(done) is one non-blocking read or write of the rest.
    size_t transfer(const void* buffer, size_t size, short event, uint32_t timeoutMs,
                    const std::function<ssize_t(size_t done)>& step);
    Wait waitFor(short event, Clock::time_point deadline);
    bool fail(int error, std::wstring text = {});
    void loseLine(int error);

    int m_fd = -1;
    std::atomic<int> m_cancelFd{-1};
    int m_lastError = 0;
    std::wstring m_lastErrorText;    // own wording of the last error, else the system's text
    uint32_t m_readTimeout = 0;      // time-outs in force since the last applyTimeouts
    uint32_t m_writeTimeout = 0;
    bool m_lineLost = false;
};
