/*
 * Drives a pressure sampler through the interface block as a state machine: identity, then
 * calibration coefficients when the block's software has them, then acquisition set-up and an
 * optional pulse-test set-up, then buffer-position and sample reads. Each state writes its command
 * on entry and restarts a wait of m_timeoutMs from m_deadline. onTimeout repeats the current
 * command, or starts a sample read from Idle. onFrame accepts only the answer the current state
 * expects and moves on. Samples are scaled by m_scale and m_offset and passed to m_sink, flagged
 * when they are the first batch after a set-up.
 */
#include "comm/PsbSampler.h"

#include "base/LinearFit.h"
#include "comm/BiuDevices.h"
#include "comm/BiuFrame.h"
#include "comm/BiuUnitCommands.h"
#include "comm/PsbService.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr uint8_t kIdentityCommand = 0x00;
constexpr uint8_t kSamplerCommand = 0x1F;
constexpr uint8_t kSamplesCommand = 0x19;

constexpr uint8_t kAcquisitionSetUp = 0x01;
constexpr uint8_t kPulseTestSetUp = 0x08;
constexpr uint8_t kBufferPositions = 0x04;

constexpr int64_t kSetUpTimeoutMs = 30;
constexpr int64_t kReadTimeoutMs = 100;
constexpr int64_t kRestMs = 80;
constexpr uint32_t kMinimumRead = 9;   // fewer new samples than this: rest first

// One command frame to the interface block, built without allocating.
struct Command {
    std::array<uint8_t, 8> bytes{};
    size_t size = 0;
};

// Layout: block, PC address, command, payload length, payload, then the XOR of all the bytes
// before it. The longest payload used here is two bytes, giving seven of the eight bytes.
Command commandFrame(uint8_t command, std::initializer_list<uint8_t> payload)
{
    Command frame;
    frame.bytes[0] = kBiuInterfaceBlock;
    frame.bytes[1] = kBiuPcAddress;
    frame.bytes[2] = command;
    frame.bytes[3] = uint8_t(payload.size());
    std::copy(payload.begin(), payload.end(), frame.bytes.begin() + 4);
    frame.size = 4 + payload.size();
    uint8_t check = 0;
    for (size_t i = 0; i < frame.size; ++i)
        check ^= frame.bytes[i];
    frame.bytes[frame.size++] = check;
    return frame;
}

// Converted so that bytes above 0x7F are not sign-extended when compared or shifted.
uint8_t byteAt(const std::string& frame, size_t index)
{
    return uint8_t(frame[index]);
}

// The answer to a state's command: its command byte, its least payload
// length and, for the sampler commands, the echoed sub-command in f[5].
struct Answer {
    uint8_t command;
    size_t minimumLength;
    int subCommand;   // -1: none
};

// Idle never reaches here, because onFrame returns before calling this.
Answer expectedAnswer(uint32_t state)
{
    switch (state) {
    case PsbSampler::WaitIdentity: return {kIdentityCommand, 10, -1};
    // A full answer: status, parameter, index, scale and offset as float32.
    case PsbSampler::WaitCalibration: return {kPsbServiceCommand, 11, PsbPressureCoefficients};
    case PsbSampler::WaitAcquisitionSetUp: return {kSamplerCommand, 2, kAcquisitionSetUp};
    case PsbSampler::WaitPulseTestSetUp: return {kSamplerCommand, 2, kPulseTestSetUp};
    case PsbSampler::WaitBufferPosition: return {kSamplerCommand, 6, kBufferPositions};
    case PsbSampler::WaitSamples: return {kSamplesCommand, 0, -1};
    default: return {0, 0, -1};
    }
}

} // namespace

PsbSampler::PsbSampler(Writer writer, std::shared_ptr<const LinkClock> clock)
    : m_writer(std::move(writer))
    , m_clock(std::move(clock))
{
}

void PsbSampler::reset()
{
    m_state = Idle;
    m_timeoutMs = 1000;
    // The wait starts from now; the 1000 ms time-out only matters until start() replaces it.
    m_deadline = m_clock->nanoseconds();
    m_readPosition = 0;
    m_pulseTest = false;
}

void PsbSampler::start(bool pulseTest)
{
    m_pulseTest = pulseTest;
    enterState(WaitIdentity, kReadTimeoutMs);
}

void PsbSampler::goIdle()
{
    m_state = Idle;
    restartWait(kRestMs);
}

// The command goes out before the wait restarts, so the time-out counts from the write.
void PsbSampler::enterState(uint32_t state, int64_t timeoutMs)
{
    m_state = state;
    writeCommand();
    restartWait(timeoutMs);
}

void PsbSampler::restartWait(int64_t timeoutMs)
{
    m_timeoutMs = timeoutMs;
    m_deadline = m_clock->nanoseconds();
}

void PsbSampler::writeCommand()
{
    Command frame;
    switch (m_state) {
    case WaitIdentity: frame = commandFrame(kIdentityCommand, {}); break;
    case WaitCalibration: frame = commandFrame(kPsbServiceCommand, {PsbPressureCoefficients, 0x00}); break;
    case WaitAcquisitionSetUp: frame = commandFrame(kSamplerCommand, {kAcquisitionSetUp, 0x32}); break;
    case WaitPulseTestSetUp: frame = commandFrame(kSamplerCommand, {kPulseTestSetUp}); break;
    case WaitBufferPosition: frame = commandFrame(kSamplerCommand, {kBufferPositions}); break;
    case WaitSamples:
        // The read position goes out high byte first.
        frame = commandFrame(kSamplesCommand, {uint8_t(m_readPosition >> 8), uint8_t(m_readPosition & 0xFF)});
        break;
    default: return;
    }
    m_writer(frame.bytes.data(), frame.size);
}

// From Idle, the end of the rest starts a sample read at m_readPosition, without asking for the
// buffer position again. In any other state the command is rewritten and the wait restarts with
// the same time-out.
void PsbSampler::onTimeout()
{
    if (m_state == Idle) {
        enterState(WaitSamples, kReadTimeoutMs);
        return;
    }
    writeCommand();
    m_deadline = m_clock->nanoseconds();
}

bool PsbSampler::onFrame(const std::string& frame)
{
    // Frames shorter than five bytes are refused before any byte is read.
    if (m_state == Idle || frame.size() < 5)
        return false;
    const Answer answer = expectedAnswer(m_state);
    const size_t length = biuPayloadLength(frame);
    // The frame must hold the stated payload plus five more bytes.
    if (byteAt(frame, 2) != answer.command || length < answer.minimumLength || frame.size() < length + 5)
        return false;
    // The sampler commands echo their sub-command as the first payload byte.
    if (answer.subCommand >= 0 && byteAt(frame, 5) != answer.subCommand)
        return false;

    switch (m_state) {
    case WaitIdentity:
        takeIdentity(frame);
        break;
    case WaitCalibration:
        // A calibration answer with a nonzero byte 6 is refused, so the time-out asks again.
        if (byteAt(frame, 6) != 0x00)
            return false;
        takeCalibration(frame);
        break;
    case WaitAcquisitionSetUp:
        m_readPosition = 0;
        m_newAcquisition = true;
        enterState(m_pulseTest ? WaitPulseTestSetUp : WaitBufferPosition, kSetUpTimeoutMs);
        break;
    case WaitPulseTestSetUp:
        enterState(WaitBufferPosition, kSetUpTimeoutMs);
        break;
    case WaitBufferPosition: {
        // The difference of the two 16-bit positions is masked, so it wraps correctly only while
        // bufferSize is a power of two. For example, positions 3 and 1 give bufferSize - 2, not a
        // negative count.
        const uint32_t waiting = (uint32_t(readLittleEndian16(frame, 8)) - readLittleEndian16(frame, 6)) & (bufferSize - 1);
        // Fewer than kMinimumRead waiting: rest kRestMs in Idle, after which onTimeout reads
        // samples directly.
        if (waiting < kMinimumRead) {
            m_state = Idle;
            restartWait(kRestMs);
        } else {
            enterState(WaitSamples, kReadTimeoutMs);
        }
        break;
    }
    case WaitSamples:
        takeSamples(frame);
        break;
    }
    return true;
}

void PsbSampler::takeIdentity(const std::string& frame)
{
    m_scale = defaultScale;
    if (m_pulseTest) {
        m_offset = pulseTestOffset;
        enterState(WaitAcquisitionSetUp, kSetUpTimeoutMs);
        return;
    }
    m_offset = 0.0f;
    // Older block software has no coefficients to read, so set-up follows the identity directly.
    const bool calibrated = decodeBiuVersion(frame).software >= firstCalibratedSoftware;
    enterState(calibrated ? WaitCalibration : WaitAcquisitionSetUp, kSetUpTimeoutMs);
}

void PsbSampler::takeCalibration(const std::string& frame)
{
    // Coefficients of an uncalibrated or faulty block would scale every
    // sample into nonsense: keep the defaults then.
    const std::optional<PsbServiceAnswer> answer = readPsbServiceAnswer(frame);
    const std::optional<PsbCoefficients> read = answer ? readPsbCoefficients(answer->data) : std::nullopt;
    // When the answer cannot be read, or the values are unusable, the defaults set in takeIdentity
    // stay.
    if (read && isUsableCalibration({read->slope, read->offset})) {
        m_scale = read->slope;
        m_offset = read->offset;
    }
    enterState(WaitAcquisitionSetUp, kSetUpTimeoutMs);
}

void PsbSampler::takeSamples(const std::string& frame)
{
    const size_t length = biuPayloadLength(frame);
    // A mismatched echo leaves the state and position untouched, yet onFrame still reports the
    // frame as taken.
    if (length < 3 || (uint32_t(byteAt(frame, 5)) << 8 | byteAt(frame, 6)) != m_readPosition)
        return;   // the time-out reads this position again
    // Three payload bytes precede the four-byte samples, so a payload of 39 bytes gives 9 samples.
    // The cap keeps m_samples from overflowing.
    const size_t count = std::min<size_t>((length - 3) / 4, maxSamples);
    m_readPosition = (m_readPosition + uint32_t(count)) & (bufferSize - 1);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = 7 + 4 * i;
        // Each sample is a 24-bit little-endian code in the first three of its four bytes; the
        // fourth byte is not read.
        const uint32_t code = uint32_t(byteAt(frame, at)) | uint32_t(byteAt(frame, at + 1)) << 8
            | uint32_t(byteAt(frame, at + 2)) << 16;
        m_samples[i] = float(code) * m_scale + m_offset;
    }
    // A batch of at least kMinimumRead asks again at once; a smaller one rests first.
    if (count >= kMinimumRead) {
        enterState(WaitSamples, kReadTimeoutMs);
    } else {
        m_state = Idle;
        restartWait(kRestMs);
    }
    // The sink runs after the next command is already written; the new-acquisition flag clears
    // only once a batch holding samples has been delivered.
    if (m_sink && count > 0) {
        m_sink(std::span<const float>(m_samples.data(), count), m_newAcquisition);
        m_newAcquisition = false;
    }
}
