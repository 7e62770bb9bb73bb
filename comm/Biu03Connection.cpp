#include "comm/Biu03Connection.h"

#include "comm/Biu03ConnectionImpl.h"
#include "comm/BiuUnitCommands.h"
#include "comm/QMixFrame.h"
#include "comm/QMixToken.h"

#include <QDeadlineTimer>

namespace {

// How long stop() lets a run end by itself, so that the frame returning the
// box to 38400 baud still goes out, before it cancels blocked I/O: one write
// time-out of the line.
constexpr int kStopGraceMs = 500;

// The value of "vr_binmode" in a local command; empty when the text has none.
std::optional<bool> binaryModeCommand(const std::string& text)
{
    const QMixTokenList tokens = tokenizeQMixText(text);
    const QMixToken* token = findQMixToken(tokens, "vr_binmode");
    if (!token)
        return std::nullopt;
    return qmixTokenIntValue(*token) > 0;
}

} // namespace

Biu03Connection::Biu03Connection(QObject* parent, std::shared_ptr<const LinkClock> clock,
                                 const PortFactory& portFactory)
    : QThread(parent)
    , m_impl(std::make_unique<Impl>(this, clock ? std::move(clock) : steadyLinkClock(),
                                    portFactory ? portFactory(biuLineSettings({})) : createSerialPort(biuLineSettings({}))))
{
    registerZezozeMessageType();
}

Biu03Connection::~Biu03Connection()
{
    stop();
}

void Biu03Connection::start(const QString& portName)
{
    if (!m_runEnded.load(std::memory_order_acquire))
        return; // the last run is still under way
    m_modeFlags = 0;
    m_devices.clear();
    m_portName = portName;
    QThread::start();
    emit modeFlagsChanged();
}

void Biu03Connection::stop()
{
    requestInterruption();
    if (wait(QDeadlineTimer(kStopGraceMs)))
        return;
    m_impl->cancelPortIo();
    wait();
}

void Biu03Connection::setSampleSink(RawSampleSink sink)
{
    m_impl->setSampleSink(std::move(sink));
}

bool Biu03Connection::queueFrame(std::string frame)
{
    return m_impl->queueFrame(std::move(frame));
}

bool Biu03Connection::send(const QMixMessage& message)
{
    if (!isLocalQMixMessage(message))
        return queueFrame(buildBiuFrame(kBiuInterfaceBlock, kBiuTunnelCommand, encodeQMixFrame(message, true)));
    if (const std::optional<bool> binary = binaryModeCommand(message.text))
        m_binaryMode = *binary;
    return true;
}

bool Biu03Connection::sendDisplayText(std::string_view text)
{
    return queueFrame(buildDisplayTextFrame(text));
}

bool Biu03Connection::sendDisplayValue(int parameterId, double value)
{
    return queueFrame(buildDisplayValueFrame(parameterId, value));
}

Biu03Connection::CounterLoad Biu03Connection::setIccCounter(uint32_t counter)
{
    if (counter > iccCounterLimit())
        return CounterLoad::TooLarge;
    return m_impl->queueLoad(buildIccCounterFrame(counter, m_devices));
}

uint32_t Biu03Connection::iccCounterLimit() const
{
    return ::iccCounterLimit(m_devices);
}

bool Biu03Connection::setIccInverse(bool inverse)
{
    return queueFrame(buildIccInverseFrame(inverse));
}

bool Biu03Connection::toggleMode(uint8_t mode)
{
    if (!(m_modeFlags.load() & mode) && m_modeGate && !m_modeGate())
        return false;
    const bool blockPresent = m_devices.contains(kBiuInterfaceBlock);
    uint8_t current = m_modeFlags.load();
    uint8_t next = 0;
    do {
        next = current ^ mode;
        if (next & (PulseTestMode | SamplingMode)) {
            if (blockPresent)
                next |= SetUpRequested;
            else
                next &= uint8_t(~(PulseTestMode | SamplingMode));
            if (mode == SamplingMode)
                next &= uint8_t(~PulseTestMode);
            if (mode == PulseTestMode)
                next &= uint8_t(~SamplingMode);
        }
        // The link thread clears SetUpRequested meanwhile; never undo that.
    } while (!m_modeFlags.compare_exchange_weak(current, next));
    emit modeFlagsChanged();
    return next & mode;
}

void Biu03Connection::emitState(bool state, const QString& reason)
{
    m_handOver.run([this, state, reason] { emit stateChanged(state, reason); });
}

void Biu03Connection::run()
{
    m_runEnded.store(false, std::memory_order_relaxed);
    const bool opened = m_impl->openPort(m_portName);
    m_impl->dropToolBus();
    QString reason;
    if (!opened) {
        reason = tr("Can't open serial port %1. %2.").arg(m_portName, m_impl->portError());
    } else {
        // The run's times start before it is announced: what a listener does
        // on the news (a poll's wait, a clock moved) counts from there.
        m_impl->beginRun();
        emitState(true, m_portName);
        while (!isInterruptionRequested() && !m_impl->lineLost())
            m_impl->pass();
        if (m_impl->lineLost())
            reason = tr("Serial port %1 closed: %2").arg(m_portName, m_impl->portError());
    }
    // What the run's end does to the loads is told before the end itself.
    m_impl->endRun();
    emitState(false, reason);
    m_runEnded.store(true, std::memory_order_release);
}
