#pragma once

#include "decoder/DecoderClock.h"
#include "decoder/DecoderCommand.h"
#include "decoder/DecoderTimeline.h"
#include "decoder/SampleRing.h"

#include <QJsonObject>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class AbstractLogger;
class DecoderFilterChain;
class PressureRange;
class PressureSettings;
class TensorPressureDecoder;

// The decoder thread: filters every raw sample into the filtered ring, hands
// the filtered samples to the pulse decoder while the pumps run, and reports
// the pressure level every 200 ms and the pump state every 800 ms.
//
// Raw ring writers (the receiver link or the replay, one at a time) append to
// rawRing(); the GUI thread pushes commands and may read both rings and the
// accessors below while the thread runs. Live samples are timed by the clock;
// while timed by the signal (a replay), each 200 ms of samples is one check.
class PressureDecoder : public QThread {
    Q_OBJECT

public:
    static constexpr size_t maxCommands = 128;

    explicit PressureDecoder(std::shared_ptr<AbstractLogger> logger, QObject* parent = nullptr,
                             std::shared_ptr<const DecoderClock> clock = {});
    ~PressureDecoder() override;

    SampleRing& rawRing() { return m_raw; }
    const SampleRing& filteredRing() const { return m_filtered; }
    PressureSettings* settings() const { return m_settings.get(); }

    void pushDecoderCommand(uint32_t type, uint64_t position = 0, const QVariant& argument = {});
    std::deque<DecoderCommand> pendingCommands() const;
    // True while a command waits in the queue or is being carried out.
    bool hasCommandsInHand() const;

    void setFilterSettings(const QJsonObject& settings);
    void setToolConfiguration(const std::string& text);
    void reloadSettings();
    void updateInclination(double inclination);
    // On during a replay, which feeds samples faster than real time: until
    // switched off, and for the samples written until then, each 200 ms of
    // signal is one check. The writer of the ring calls it, between appends.
    void setTimedBySignal(bool on);

    QJsonObject filterSettings() const;
    uint64_t filterDelay() const;
    double pressureLevel() const;
    std::string toolConfiguration() const;
    uint32_t sampleRate() const;

    bool pumpsOn() const { return m_pumpsOn.load(std::memory_order_relaxed); }
    uint64_t decodeCursor() const { return m_decodeCursor.load(std::memory_order_relaxed); }

    // For a decoder whose thread is not started: carries out the queued
    // commands and works off the raw ring's samples in the caller's thread,
    // as the thread works off a replay's, each 200 ms of signal one check.
    void workOffSignal();

protected:
    void run() override;

private:
    struct PumpClock {
        int64_t pressureReport = 0;
        int64_t pumpTest = 0;
        int64_t lastAgreement = 0;
        int64_t lastChange = 0;
    };

    bool takeCommand(DecoderCommand& command);
    void carryOut(const DecoderCommand& command);
    void finishCommand();
    void processUpTo(uint64_t count);
    void filterUpTo(uint64_t count);
    void decodeUpTo(uint64_t count);
    void searchAfterBreak(uint64_t sample);
    void carryOutCommands();
    void takeLiveSamples(uint64_t count);
    void takeSignalTimedSamples(uint64_t end);
    int64_t checkPressure(int64_t now);
    void pushThreshold(const PressureRange* range, uint32_t type);
    void loadPressureSettings();

    std::shared_ptr<AbstractLogger> m_logger;
    std::shared_ptr<const DecoderClock> m_clock;
    mutable std::mutex m_queueMutex;
    std::deque<DecoderCommand> m_queue;
    bool m_carryingOut = false; // under m_queueMutex
    SampleRing m_raw;
    SampleRing m_filtered;
    TensorPressureDecoder* m_tensor;
    DecoderTimeline m_timeline; // decoder thread only, as m_times
    PumpClock m_times;
    std::unique_ptr<DecoderFilterChain> m_chain;
    std::unique_ptr<PressureSettings> m_settings;
    double m_pumpsThreshold = 10.0;
    std::atomic<bool> m_pumpsOn{false};
    uint64_t m_filterCursor = 0;
    std::atomic<uint64_t> m_decodeCursor{0};
    uint64_t m_checkCount = 0;
    std::optional<uint64_t> m_breakTold; // the newest break the operator was told of
    uint64_t m_reportEvery = 10; // samples in 200 ms
    std::atomic<bool> m_timedBySignal{false};
    std::atomic<uint64_t> m_signalTimedEnd{0}; // raw count when the last replay ended
};
