/*
 * Serves one connected peer on its raw descriptor. The constructor makes the descriptor
 * non-blocking and puts a read notifier and a write notifier on it. Incoming bytes are read and
 * dropped by readAndDrop, and a zero-length read marks the peer's end of sending without closing
 * anything. write appends to m_unsent, and sendUnsent passes on as much as the kernel takes,
 * enabling the write notifier only while bytes are left. Other socket errors go through fail,
 * which counts what is lost, closes through abort and emits failed.
 */
#include "session/WitsStation.h"

#include <QHostAddress>
#include <QSocketNotifier>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QString peerAddress(int fd)
{
    sockaddr_storage storage{};
    socklen_t size = sizeof storage;
    // Without a peer name the address reads "?"; construction goes on regardless.
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&storage), &size) != 0)
        return QStringLiteral("?");
    const QHostAddress address(reinterpret_cast<const sockaddr*>(&storage));
    bool mapped = false;
    // An IPv4 peer on a dual-stack socket arrives as an IPv4-mapped IPv6 address; mapped is then
    // set, and the plain dotted form is shown instead.
    const quint32 v4 = address.toIPv4Address(&mapped);
    return mapped ? QHostAddress(v4).toString() : address.toString();
}

} // namespace

WitsStation::WitsStation(qintptr descriptor, QObject* parent)
    : QObject(parent)
    , m_fd(int(descriptor))
    , m_address(peerAddress(m_fd))
    , m_reader(new QSocketNotifier(descriptor, QSocketNotifier::Read, this))
    , m_writer(new QSocketNotifier(descriptor, QSocketNotifier::Write, this))
{
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
    // A write notifier fires whenever the socket has room, which is nearly always, so it stays off
    // until a send meets EAGAIN.
    m_writer->setEnabled(false);
    connect(m_reader, &QSocketNotifier::activated, this, &WitsStation::readAndDrop);
    connect(m_writer, &QSocketNotifier::activated, this, &WitsStation::sendUnsent);
}

WitsStation::~WitsStation()
{
    abort();
}

qint64 WitsStation::bytesAvailable() const
{
    int count = 0;
    // FIONREAD gives the count of unread bytes; a closed descriptor or a failing ioctl reads as 0.
    return m_fd >= 0 && ::ioctl(m_fd, FIONREAD, &count) == 0 ? count : 0;
}

bool WitsStation::write(const QByteArray& bytes)
{
    if (m_fd < 0)
        return false;
    m_unsent += bytes;
    // This marks the tail of m_unsent that this call added, so fail can leave those bytes out of
    // the lost count; it is reset once the immediate send attempt returns.
    m_unlogged = bytes.size();
    sendUnsent();
    m_unlogged = 0;
    // A failing sendUnsent closes the descriptor through fail, which is how a failed write shows
    // here as false.
    return m_fd >= 0;
}

void WitsStation::abort()
{
    m_reader->setEnabled(false);
    m_writer->setEnabled(false);
    m_unsent.clear();
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
}

// The end of what a station sends is not the end of what it takes. A station
// that sends without pause is read a bounded amount per turn of the event loop.
void WitsStation::readAndDrop()
{
    std::array<char, 4096> buffer;
    // At most 16 successful reads of 4096 bytes (64 KiB) are taken per activation, and the
    // notifier fires again while data remains; EINTR retries without counting as a read.
    for (int reads = 0; reads < 16;) {
        const ssize_t count = ::recv(m_fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (count > 0) {
            ++reads;
            continue;
        }
        // A zero return is the peer's orderly end of sending; the descriptor stays open, so
        // packets still go out to it.
        if (count == 0) {
            m_reader->setEnabled(false); // an end stays readable
            m_finishedSending = true;
            emit finished();
            return;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            fail(errno);
        return;
    }
}

void WitsStation::sendUnsent()
{
    while (m_fd >= 0 && !m_unsent.isEmpty()) {
        const ssize_t count = ::send(m_fd, m_unsent.constData(), size_t(m_unsent.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (count >= 0) {
            // A partial send removes only what went, and the loop offers the rest until the kernel
            // answers EAGAIN.
            m_unsent.remove(0, count);
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            m_writer->setEnabled(true);
            return;
        } else if (errno != EINTR) {
            fail(errno);
            return;
        }
    }
    // Either everything went or the descriptor is closed, so there is nothing to wait for.
    m_writer->setEnabled(false);
}

// What the station had not taken yet was logged as sent, but for the bytes
// of a write that fails: the loss is told.
void WitsStation::fail(int error)
{
    // Measured before abort, which clears m_unsent. Example: 300 bytes left from earlier writes
    // plus a 100-byte write now failing gives bytesToWrite 400 and m_unlogged 100, so 300 are
    // reported lost.
    const qint64 unsent = std::max<qint64>(0, bytesToWrite() - m_unlogged);
    abort();
    QString reason = QString::fromLocal8Bit(std::strerror(error));
    if (unsent > 0)
        reason += QStringLiteral(" - %1 bytes not sent are lost").arg(unsent);
    emit failed(reason);
}
