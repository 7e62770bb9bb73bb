/*
 * Opens a pseudo-terminal pair and lets a test play the device side. The master end (far) is
 * non-blocking, so writeFar and readFar loop on write and read, and fall back to poll through
 * waitReady until one shared deadline runs out. The slave end (near) stays open for the object's
 * lifetime and is queried for its queued bytes, terminal settings and speed. The destructor closes
 * both ends.
 */
#include "tests/support/PtyPair.h"

#include "tests/support/PtyLineSpeed.h"

#include <QDeadlineTimer>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <pty.h>
#include <unistd.h>

namespace testsupport {

namespace {

// Waits up to the deadline for the fd to become ready for events; false on time-out.
bool waitReady(int fd, short events, const QDeadlineTimer& deadline)
{
    // Retries only on EINTR, keeping the same deadline; a negative timeout gives a QDeadlineTimer
    // that never expires, so remainingTime() is -1 and poll blocks.
    for (;;) {
        pollfd p{fd, events, 0};
        const int ready = poll(&p, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        // A hang-up alone, reported as POLLHUP without the asked event, counts as not ready.
        return ready > 0 && (p.revents & events);
    }
}

} // namespace

PtyPair::PtyPair()
{
    int far = -1;
    int near = -1;
    char name[256] = {};
    // On failure both ends stay -1, so isValid() reports false.
    if (openpty(&far, &near, name, nullptr, nullptr) != 0)
        return;
    fcntl(far, F_SETFL, fcntl(far, F_GETFL) | O_NONBLOCK);
    // A program the test starts must not inherit the ends: a hang-up would not reach it.
    fcntl(far, F_SETFD, FD_CLOEXEC);
    fcntl(near, F_SETFD, FD_CLOEXEC);
    m_far = far;
    m_near = near;
    m_path = QString::fromLocal8Bit(name);
}

PtyPair::~PtyPair()
{
    closeFar();
    if (m_near >= 0)
        ::close(m_near);
}

bool PtyPair::writeFar(const QByteArray& bytes, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_far, bytes.constData() + done, size_t(bytes.size() - done));
        // A zero or EAGAIN result waits for room; a partial write advances done and tries again
        // with the rest.
        if (n > 0)
            done += n;
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        else if (!waitReady(m_far, POLLOUT, deadline))
            return false;
    }
    return true;
}

QByteArray PtyPair::readFar(qsizetype count, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QByteArray bytes;
    char buffer[4096];
    while (bytes.size() < count) {
        const ssize_t n = ::read(m_far, buffer, size_t(std::min<qsizetype>(count - bytes.size(), sizeof buffer)));
        if (n > 0)
            bytes.append(buffer, n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            break;
        else if (!waitReady(m_far, POLLIN, deadline))
            break;
    }
    // May hold fewer than count bytes when the deadline passed or a read failed.
    return bytes;
}

bool PtyPair::waitFar(int timeoutMs)
{
    pollfd ready{m_far, POLLIN, 0};
    return ::poll(&ready, 1, timeoutMs) > 0;
}

qsizetype PtyPair::bytesInFlight() const
{
    int atLine = 0;
    if (m_near >= 0)
        ::ioctl(m_near, FIONREAD, &atLine);
    return bytesForFar() + atLine;
}

qsizetype PtyPair::bytesForFar() const
{
    int atFar = 0;
    if (m_far >= 0)
        ::ioctl(m_far, FIONREAD, &atFar);
    return atFar;
}

void PtyPair::discardFar()
{
    tcflush(m_near, TCIOFLUSH);
}

void PtyPair::closeFar()
{
    if (m_far >= 0)
        ::close(m_far);
    m_far = -1;
}

termios PtyPair::portTermios() const
{
    termios t{};
    tcgetattr(m_near, &t);
    return t;
}

uint32_t PtyPair::portBaudRate() const
{
    return ptyLineSpeed(m_near);
}

} // namespace testsupport
