#pragma once

#include "comm/LinkClock.h"
#include "comm/RawSampleSink.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Brings the receiver box's interface block into pressure sampling (or the
// pulse test) and then reads its 4096-sample buffer answer after answer,
// turning each 24-bit code into transducer mA for the sample sink.
//
// Lives in the receiver link's thread: the link offers it every frame from
// 'N', calls onTimeout() once timeoutPassed() while a mode is on, and sends
// its own queued frames only while the sampler is idle. The sampler writes its
// commands at once through the link's writer.
class PsbSampler {
public:
    using Writer = std::function<bool(const void* data, size_t size)>;

    enum State : uint32_t {
        Idle = 0,
        WaitIdentity = 1,
        WaitCalibration = 2,
        WaitAcquisitionSetUp = 3,
        WaitPulseTestSetUp = 4,
        WaitBufferPosition = 5,
        WaitSamples = 6,
    };

    static constexpr float defaultScale = 1.2104222e-6f;   // mA per code unit
    static constexpr float pulseTestOffset = 1.8f;         // mA
    static constexpr uint32_t bufferSize = 4096;
    static constexpr size_t maxSamples = 128;
    static constexpr uint32_t firstCalibratedSoftware = 0x02030A;   // 2.3.10

    PsbSampler(Writer writer, std::shared_ptr<const LinkClock> clock);

    void setSampleSink(RawSampleSink sink) { m_sink = std::move(sink); }

    // A new run of the link: idle, first time-out after 1000 ms.
    void reset();
    void start(bool pulseTest);
    // True when the frame answered the current state and was taken.
    bool onFrame(const std::string& frame);
    void onTimeout();
    // No mode is on any more: stop waiting, so that the link's queue moves again.
    void goIdle();

    bool isIdle() const { return m_state == Idle; }
    bool timeoutPassed() const { return m_clock->nanoseconds() - m_deadline >= linkMilliseconds(m_timeoutMs); }

    uint32_t state() const { return m_state; }
    int64_t timeoutMs() const { return m_timeoutMs; }
    uint32_t readPosition() const { return m_readPosition; }
    float scale() const { return m_scale; }
    float offset() const { return m_offset; }
    bool pulseTest() const { return m_pulseTest; }

private:
    void enterState(uint32_t state, int64_t timeoutMs);
    void writeCommand();
    void takeIdentity(const std::string& frame);
    void takeCalibration(const std::string& frame);
    void takeSamples(const std::string& frame);
    void restartWait(int64_t timeoutMs);

    Writer m_writer;
    std::shared_ptr<const LinkClock> m_clock;
    RawSampleSink m_sink;
    uint32_t m_state = Idle;
    int64_t m_deadline = 0;
    int64_t m_timeoutMs = 1000;
    uint32_t m_readPosition = 0;
    float m_scale = defaultScale;
    float m_offset = 0.0f;
    std::array<float, maxSamples> m_samples{};
    bool m_pulseTest = false;
    // An acquisition set-up restarted the block's buffer: the samples it held are gone.
    bool m_newAcquisition = false;
};
