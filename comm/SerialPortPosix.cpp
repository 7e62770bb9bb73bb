/*
 * Implements SerialPort on POSIX file descriptors. The device is opened non-blocking and locked
 * with flock; read and write loop over the raw call and wait with poll on both the device and an
 * eventfd, so cancel() from another thread ends any wait by bumping the eventfd counter. The
 * counter stays signalled until open() drains it, so later waits end at once too. Failures store
 * an errno and optional text through fail(), and a hang-up or I/O error also sets the line-lost
 * flag through loseLine. Line settings go through termios, with termios2 for speeds that have no
 * termios constant.
 */
#include "comm/SerialPortPosix.h"

#include "base/IoErrorText.h"
#include "comm/SerialPortBaudPosix.h"
#include "comm/SerialPortTermios.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>

namespace {

std::wstring systemErrorText(int error)
{
    return ioErrorText(error).toStdWString();
}

// Unix98 pseudo-terminal slaves have majors 136 to 143.
bool isPseudoTerminal(int fd)
{
    struct stat info {};
    return fstat(fd, &info) == 0 && S_ISCHR(info.st_mode) && major(info.st_rdev) >= 136 && major(info.st_rdev) <= 143;
}

} // namespace

std::unique_ptr<SerialPort> createSerialPort(const SerialPortSettings& settings)
{
    return std::make_unique<SerialPortPosix>(settings);
}

SerialPortPosix::SerialPortPosix(const SerialPortSettings& portSettings)
    : SerialPort(portSettings)
{
    // Created here rather than at open, so that cancel() from another thread
    // never races with its creation; open() retries when this failed.
    m_cancelFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

SerialPortPosix::~SerialPortPosix()
{
    // The port is closed first, because close() calls cancel(), which writes to the eventfd.
    close();
    if (m_cancelFd >= 0)
        ::close(m_cancelFd);
}

std::string SerialPortPosix::devicePath(const std::string& portName)
{
    // "ttyUSB0" becomes "/dev/ttyUSB0"; "/dev/ttyS1" is taken as it stands.
    return portName.starts_with('/') ? portName : "/dev/" + portName;
}

bool SerialPortPosix::open()
{
    close();
    // Cleared here so that a reopen after a pulled adapter starts with a working line.
    m_lineLost = false;
    // The cancel counter is drained first, or a cancel from the last session would end the first
    // wait at once.
    if (!resetCancel() || !openDevice())
        return false;
    if (!applySettings() || !applyTimeouts()) {
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    // A failed flush is recorded, but the port stays open and open() still succeeds.
    if (tcflush(m_fd, TCIOFLUSH) != 0)
        fail(errno);
    return true;
}

bool SerialPortPosix::resetCancel()
{
    if (m_cancelFd < 0) {
        const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (fd < 0)
            return fail(errno);
        m_cancelFd = fd;
        return true;
    }
    uint64_t count = 0;
    // Each read of the non-blocking eventfd returns the counter and resets it to 0; the next read
    // fails with EAGAIN, which ends the loop.
    while (::read(m_cancelFd, &count, sizeof count) > 0) {
    }
    return true;
}

bool SerialPortPosix::openDevice()
{
    if (settings.portName.empty())
        return fail(ENODEV, L"No serial port name given");
    // O_NONBLOCK makes the raw calls return EAGAIN so that all waiting goes through poll with a
    // deadline; O_NOCTTY keeps the device from becoming the controlling terminal.
    const int fd = ::open(devicePath(settings.portName).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    // Exclusive use, as a port is a single-owner device (TIOCEXCL does not bind root).
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        // flock is advisory: it holds against others that also take the lock on this device.
        return fail(EBUSY);
    }
    m_fd = fd;
    return true;
}

void SerialPortPosix::close()
{
    if (!isOpen())
        return;
    // Signals the cancel counter before closing the descriptor; it stays signalled until the next
    // open() drains it.
    cancel();
    ::close(m_fd);
    m_fd = -1;
}

bool SerialPortPosix::isOpen() const
{
    return m_fd >= 0;
}

void SerialPortPosix::cancel()
{
    const int fd = m_cancelFd;
    if (fd < 0)
        return;
    const uint64_t one = 1;
    const ssize_t written = ::write(fd, &one, sizeof one);
    (void)written; // a full counter is still signalled
}

std::wstring SerialPortPosix::errorString() const
{
    // Text given to fail() wins; otherwise the system text of the stored errno.
    return m_lastErrorText.empty() ? systemErrorText(m_lastError) : m_lastErrorText;
}

bool SerialPortPosix::purge(bool rx, bool tx)
{
    if (!isOpen() || (!rx && !tx))
        return true;
    const int queues = rx && tx ? TCIOFLUSH : rx ? TCIFLUSH : TCOFLUSH;
    // fail() returns false, so a failed flush records errno and reports false.
    return tcflush(m_fd, queues) == 0 || fail(errno);
}

uint32_t SerialPortPosix::bytesAvailable()
{
    int count = 0;
    // A closed port, a failed FIONREAD or a negative count all report 0.
    if (!isOpen() || ioctl(m_fd, FIONREAD, &count) != 0 || count < 0)
        return 0;
    return uint32_t(count);
}

size_t SerialPortPosix::write(const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    return transfer(data, size, POLLOUT, m_writeTimeout,
                    [&](size_t done) { return ::write(m_fd, bytes + done, size - done); });
}

size_t SerialPortPosix::read(void* buffer, size_t size)
{
    auto* bytes = static_cast<char*>(buffer);
    return transfer(buffer, size, POLLIN, m_readTimeout,
                    [&](size_t done) { return ::read(m_fd, bytes + done, size - done); });
}

size_t SerialPortPosix::transfer(const void* buffer, size_t size, short event, uint32_t timeoutMs,
                                 const std::function<ssize_t(size_t done)>& step)
{
    // A null buffer or a zero size returns 0 without recording an error.
    if (!buffer || size == 0)
        return 0;
    if (!isOpen()) {
        fail(EBADF);
        return 0;
    }
    // One deadline serves the whole call, so timeoutMs bounds the total time however many partial
    // transfers and waits it takes.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    size_t done = 0;
    bool woken = false;
    while (done < size) {
        const ssize_t count = step(done);
        if (count > 0) {
            done += size_t(count);
            // Progress clears the flag, so a later 0 counts as a hang-up only right after poll
            // reported the device ready.
            woken = false;
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        // EAGAIN falls through to a wait; any other error marks the line lost.
        if (count < 0 && errno != EAGAIN) {
            loseLine(errno);
            break;
        }
        // A raw tty without VMIN reads 0 when nothing is waiting; after poll
        // said ready it means the line was hung up.
        if (count == 0 && woken) {
            loseLine(EIO);
            break;
        }
        // A time-out, a cancel or a failed wait all end the loop, returning what was transferred
        // so far.
        if (waitFor(event, deadline) != Wait::Ready)
            break;
        woken = true;
    }
    return done;
}

SerialPortPosix::Wait SerialPortPosix::waitFor(short event, Clock::time_point deadline)
{
    for (;;) {
        // Rounded up so that a remainder under 1 ms still waits 1 ms; a passed deadline gives 0,
        // and poll returns at once.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd fds[2] = {{m_fd, event, 0}, {m_cancelFd, POLLIN, 0}};
        const int ready = poll(fds, 2, int(std::max<decltype(left)>(left, 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0) {
            fail(errno);
            return Wait::Failed;
        }
        // The cancel is checked before readiness, so it wins even when the device is also ready.
        if (fds[1].revents != 0)
            return Wait::Cancelled;
        if (fds[0].revents & event)
            return Wait::Ready;
        // Any other event on the device, such as POLLHUP or POLLERR, means the line is gone.
        if (fds[0].revents != 0) {
            loseLine(EIO); // hang-up or a device error
            return Wait::Failed;
        }
        if (ready == 0)
            return Wait::TimedOut;
    }
}

bool SerialPortPosix::applySettings()
{
    if (!isOpen())
        return fail(EBADF);
    // Zero is refused here because B0 from standardBaudRate below marks a rate with no termios
    // constant.
    if (settings.baudRate == 0)
        return fail(EINVAL, L"A baud rate of 0 is not supported");
    termios t{};
    if (tcgetattr(m_fd, &t) != 0)
        return fail(errno);
    const std::wstring refusal = configureTermios(t, settings);
    if (!refusal.empty())
        return fail(EINVAL, refusal);
    // The last frame may still be on its way: at another speed its tail would be garbled.
    while (tcdrain(m_fd) != 0 && errno == EINTR) {
    }
    // A pseudo-terminal has no line and drops parity, which glibc then
    // reports as a failure: it is asked for none.
    if (isPseudoTerminal(m_fd))
        t.c_cflag &= ~tcflag_t(PARENB | PARODD | CMSPAR);
    // For such a rate the other settings are written first, and the speed is then set through
    // termios2.
    const speed_t speed = standardBaudRate(settings.baudRate);
    if (speed != B0 && cfsetspeed(&t, speed) != 0)
        return fail(errno);
    if (tcsetattr(m_fd, TCSANOW, &t) != 0)
        return fail(errno);
    if (speed == B0) {
        if (const int error = setCustomBaudRate(m_fd, settings.baudRate))
            return fail(error, L"Baud rate " + std::to_wstring(settings.baudRate)
                                   + L" is not supported: " + systemErrorText(error));
    }
    return applyModemLines();
}

bool SerialPortPosix::applyModemLines()
{
    // Each line is set with TIOCMBIS when on and cleared with TIOCMBIC when off.
    const std::pair<int, bool> lines[] = {{TIOCM_DTR, settings.dtr}, {TIOCM_RTS, settings.rts}};
    for (auto [line, on] : lines) {
        // Pseudo-terminals have no modem lines.
        if (ioctl(m_fd, on ? TIOCMBIS : TIOCMBIC, &line) != 0 && errno != ENOTTY)
            return fail(errno);
    }
    return true;
}

bool SerialPortPosix::applyTimeouts()
{
    if (!isOpen())
        return fail(EBADF);
    // The time-outs are only copied; transfer applies them per call through its deadline, not
    // through VMIN or VTIME.
    m_readTimeout = settings.readTimeout;
    m_writeTimeout = settings.writeTimeout;
    return true;
}

void SerialPortPosix::loseLine(int error)
{
    fail(error);
    // The flag stays set until the next open() clears it, and lineLost() reports it.
    m_lineLost = true;
}

bool SerialPortPosix::fail(int error, std::wstring text)
{
    m_lastError = error;
    m_lastErrorText = std::move(text);
    // Always returns false, so callers can end with return fail(...).
    return false;
}
