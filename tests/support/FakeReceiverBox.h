#pragma once

// A receiver box on the far end of a pseudo-terminal, speaking the real bytes:
// identity answers of its units, the interface block's sampler (set-up,
// buffer positions, sample answers from a scripted signal, calibration), the
// interface block's service parameters (measurements from a script,
// coefficients, capacity bias, serial number), the depth counter, and the
// tool-bus tunnel to a scripted tool. The program
// under test opens portPath() through the real SerialPort. Every frame the
// box receives is recorded for the test to inspect.

#include "comm/LinkClock.h"
#include "comm/QMixMessage.h"
#include "tests/support/CounterUnit.h"
#include "tests/support/PtyPair.h"

#include <QByteArray>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace testsupport {

// A frame the PC sent, as the box received it.
struct BoxFrame {
    uint8_t destination = 0;
    uint8_t source = 0;
    uint8_t command = 0;
    QByteArray payload;     // after the length byte(s)
    QByteArray bytes;       // the whole frame from its destination byte
    QByteArray lead;        // the bytes between the previous frame and this one
    bool checkOk = false;
    qint64 atMs = 0;        // box time when it was complete
};

// 24-bit transducer codes for currents, as a block calibrated with scale and offset would send them.
std::vector<uint32_t> codesForCurrents(const std::vector<float>& currents, float scale, float offset);

class FakeReceiverBox {
public:
    // Answers the tool gives to one tunnelled request.
    using Tool = std::function<std::vector<QMixMessage>(const QMixMessage& request)>;

    FakeReceiverBox();
    ~FakeReceiverBox();
    FakeReceiverBox(const FakeReceiverBox&) = delete;
    FakeReceiverBox& operator=(const FakeReceiverBox&) = delete;

    bool isValid() const { return m_line.isValid(); }
    QString portPath() const { return m_line.portPath(); }

    // A unit that answers the identity request ('N', '@', 'M', ...): an
    // 11-byte payload of a status byte, flags (bit 7: the interface block
    // reaches the tool bus), a spare byte, hardware and software versions
    // (24 bits each, most significant first) and the serial number (16 bits,
    // least significant first).
    void addUnit(uint8_t address, uint32_t hardware, uint32_t software, bool toolBus = false, uint16_t serial = 0);
    // The unit's identity answer stops after this many payload bytes.
    void setIdentityLength(uint8_t address, int payloadSize);

    // Interface block: the codes it samples, in order, from the first acquisition set-up on.
    void setSignal(std::vector<uint32_t> codes);
    // Free running (default): the buffer holds as much of the signal as fits
    // unread. Otherwise samples come only through produce().
    void setFreeRunning(bool on);
    void produce(size_t count);
    // Largest number of samples in one answer (63 fills the one-byte length).
    void setSamplesPerAnswer(size_t count);
    // The payload of the calibration answer (status, 03, 00, scale, offset):
    // the answer to service parameter 3.
    void setCalibrationPayload(QByteArray payload);
    static QByteArray calibrationPayload(float scale, float offset);
    // Off: the sampler's commands and the service command go unanswered.
    void setSamplerAnswers(bool on);

    // Service command 0xA0 to 'N'. Parameter 0 answers the codes of the
    // script for the n-th measurement request (n from 0; default all 0).
    // Parameters 1-3 answer a channel's coefficients and 4 the capacity bias;
    // a request with a value stores it without an answer. Parameter 8 sets
    // the serial number of the 'N' unit's identity; 8, 10 and 11 are not answered.
    struct Codes {
        uint16_t voltage = 0;
        uint16_t current = 0;
        uint32_t pressure = 0;
    };
    using MeasurementScript = std::function<Codes(uint64_t n)>;
    void setMeasurementScript(MeasurementScript script);
    void setCoefficients(uint16_t channel, float slope, float offset);
    void setCapacityBias(float bias);
    // The payload of a service answer: status 0, the parameter, the data.
    static QByteArray serviceAnswer(uint16_t parameter, const QByteArray& data);
    // Service frames of the parameter received so far, oldest first.
    std::vector<BoxFrame> serviceFrames(uint16_t parameter) const;
    // The 'N' unit's serial number (0 without such a unit).
    uint16_t serialNumber() const;
    // Samples the box has answered, each once: a repeated request serves none anew.
    uint64_t samplesServed() const;

    // Depth counter ('M' must be a unit): the payload of each counter answer;
    // empty: no answer.
    void setCounterPayload(QByteArray payload);
    static QByteArray counterPayload(uint32_t counter);
    // On: a counter loaded into 'M' becomes the counter its answers report
    // (as the frame carries it), as a unit that takes the load does. Off
    // (default): the answers stay as set.
    void setTakesLoads(bool on);
    // The depth-logging unit as a model of its own (CounterUnit), timed by
    // that clock, in place of the answers above: it hears the polls and the
    // loads the PC writes, and the box sends its frames as the clock passes
    // their times (checked every few milliseconds).
    void useCounterUnit(std::shared_ptr<const LinkClock> clock);
    // Runs `use` on the model under the box's lock.
    void counterUnit(const std::function<void(CounterUnit&)>& use);
    // Frames of the model the box has written to the line, whole or damaged
    // as each says.
    size_t counterUnitFramesSent() const { return m_unitFramesSent.load(); }
    // On: the model's frames go out a byte at a time, a moment apart, so
    // that the PC reads each in many pieces.
    void setCounterFramesInPieces(bool on) { m_inPieces = on; }

    // The tool behind the interface block's tunnel.
    void setTool(Tool tool);
    // A status byte (1 master down, 2 buffer overflow) answers every tunnelled frame instead.
    void setTunnelStatus(std::optional<uint8_t> status);

    // Off: the box stops reading its line, so that the PC's writes back up.
    void setReading(bool on);
    // The box goes away for good: it closes its end of the line, as a pulled
    // adapter does, and the PC's end reads a hang-up.
    void hangUp();

    // A frame from a unit, sent at once.
    void sendFrame(uint8_t source, uint8_t command, const QByteArray& payload);

    std::vector<BoxFrame> frames() const;
    std::vector<BoxFrame> framesTo(uint8_t destination, int command = -1) const;
    void clearFrames();
    // Every byte the box has read, frames or not.
    QByteArray received() const;
    // The speed last asked for by a line-speed frame (0: none yet).
    uint32_t lineSpeed() const;
    // The speed the PC's end of the line is set to.
    uint32_t portBaudRate() const { return m_line.portBaudRate(); }

private:
    struct Unit {
        uint8_t address;
        uint32_t hardware;
        uint32_t software;
        bool toolBus;
        uint16_t serial;
        int identityLength;
    };

    void serve();
    void feed(uint8_t byte);
    void handle(const BoxFrame& frame);
    void answerIdentity(uint8_t address);
    void answerSampler(const BoxFrame& frame);
    void answerService(const BoxFrame& frame);
    void answerSamples(const BoxFrame& frame);
    void answerTunnel(const BoxFrame& frame);
    void topUp();
    bool takenByCounterUnit(const BoxFrame& frame);
    void sendDueCounterFrames();
    void send(const QByteArray& bytes);
    void sendCounterUnitFrame(const CounterUnit::Frame& frame);
    static QByteArray frameBytes(uint8_t source, uint8_t command, const QByteArray& payload);
    qint64 nowMs() const;

    PtyPair m_line;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_reading{true};
    std::mutex m_writeMutex;
    QByteArray m_lead;            // box thread only
    QByteArray m_partial;         // box thread only

    mutable std::mutex m_mutex;   // everything below
    std::vector<Unit> m_units;
    std::vector<BoxFrame> m_frames;
    QByteArray m_received;
    std::vector<uint32_t> m_signal;
    size_t m_signalStart = 0;     // signal index of buffer position 0 of this acquisition
    uint64_t m_produced = 0;      // samples in the buffer since the set-up
    uint64_t m_readTo = 0;        // where the last answer ended
    uint64_t m_served = 0;
    bool m_acquiring = false;
    bool m_freeRunning = true;
    bool m_samplerAnswers = true;
    size_t m_perAnswer = 63;
    std::map<uint16_t, QByteArray> m_serviceAnswers;   // payload by parameter (1-4)
    MeasurementScript m_measurements;
    uint64_t m_measurementCount = 0;
    QByteArray m_counter;
    bool m_takesLoads = false;
    std::optional<CounterUnit> m_counterUnit;
    std::shared_ptr<const LinkClock> m_unitClock;
    std::atomic<size_t> m_unitFramesSent{0};
    std::atomic<bool> m_inPieces{false};
    Tool m_tool;
    std::optional<uint8_t> m_tunnelStatus;
    uint32_t m_lineSpeed = 0;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

} // namespace testsupport
