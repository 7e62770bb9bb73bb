/*
 * Wraps a real SerialPort and forwards each call to it, while PortLog records selected calls as
 * text with a steady-clock time. A call matching the text set by holdAt() blocks its thread inside
 * add() until release(), and waitUntilHeld() tells the test it got there. RecordingPort copies its
 * own settings into the wrapped port before open and each apply.
 */
#include "tests/support/RecordingPort.h"

#include <QByteArray>

namespace testsupport {

namespace {

QString hexOf(const void* data, size_t size)
{
    // Uppercase hex separated by spaces: bytes 0x4E and 0x46 give "4E 46".
    return QString::fromLatin1(QByteArray(static_cast<const char*>(data), qsizetype(size)).toHex(' ').toUpper());
}

} // namespace

void PortLog::add(const QString& call)
{
    std::unique_lock lock(m_mutex);
    m_calls.push_back({call, std::chrono::steady_clock::now()});
    // Only an exact text match holds; every other call is logged and returns at once.
    if (call != m_hold)
        return;
    m_held = true;
    m_changed.notify_all();
    // wait() releases the mutex while blocked, so release() and the getters can take it.
    m_changed.wait(lock, [&] { return m_hold.isEmpty(); });
}

QStringList PortLog::calls() const
{
    std::lock_guard lock(m_mutex);
    QStringList texts;
    for (const PortCall& call : m_calls)
        texts << call.text;
    return texts;
}

std::vector<PortCall> PortLog::timedCalls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

void PortLog::holdAt(const QString& call)
{
    std::lock_guard lock(m_mutex);
    m_hold = call;
    // Cleared so that a hold reached earlier does not satisfy the next waitUntilHeld().
    m_held = false;
}

bool PortLog::waitUntilHeld()
{
    std::unique_lock lock(m_mutex);
    // False when no held call arrived within ten seconds.
    return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_held; });
}

void PortLog::release()
{
    std::lock_guard lock(m_mutex);
    m_hold.clear();
    m_changed.notify_all();
}

RecordingPort::RecordingPort(std::unique_ptr<SerialPort> port, std::shared_ptr<PortLog> log)
    : SerialPort(port->settings)
    , m_port(std::move(port))
    , m_log(std::move(log))
{
}

bool RecordingPort::open()
{
    passSettingsOn();
    return m_port->open();
}

void RecordingPort::close()
{
    m_port->close();
}

bool RecordingPort::isOpen() const
{
    return m_port->isOpen();
}

void RecordingPort::cancel()
{
    m_log->add(QStringLiteral("cancel"));
    m_port->cancel();
}

std::wstring RecordingPort::errorString() const
{
    return m_port->errorString();
}

bool RecordingPort::purge(bool rx, bool tx)
{
    return m_port->purge(rx, tx);
}

uint32_t RecordingPort::bytesAvailable()
{
    return m_port->bytesAvailable();
}

size_t RecordingPort::write(const void* data, size_t size)
{
    // Logged before the wrapped write, so a hold on this text stops the program before any byte is
    // sent.
    m_log->add(QStringLiteral("write ") + hexOf(data, size));
    return m_port->write(data, size);
}

size_t RecordingPort::read(void* buffer, size_t size)
{
    const size_t got = m_port->read(buffer, size);
    if (got > 0)
        m_log->add(QStringLiteral("read ") + hexOf(buffer, got));
    return got;
}

bool RecordingPort::applySettings()
{
    passSettingsOn();
    return m_port->applySettings();
}

bool RecordingPort::applyTimeouts()
{
    passSettingsOn();
    return m_port->applyTimeouts();
}

bool RecordingPort::lineLost() const
{
    return m_port->lineLost();
}

void RecordingPort::passSettingsOn()
{
    m_port->settings = settings;
}

} // namespace testsupport
