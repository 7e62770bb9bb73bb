/*
 * Sends WITS packets over a serial port. The port is built on the first reopen with fixed line
 * settings and is opened write-only each time reopen runs. A failed open schedules another try
 * through reopenAfter. Port errors are logged, cleared and reported as a state change. isWorking
 * is true exactly while the port is open, and send succeeds only when one write takes the whole
 * packet.
 */
#include "session/WitsSerialChannel.h"

#include "base/IoErrorText.h"

#include <QSerialPort>

namespace {

// Delay in milliseconds before another open is tried after one fails.
constexpr int kRetryMs = 5000;

} // namespace

void WitsSerialChannel::makePort()
{
    m_port = new QSerialPort(this);
    m_port->setBaudRate(QSerialPort::Baud9600);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    connect(m_port, &QSerialPort::errorOccurred, this, &WitsSerialChannel::onError);
}

// A name without a folder is a device under /dev, a path is taken as it is.
void WitsSerialChannel::reopen()
{
    logEvent(QStringLiteral("open serial port '%1'").arg(settings().serialName));
    if (!m_port)
        makePort();
    if (m_port->isOpen())
        m_port->close();
    m_port->setPortName(settings().serialName);
    if (!m_port->open(QIODevice::WriteOnly))
        reopenAfter(kRetryMs);
    emit stateChanged();
}

void WitsSerialChannel::shutdown()
{
    logEvent(QStringLiteral("shutdown serial port"));
    if (m_port && m_port->isOpen())
        m_port->close();
}

bool WitsSerialChannel::send(const QByteArray& packet)
{
    return m_port && m_port->isOpen() && m_port->write(packet) == packet.size();
}

bool WitsSerialChannel::isWorking() const
{
    return m_port && m_port->isOpen();
}

void WitsSerialChannel::onError()
{
    if (m_port->error() != QSerialPort::NoError) {
        logError(ioErrorText(m_port->errorString()));
        // Resets error() to NoError, so the next errorOccurred signal is checked against a fresh
        // state rather than the old error.
        m_port->clearError();
    }
    emit stateChanged();
}
