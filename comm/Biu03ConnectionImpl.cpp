#include "comm/Biu03ConnectionImpl.h"

#include "comm/BiuUnitCommands.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int64_t kCounterPollMs = 700;
constexpr int64_t kCounterSearchMs = 5000;
constexpr size_t kCounterLength = 9;   // the counter lies in payload bytes 5 to 8
constexpr size_t kReceiveBuffer = 256;

QString tunnelStatusText(uint8_t status)
{
    switch (status) {
    case 1: return QStringLiteral("master is down");
    case 2: return QStringLiteral("buffer overflow");
    default: return QStringLiteral("unknown error: %1").arg(status);
    }
}

} // namespace

Biu03Connection::Impl::Impl(Biu03Connection* owner, std::shared_ptr<const LinkClock> clock,
                            std::unique_ptr<SerialPort> linePort)
    : m_owner(owner)
    , m_clock(std::move(clock))
    , m_port(std::move(linePort))
    , m_iccDeadline(m_clock->nanoseconds() + linkMilliseconds(1000))
    , m_sampler([this](const void* data, size_t size) { return writeFrame(data, size); }, m_clock)
{
}

bool Biu03Connection::Impl::queueFrame(std::string frame)
{
    std::lock_guard lock(m_queueMutex);
    if (!m_portOpen || frame.empty())
        return false;
    if (m_queue.size() >= maxQueuedFrames)
        m_queue.pop_front();
    m_queue.push_back(std::move(frame));
    return true;
}

std::optional<std::string> Biu03Connection::Impl::takeQueuedFrame()
{
    // Taken out before writing, so that frames queued meanwhile can never
    // push a different frame out in its place.
    std::lock_guard lock(m_queueMutex);
    if (m_queue.empty())
        return std::nullopt;
    std::string frame = std::move(m_queue.front());
    m_queue.pop_front();
    return frame;
}

// Under the queue's lock: a frame is either queued while the port is open,
// or refused; none slips in as a run ends and waits for the next.
void Biu03Connection::Impl::setPortOpen(bool open)
{
    std::lock_guard lock(m_queueMutex);
    m_portOpen = open;
    if (!open)
        m_queue.clear();
}

bool Biu03Connection::Impl::openPort(const QString& portName)
{
    m_port->settings.portName = portName.toStdString();
    m_port->settings.readTimeout = 10;
    if (m_port->isOpen())
        m_port->applyTimeouts();
    const bool opened = m_port->open();
    setPortOpen(opened);
    return opened;
}

QString Biu03Connection::Impl::portError() const
{
    return QString::fromStdWString(m_port->errorString());
}

void Biu03Connection::Impl::dropToolBus()
{
    if (!m_qmixLinkUp)
        return;
    m_owner->setConnected(false);
    m_qmixLinkUp = false;
}

void Biu03Connection::Impl::beginRun()
{
    m_sampler.reset();
    m_parser = BiuFrameParser{};
    m_awaitingReply = false;
    m_iccSeen = false;
    m_iccDeadline = now() + linkMilliseconds(kCounterSearchMs);
}

void Biu03Connection::Impl::pass()
{
    uint8_t flags = m_owner->m_modeFlags.load();
    if (flags & SetUpRequested) {
        // Read and cleared in one step, before the set-up's first write: a
        // switch made meanwhile asks for a set-up of its own.
        flags = m_owner->m_modeFlags.fetch_and(uint8_t(~SetUpRequested));
        m_sampler.start(flags & PulseTestMode);
    }
    m_awaitingReply = false;
    readStep();
    writeStep(flags & (PulseTestMode | SamplingMode));
    if (m_awaitingReply)
        readStep();
}

void Biu03Connection::Impl::endRun()
{
    dropToolBus();
    setPortOpen(false);
    if (!m_port->isOpen())
        return;
    if (m_port->lineLost()) {
        // Nothing reaches a line that is gone; closing lets a new Connect open it again.
        m_port->close();
        return;
    }
    if (m_port->settings.baudRate != kBiuDefaultBaudRate) {
        const std::string restore = buildLineSpeedFrame(kBiuDefaultBaudRate | 1);
        writeFrame(restore.data(), restore.size());
    }
    m_port->close();
}

void Biu03Connection::Impl::readStep()
{
    int attempts = m_parser.inFrame || m_awaitingReply ? 5 : 1;
    uint8_t buffer[kReceiveBuffer];
    while (attempts-- > 0 && !m_owner->isInterruptionRequested()) {
        const size_t got = m_port->read(buffer, std::min(biuBytesWanted(m_parser), sizeof buffer));
        for (size_t i = 0; i < got; ++i) {
            if (feedBiuParser(m_parser, buffer[i])) {
                dispatch(m_parser.frame);
                m_awaitingReply = false;
            }
        }
        if (got > 0 && !m_parser.inFrame)
            return;
    }
}

void Biu03Connection::Impl::writeStep(bool active)
{
    // With both modes off nothing would ever answer or time out the
    // sampler's wait, and the queue would stand still behind it.
    if (!active && !m_sampler.isIdle())
        m_sampler.goIdle();
    if (m_sampler.isIdle()) {
        if (const std::optional<std::string> frame = takeQueuedFrame()) {
            writeFrame(frame->data(), frame->size());
            return;
        }
        if (now() >= m_iccDeadline) {
            pollCounter();
            return;
        }
    }
    if (active && m_sampler.timeoutPassed())
        m_sampler.onTimeout();
}

void Biu03Connection::Impl::pollCounter()
{
    m_iccDeadline = now() + linkMilliseconds(m_iccSeen ? kCounterPollMs : kCounterSearchMs);
    const std::string request = buildBiuRequest(kBiuDepthLogging, kBiuCounterCommand);
    writeFrame(request.data(), request.size());
    m_loadPolled = m_loadedCounter.has_value();
}

bool Biu03Connection::Impl::writeFrame(const void* data, size_t size)
{
    static constexpr uint8_t sync[3] = {0xFF, 0xFF, 0xFF};
    m_port->write(sync, sizeof sync);
    m_port->write(data, size);
    m_awaitingReply = true;
    const std::string_view frame(static_cast<const char*>(data), size);
    // The unit's answer to the next poll is the first report after the load, whoever queued it.
    if (const std::optional<uint32_t> loaded = loadedIccCounter(frame)) {
        m_loadedCounter = loaded;
        m_loadedAt = now();
        m_loadPolled = false;
    }
    // The box switches after this frame; the PC follows right behind it.
    const std::optional<uint32_t> speed = requestedLineSpeed(frame);
    if (speed && *speed != 0 && *speed != m_port->settings.baudRate) {
        m_port->settings.baudRate = *speed;
        if (m_port->isOpen())
            m_port->applySettings();
    }
    return true;
}

void Biu03Connection::Impl::dispatch(const ZezozeMessage& frame)
{
    const uint8_t source = uint8_t(frame[1]);
    const uint8_t command = uint8_t(frame[2]);
    if (source == kBiuInterfaceBlock) {
        if (m_sampler.onFrame(frame))
            return;
        if (command == kBiuTunnelCommand) {
            dispatchTunnel(frame);
            return;
        }
    } else if (source == kBiuDepthLogging && command == kBiuCounterCommand) {
        if (dispatchCounter(frame))
            return;
    }
    m_owner->m_handOver.run([owner = m_owner, frame] { emit owner->onPacket(frame); });
}

bool Biu03Connection::Impl::dispatchCounter(const ZezozeMessage& frame)
{
    m_iccSeen = true;
    // A shorter frame does not hold the counter: it goes out as a packet.
    if (biuPayloadLength(frame) < kCounterLength)
        return false;
    m_iccDeadline = now() + linkMilliseconds(kCounterPollMs);
    // A report before the load's poll answers an earlier poll: the unit's count before the load.
    std::optional<uint32_t> loaded;
    if (std::exchange(m_loadPolled, false))
        loaded = std::exchange(m_loadedCounter, std::nullopt);
    const CounterReading reading{readLittleEndian32(frame, 9), now(), loaded, loaded ? m_loadedAt : 0};
    m_owner->m_handOver.run([owner = m_owner, reading] {
        emit owner->onIccData(reading.counter);
        emit owner->counterRead(reading);
    });
    return true;
}

void Biu03Connection::Impl::dispatchTunnel(const ZezozeMessage& frame)
{
    const size_t length = biuPayloadLength(frame);
    if (length == 0)
        return;
    if (length == 2) {
        m_owner->reportError(tunnelStatusText(uint8_t(frame[5])));
        return;
    }
    if (!m_qmixLinkUp) {
        m_owner->setConnected(true);
        m_qmixLinkUp = true;
    }
    if (m_qmixParser.parse(std::string_view(frame).substr(5, length - 1), m_owner->m_binaryMode.load()))
        m_owner->deliver(m_qmixParser.message());
    else
        m_owner->reportError(QStringLiteral("parser error: ")
                             + QString::fromUtf8(qmixFrameErrorText(m_qmixParser.error)));
}
