/*
 * Simulates a receiver box behind a pseudo-terminal. A line thread reads the program's bytes,
 * assembles frames and records each in m_frames. It answers identity, counter, service, sampler,
 * sample and tunnel requests from state that tests set through locked setters. Sample codes come
 * through a modeled ring buffer of kBufferSize slots: an acquisition start resets it, topUp moves
 * the produced count, and answerSamples reads slots by position. An optional CounterUnit model
 * takes depth-logging polls and loads instead, and its timed frames are sent at the start of each
 * reading turn. m_mutex guards the shared state and m_writeMutex serializes writes to the line.
 */
#include "tests/support/FakeReceiverBox.h"

#include "comm/QMixFrame.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace testsupport {

namespace {

constexpr uint8_t kInterfaceBlock = 0x4E;
constexpr uint8_t kDepthLogging = 0x4D;
constexpr uint8_t kTunnel = 0xB3;
constexpr uint64_t kBufferSize = 4096;
// The identity payload has 1 + 1 + 1 + 3 + 3 + 2 = 11 bytes, so by default the whole payload is
// sent.
constexpr int kIdentityLength = 11;

// Low byte first, size bytes, with higher bytes dropped: 0x123456 with size 2 gives 56 34.
void appendLittleEndian(QByteArray& bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes += char((value >> (8 * i)) & 0xFF);
}

void appendBigEndian24(QByteArray& bytes, uint32_t value)
{
    bytes += char((value >> 16) & 0xFF);
    bytes += char((value >> 8) & 0xFF);
    bytes += char(value & 0xFF);
}

// A frame with its check byte appended XORs to zero over its bytes, which is what feed tests.
uint8_t xorOf(const QByteArray& bytes)
{
    uint8_t check = 0;
    for (const char byte : bytes)
        check ^= uint8_t(byte);
    return check;
}

} // namespace

// Inverts current = code * scale + offset, rounds, and clamps to 24 bits: current 1.0 with scale
// 0.001 and offset 0 gives 1000, and a negative result gives 0.
std::vector<uint32_t> codesForCurrents(const std::vector<float>& currents, float scale, float offset)
{
    std::vector<uint32_t> codes;
    codes.reserve(currents.size());
    for (const float current : currents) {
        const double code = std::round((double(current) - offset) / scale);
        codes.push_back(uint32_t(std::clamp(code, 0.0, double(0xFFFFFF))));
    }
    return codes;
}

// The default service answers are in place before the thread starts, so the first service request
// finds them.
FakeReceiverBox::FakeReceiverBox()
{
    setCoefficients(1, 0.00103f, -0.04f);
    setCoefficients(2, 0.0268f, -10.5f);
    setCoefficients(3, 1.2104222e-6f, 0.0f);
    setCapacityBias(0.0f);

    if (m_line.isValid())
        m_thread = std::thread([this] { serve(); });
}

FakeReceiverBox::~FakeReceiverBox()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

// Takes m_writeMutex, as send does, so the close never overlaps a write.
void FakeReceiverBox::hangUp()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard lock(m_writeMutex);
    m_line.closeFar();
}

// Builds the same answer that setCoefficients(3, scale, offset) stores, for use with
// setCalibrationPayload.
QByteArray FakeReceiverBox::calibrationPayload(float scale, float offset)
{
    QByteArray data;
    appendLittleEndian(data, std::bit_cast<uint32_t>(scale), 4);
    appendLittleEndian(data, std::bit_cast<uint32_t>(offset), 4);
    return serviceAnswer(3, data);
}

// A zero byte, the parameter low byte first, then the data: parameter 3 with 8 data bytes gives 00
// 03 00 and then those bytes.
QByteArray FakeReceiverBox::serviceAnswer(uint16_t parameter, const QByteArray& data)
{
    QByteArray payload(1, '\0');
    appendLittleEndian(payload, parameter, 2);
    return payload + data;
}

// Nine bytes: five zeros, then the counter low byte first, so 0x01020304 ends in 04 03 02 01;
// handle builds a load's m_counter in the same layout.
QByteArray FakeReceiverBox::counterPayload(uint32_t counter)
{
    QByteArray payload(5, '\0');
    appendLittleEndian(payload, counter, 4);
    return payload;
}

// Duplicate addresses are kept: answerIdentity uses the last match and serialNumber the first,
// while setIdentityLength changes all matches.
void FakeReceiverBox::addUnit(uint8_t address, uint32_t hardware, uint32_t software, bool toolBus, uint16_t serial)
{
    std::lock_guard lock(m_mutex);
    m_units.push_back({address, hardware, software, toolBus, serial, kIdentityLength});
}

void FakeReceiverBox::setIdentityLength(uint8_t address, int payloadSize)
{
    std::lock_guard lock(m_mutex);
    for (Unit& unit : m_units)
        if (unit.address == address)
            unit.identityLength = payloadSize;
}

// Codes are indexed from m_signalStart, and positions past the end are served as 0.
void FakeReceiverBox::setSignal(std::vector<uint32_t> codes)
{
    std::lock_guard lock(m_mutex);
    m_signal = std::move(codes);
}

void FakeReceiverBox::setFreeRunning(bool on)
{
    std::lock_guard lock(m_mutex);
    m_freeRunning = on;
}

// Without free running, the produced count moves only by this call; an acquisition start sets it
// back to 0.
void FakeReceiverBox::produce(size_t count)
{
    std::lock_guard lock(m_mutex);
    m_produced += count;
}

void FakeReceiverBox::setSamplesPerAnswer(size_t count)
{
    std::lock_guard lock(m_mutex);
    m_perAnswer = count;
}

void FakeReceiverBox::setCalibrationPayload(QByteArray payload)
{
    std::lock_guard lock(m_mutex);
    m_serviceAnswers[3] = std::move(payload);
}

// The script is called with the running count of measurement requests, starting at 0.
void FakeReceiverBox::setMeasurementScript(MeasurementScript script)
{
    std::lock_guard lock(m_mutex);
    m_measurements = std::move(script);
}

// The channel number is also the service parameter the answer is stored under.
void FakeReceiverBox::setCoefficients(uint16_t channel, float slope, float offset)
{
    QByteArray data;
    appendLittleEndian(data, std::bit_cast<uint32_t>(slope), 4);
    appendLittleEndian(data, std::bit_cast<uint32_t>(offset), 4);
    std::lock_guard lock(m_mutex);
    m_serviceAnswers[channel] = serviceAnswer(channel, data);
}

void FakeReceiverBox::setCapacityBias(float bias)
{
    QByteArray data;
    appendLittleEndian(data, std::bit_cast<uint32_t>(bias), 4);
    std::lock_guard lock(m_mutex);
    m_serviceAnswers[4] = serviceAnswer(4, data);
}

// Keeps the service frames whose first two payload bytes, read low byte first, equal the
// parameter.
std::vector<BoxFrame> FakeReceiverBox::serviceFrames(uint16_t parameter) const
{
    std::vector<BoxFrame> found;
    for (const BoxFrame& frame : framesTo(kInterfaceBlock, 0xA0))
        if (frame.payload.size() >= 2 && (uint8_t(frame.payload[0]) | uint8_t(frame.payload[1]) << 8) == parameter)
            found.push_back(frame);
    return found;
}

// 0 when no unit sits at the interface-block address; a service write of parameter 8 changes it.
uint16_t FakeReceiverBox::serialNumber() const
{
    std::lock_guard lock(m_mutex);
    for (const Unit& unit : m_units)
        if (unit.address == kInterfaceBlock)
            return unit.serial;
    return 0;
}

void FakeReceiverBox::setSamplerAnswers(bool on)
{
    std::lock_guard lock(m_mutex);
    m_samplerAnswers = on;
}

uint64_t FakeReceiverBox::samplesServed() const
{
    std::lock_guard lock(m_mutex);
    return m_served;
}

void FakeReceiverBox::setCounterPayload(QByteArray payload)
{
    std::lock_guard lock(m_mutex);
    m_counter = std::move(payload);
}

void FakeReceiverBox::setTakesLoads(bool on)
{
    std::lock_guard lock(m_mutex);
    m_takesLoads = on;
}

// Replaces any earlier model with a new one; polls, loads and due frames are all timed by this
// clock.
void FakeReceiverBox::useCounterUnit(std::shared_ptr<const LinkClock> clock)
{
    std::lock_guard lock(m_mutex);
    m_counterUnit.emplace();
    m_unitClock = std::move(clock);
}

// use runs under m_mutex, so it must not call methods of this box that lock it.
void FakeReceiverBox::counterUnit(const std::function<void(CounterUnit&)>& use)
{
    std::lock_guard lock(m_mutex);
    if (m_counterUnit)
        use(*m_counterUnit);
}

// Under the lock, as the frame is recorded: a test that sees the frame finds
// the model has heard it.
bool FakeReceiverBox::takenByCounterUnit(const BoxFrame& frame)
{
    if (!m_counterUnit || frame.destination != kDepthLogging || !frame.checkOk)
        return false;
    const int64_t now = m_unitClock->nanoseconds();
    if (frame.command == 0x25) {
        m_counterUnit->poll(now);
        return true;
    }
    // A load is five bytes with a leading zero, then the counter low byte first: 00 04 03 02 01
    // loads 0x01020304.
    if (frame.command == 0x02 && frame.payload.size() == 5 && frame.payload[0] == '\0') {
        uint32_t counter = 0;
        for (int i = 4; i >= 1; --i)
            counter = counter << 8 | uint8_t(frame.payload[i]);
        m_counterUnit->load(counter, now);
        return true;
    }
    return false;
}

// Due frames are taken one at a time under the lock and sent outside it, so a byte-by-byte send
// never holds m_mutex; the loop ends when none is due.
void FakeReceiverBox::sendDueCounterFrames()
{
    for (;;) {
        std::optional<CounterUnit::Frame> due;
        {
            std::lock_guard lock(m_mutex);
            if (m_counterUnit)
                due = m_counterUnit->takeDue(m_unitClock->nanoseconds());
        }
        if (!due)
            return;
        sendCounterUnitFrame(*due);
        ++m_unitFramesSent;
    }
}

void FakeReceiverBox::sendCounterUnitFrame(const CounterUnit::Frame& frame)
{
    QByteArray bytes = frameBytes(kDepthLogging, 0x25, counterPayload(frame.counter));
    switch (frame.line) {
    case CounterUnit::Line::Whole: break;
    // The sync byte, the header and the status byte: the counter never comes.
    case CounterUnit::Line::CutShort: bytes.truncate(6); break;
    // XOR with 0x5A changes the check byte, so the frame no longer XORs to zero.
    case CounterUnit::Line::BadCheck: bytes.back() = char(bytes.back() ^ 0x5A); break;
    }
    // Sent in pieces, each byte is its own write, 1 ms apart.
    if (!m_inPieces) {
        send(bytes);
        return;
    }
    for (const char byte : bytes) {
        send(QByteArray(1, byte));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void FakeReceiverBox::setTool(Tool tool)
{
    std::lock_guard lock(m_mutex);
    m_tool = std::move(tool);
}

void FakeReceiverBox::setTunnelStatus(std::optional<uint8_t> status)
{
    std::lock_guard lock(m_mutex);
    m_tunnelStatus = status;
}

// Off, the line thread neither reads nor sends counter frames, so the program's bytes wait on the
// line.
void FakeReceiverBox::setReading(bool on)
{
    m_reading = on;
}

std::vector<BoxFrame> FakeReceiverBox::frames() const
{
    std::lock_guard lock(m_mutex);
    return m_frames;
}

// Any negative command matches every command.
std::vector<BoxFrame> FakeReceiverBox::framesTo(uint8_t destination, int command) const
{
    std::vector<BoxFrame> found;
    for (const BoxFrame& frame : frames())
        if (frame.destination == destination && (command < 0 || frame.command == command))
            found.push_back(frame);
    return found;
}

void FakeReceiverBox::clearFrames()
{
    std::lock_guard lock(m_mutex);
    m_frames.clear();
}

QByteArray FakeReceiverBox::received() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

// The last speed the program set with 0xA1, with its lowest bit cleared.
uint32_t FakeReceiverBox::lineSpeed() const
{
    std::lock_guard lock(m_mutex);
    return m_lineSpeed;
}

qint64 FakeReceiverBox::nowMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start).count();
}

// Counter frames are sent before each read, so with no traffic they go out within about one read
// wait. Raw bytes are recorded before parsing, so received() also holds bytes that never form a
// frame.
void FakeReceiverBox::serve()
{
    while (!m_stop) {
        if (!m_reading) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        sendDueCounterFrames();
        QByteArray bytes = m_line.readFar(1, 5);
        if (bytes.isEmpty())
            continue;
        bytes += m_line.readFar(4096, 0);
        {
            std::lock_guard lock(m_mutex);
            m_received += bytes;
        }
        for (const char byte : bytes)
            feed(uint8_t(byte));
    }
}

// A frame from the PC: sync bytes 0xFF, then destination, source, command,
// length (two bytes for the tunnel, counting the second), payload, XOR check.
void FakeReceiverBox::feed(uint8_t byte)
{
    // 0xFF counts as a sync byte only between frames; inside a frame it is data. The sync bytes go
    // into the frame's lead.
    if (m_partial.isEmpty() && byte == 0xFF) {
        m_lead += char(byte);
        return;
    }
    m_partial += char(byte);
    if (m_partial.size() < 4)
        return;
    const bool tunnel = uint8_t(m_partial[2]) == kTunnel;
    const int header = tunnel ? 5 : 4;
    if (m_partial.size() < header)
        return;
    // The tunnel's two length bytes count the second one, so 05 00 means four payload bytes; other
    // frames have one length byte that counts the payload itself.
    const int length = uint8_t(m_partial[3]) + (tunnel ? uint8_t(m_partial[4]) * 256 : 0);
    const int payloadSize = std::max(0, tunnel ? length - 1 : length);
    if (m_partial.size() < header + payloadSize + 1)
        return;

    BoxFrame frame;
    frame.destination = uint8_t(m_partial[0]);
    frame.source = uint8_t(m_partial[1]);
    frame.command = uint8_t(m_partial[2]);
    frame.payload = m_partial.mid(header, payloadSize);
    frame.bytes = m_partial;
    frame.lead = m_lead;
    // A frame with a bad check is recorded but never answered.
    frame.checkOk = xorOf(m_partial) == 0;
    frame.atMs = nowMs();
    m_partial.clear();
    m_lead.clear();
    bool taken = false;
    {
        std::lock_guard lock(m_mutex);
        m_frames.push_back(frame);
        taken = takenByCounterUnit(frame);
    }
    // A frame the counter model took gets no answer from the built-in counter logic.
    if (frame.checkOk && !taken)
        handle(frame);
}

// Identity (0x00) is answered for any address, loads and polls only at depth logging, and
// everything else only at the interface block.
void FakeReceiverBox::handle(const BoxFrame& frame)
{
    if (frame.command == 0x00) {
        answerIdentity(frame.destination);
        return;
    }
    if (frame.destination == kDepthLogging && frame.command == 0x02 && frame.payload.size() == 5
        && frame.payload[0] == '\0') {
        std::lock_guard lock(m_mutex);
        // A load gets no answer; without takesLoads the stored counter stays as it was.
        if (m_takesLoads)
            m_counter = QByteArray(5, '\0') + frame.payload.mid(1);
        return;
    }
    if (frame.destination == kDepthLogging && frame.command == 0x25) {
        QByteArray payload;
        {
            std::lock_guard lock(m_mutex);
            const bool present = std::any_of(m_units.begin(), m_units.end(),
                                             [](const Unit& unit) { return unit.address == kDepthLogging; });
            // A poll is answered only when a unit at the depth-logging address was added and a
            // counter payload is set.
            if (present)
                payload = m_counter;
        }
        if (!payload.isEmpty())
            sendFrame(kDepthLogging, 0x25, payload);
        return;
    }
    if (frame.destination != kInterfaceBlock)
        return;
    switch (frame.command) {
    case 0xA1: {
        std::lock_guard lock(m_mutex);
        // Four bytes low byte first, then the lowest bit is cleared: 115201 is stored as 115200.
        m_lineSpeed = uint32_t(uint8_t(frame.payload[0])) | uint32_t(uint8_t(frame.payload[1])) << 8
            | uint32_t(uint8_t(frame.payload[2])) << 16 | uint32_t(uint8_t(frame.payload[3])) << 24;
        m_lineSpeed &= ~1u;
        break;
    }
    case kTunnel: answerTunnel(frame); break;
    case 0x1F: answerSampler(frame); break;
    case 0xA0: answerService(frame); break;
    case 0x19: answerSamples(frame); break;
    default: break;
    }
}

void FakeReceiverBox::answerIdentity(uint8_t address)
{
    std::optional<Unit> unit;
    {
        std::lock_guard lock(m_mutex);
        for (const Unit& u : m_units)
            if (u.address == address)
                unit = u;
    }
    if (!unit)
        return;
    QByteArray payload;
    payload += '\0';
    payload += char(unit->toolBus ? 0x80 : 0x00);
    payload += '\0';
    appendBigEndian24(payload, unit->hardware);
    appendBigEndian24(payload, unit->software);
    appendLittleEndian(payload, unit->serial, 2);
    // left truncates the payload to the unit's identity length; a length of 11 or more sends it
    // whole.
    sendFrame(address, 0x00, payload.left(unit->identityLength));
}

void FakeReceiverBox::answerSampler(const BoxFrame& frame)
{
    QByteArray payload;
    {
        std::lock_guard lock(m_mutex);
        if (!m_samplerAnswers || frame.payload.isEmpty())
            return;
        const uint8_t what = uint8_t(frame.payload[0]);
        // 0x01 starts an acquisition, 0x08 is only acknowledged, 0x04 reports the reader's and the
        // producer's positions, and anything else gets no answer.
        if (what == 0x01) {
            // Acquisition restarts the buffer at position 0 with the next samples of the signal.
            m_signalStart = std::min<size_t>(m_signal.size(), m_signalStart + m_readTo);
            m_produced = 0;
            m_readTo = 0;
            m_acquiring = true;
            topUp();
            payload = QByteArray::fromHex("0001");
        } else if (what == 0x08) {
            payload = QByteArray::fromHex("0008");
        } else if (what == 0x04) {
            topUp();
            payload = QByteArray::fromHex("0004");
            // Both positions are taken modulo the buffer: readTo 5000 reports 904, and produced
            // 5100 reports 1004.
            appendLittleEndian(payload, uint32_t(m_readTo % kBufferSize), 2);
            appendLittleEndian(payload, uint32_t(m_produced % kBufferSize), 2);
        } else {
            return;
        }
    }
    sendFrame(kInterfaceBlock, frame.command, payload);
}

// The m_samplerAnswers switch silences service answers too. Parameter 0 returns the next scripted
// codes. A known parameter is read when no value follows and silently set when one does. Parameter
// 8 with two bytes sets the interface-block serial without an answer. Other parameters get no
// answer.
void FakeReceiverBox::answerService(const BoxFrame& frame)
{
    QByteArray payload;
    {
        std::lock_guard lock(m_mutex);
        if (!m_samplerAnswers || frame.payload.size() < 2)
            return;
        const uint16_t parameter = uint16_t(uint8_t(frame.payload[0]) | uint8_t(frame.payload[1]) << 8);
        const QByteArray value = frame.payload.mid(2);
        if (parameter == 0) {
            const Codes codes = m_measurements ? m_measurements(m_measurementCount) : Codes{};
            ++m_measurementCount;
            QByteArray data;
            appendLittleEndian(data, codes.voltage, 2);
            appendLittleEndian(data, codes.current, 2);
            appendLittleEndian(data, codes.pressure, 4);
            payload = serviceAnswer(0, data);
        } else if (m_serviceAnswers.count(parameter)) {
            if (!value.isEmpty()) {
                m_serviceAnswers[parameter] = serviceAnswer(parameter, value);
                return;
            }
            payload = m_serviceAnswers[parameter];
        } else if (parameter == 8 && value.size() >= 2) {
            for (Unit& unit : m_units)
                if (unit.address == kInterfaceBlock)
                    unit.serial = uint16_t(uint8_t(value[0]) | uint8_t(value[1]) << 8);
            return;
        } else {
            return;
        }
    }
    sendFrame(kInterfaceBlock, 0xA0, payload);
}

void FakeReceiverBox::answerSamples(const BoxFrame& frame)
{
    QByteArray payload;
    {
        std::lock_guard lock(m_mutex);
        if (!m_samplerAnswers || !m_acquiring || frame.payload.size() < 2)
            return;
        // Unlike the other fields, the position comes high byte first: 01 2C is 300.
        const uint64_t position = uint64_t(uint8_t(frame.payload[0])) << 8 | uint8_t(frame.payload[1]);
        // A request asked again because its answer came late finds its slots
        // as they were: a box sampling 50 times a second has not written them anew.
        if (position == m_readTo % kBufferSize)
            topUp();
        // The newest buffer slot at that position; none before the first wrap.
        const uint64_t back = (m_produced - position) % kBufferSize;
        // With 5000 produced and position 900, back is 4100 % 4096 = 4, so start is 4996 and up to
        // 4 samples go out. With 100 produced and position 200, back is 3996, which is more than
        // 100, so nothing goes out.
        const uint64_t start = back <= m_produced ? m_produced - back : m_produced;
        const uint64_t count = std::min<uint64_t>(m_perAnswer, m_produced - start);
        payload += '\0';
        payload += frame.payload.left(2);
        for (uint64_t k = start; k < start + count; ++k) {
            const size_t index = m_signalStart + k;
            appendLittleEndian(payload, index < m_signal.size() ? m_signal[index] : 0, 3);
            payload += '\0';   // status
        }
        // Only samples past m_readTo count as served: with readTo 4998, start 4996 and count 4,
        // served grows by 2.
        m_served += start + count - std::clamp(m_readTo, start, start + count);
        m_readTo = std::max(m_readTo, start + count);
    }
    sendFrame(kInterfaceBlock, 0x19, payload);
}

// Free running, the buffer holds the signal up to one buffer ahead of the reader.
void FakeReceiverBox::topUp()
{
    if (!m_freeRunning || !m_acquiring)
        return;
    const uint64_t available = m_signal.size() - std::min(m_signal.size(), m_signalStart);
    // The produced count never falls, and it is capped by what is left of the signal and by readTo
    // + 4095: readTo 0 with a long signal gives 4095.
    m_produced = std::max(m_produced, std::min<uint64_t>(available, m_readTo + kBufferSize - 1));
}

void FakeReceiverBox::answerTunnel(const BoxFrame& frame)
{
    Tool tool;
    std::optional<uint8_t> status;
    {
        std::lock_guard lock(m_mutex);
        tool = m_tool;
        status = m_tunnelStatus;
    }
    // A set status replaces any tool answer with that single byte.
    if (status) {
        sendFrame(kInterfaceBlock, kTunnel, QByteArray(1, char(*status)));
        return;
    }
    // No tool, or a payload that does not parse, gets no answer; otherwise each reply the tool
    // returns goes out as its own tunnel frame.
    QMixFrameParser parser;
    if (!tool || !parser.parse(frame.payload.toStdString(), false))
        return;
    for (const QMixMessage& reply : tool(parser.message()))
        sendFrame(kInterfaceBlock, kTunnel, QByteArray::fromStdString(encodeQMixFrame(reply, false)));
}

void FakeReceiverBox::sendFrame(uint8_t source, uint8_t command, const QByteArray& payload)
{
    send(frameBytes(source, command, payload));
}

// A leading 0xFF, then 0xC6, source, command, length (two bytes for the tunnel, counting the
// second), payload and check. A two-byte payload outside the tunnel makes an 8-byte frame.
QByteArray FakeReceiverBox::frameBytes(uint8_t source, uint8_t command, const QByteArray& payload)
{
    const bool tunnel = command == kTunnel;
    const int length = int(payload.size()) + (tunnel ? 1 : 0);
    QByteArray frame;
    frame += char(0xC6);
    frame += char(source);
    frame += char(command);
    frame += char(length & 0xFF);
    if (tunnel)
        frame += char(length >> 8);
    frame += payload;
    // The check covers the bytes from 0xC6 through the payload, not the leading 0xFF.
    frame += char(xorOf(frame));
    return QByteArray(1, char(0xFF)) + frame;
}

// Counter frames and answers both go out through here, so m_writeMutex keeps hangUp's close from
// landing mid-write.
void FakeReceiverBox::send(const QByteArray& bytes)
{
    std::lock_guard lock(m_writeMutex);
    m_line.writeFar(bytes);
}

} // namespace testsupport
