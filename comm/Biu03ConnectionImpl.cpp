#include "comm/Biu03ConnectionImpl.h"

#include "comm/BiuUnitCommands.h"

#include <algorithm>
#include <utility>

namespace {

constexpr size_t kCounterLength = 9;   // the counter lies in payload bytes 5 to 8
constexpr size_t kReceiveBuffer = 256;
// The box sends a frame's bytes back to back (some 4 ms at 38,400 baud, a
// few more through a USB adapter): a frame whose line stays idle longer was
// cut short, and what comes next begins another.
constexpr int64_t kFrameGap = linkMilliseconds(100);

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
    , m_counter([this](const CounterEvent& event) { emitCounterEvent(event); })
    , m_sampler([this](const void* data, size_t size) { return writeFrame(data, size); }, m_clock)
{
}

bool Biu03Connection::Impl::queueFrame(std::string frame)
{
    // A load, whoever sends it, goes the one way loads go.
    if (loadedIccCounter(frame))
        return queueLoad(std::move(frame)) == CounterLoad::Queued;
    std::lock_guard lock(m_queueMutex);
    if (!m_portOpen || frame.empty())
        return false;
    if (m_queue.size() >= maxQueuedFrames)
        m_queue.pop_front();
    m_queue.push_back(std::move(frame));
    return true;
}

// A later load replaces one still waiting: the operator's last word counts.
Biu03Connection::CounterLoad Biu03Connection::Impl::queueLoad(std::string frame)
{
    std::lock_guard lock(m_queueMutex);
    if (!m_portOpen)
        return CounterLoad::NotConnected;
    if (m_counterSilent)
        return CounterLoad::UnitSilent;
    m_requestedLoad = std::move(frame);
    return CounterLoad::Queued;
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
    m_counterSilent = false;
    if (!open)
        m_queue.clear();
}

// The operator's latest load passes from the window to the counter protocol.
void Biu03Connection::Impl::takeRequestedLoad()
{
    std::optional<std::string> frame;
    {
        std::lock_guard lock(m_queueMutex);
        frame = std::exchange(m_requestedLoad, std::nullopt);
    }
    if (!frame)
        return;
    m_loadFrame = std::move(*frame);
    m_counter.loadRequested(*loadedIccCounter(m_loadFrame));
}

// Right after a fresh answer the waiting load goes; without one the counter
// protocol asks for one.
bool Biu03Connection::Impl::writeWaitingLoad()
{
    if (!m_counter.loadToWrite(now()))
        return false;
    writeFrame(m_loadFrame.data(), m_loadFrame.size());
    return true;
}

// A unit that stops answering refuses loads until it answers again.
void Biu03Connection::Impl::checkCounterSilence()
{
    m_counter.checkSilence(now());
    std::lock_guard lock(m_queueMutex);
    m_counterSilent = m_counter.silent();
}

void Biu03Connection::Impl::emitCounterEvent(const CounterEvent& event)
{
    m_owner->m_handOver.run([owner = m_owner, event] { emit owner->counterEvent(event); });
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
    m_counter.beginRun(now());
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
    takeRequestedLoad();
    m_counter.endRun(now());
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
        // Only a read that finds the line idle tells a pause: bytes that
        // waited for a busy reader came on time.
        if (got > 0)
            m_lastByteAt = now();
        else if (m_parser.inFrame && now() - m_lastByteAt > kFrameGap)
            dropBiuFrame(m_parser);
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
    takeRequestedLoad();
    checkCounterSilence();
    if (m_sampler.isIdle()) {
        if (writeWaitingLoad())
            return;
        if (const std::optional<std::string> frame = takeQueuedFrame()) {
            writeFrame(frame->data(), frame->size());
            return;
        }
        if (m_counter.pollDue(now())) {
            const std::string request = buildBiuRequest(kBiuDepthLogging, kBiuCounterCommand);
            writeFrame(request.data(), request.size());
            return;
        }
    }
    if (active && m_sampler.timeoutPassed())
        m_sampler.onTimeout();
}

bool Biu03Connection::Impl::writeFrame(const void* data, size_t size)
{
    static constexpr uint8_t sync[3] = {0xFF, 0xFF, 0xFF};
    m_port->write(sync, sizeof sync);
    m_port->write(data, size);
    m_awaitingReply = true;
    const std::string_view frame(static_cast<const char*>(data), size);
    // Polls and loads take part in the counter protocol whoever queued them.
    if (isCounterRequest(frame))
        m_counter.pollWritten(now());
    else if (const std::optional<uint32_t> loaded = loadedIccCounter(frame))
        m_counter.loadWritten(*loaded, now());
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
    // A shorter frame does not hold the counter: it goes out as a packet.
    if (biuPayloadLength(frame) < kCounterLength) {
        m_counter.heard();
        return false;
    }
    const uint32_t counter = readLittleEndian32(frame, 9);
    m_counter.answer(counter, now());
    {
        std::lock_guard lock(m_queueMutex);
        m_counterSilent = m_counter.silent();
    }
    m_owner->m_handOver.run([owner = m_owner, counter] { emit owner->onIccData(counter); });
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
