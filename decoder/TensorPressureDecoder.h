#pragma once

#include "comm/QMixValue.h"
#include "decoder/SequenceFormat.h"
#include "decoder/TelemetryConfiguration.h"
#include "decoder/WordState.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

class AbstractLogger;
struct DecodedValue;

// Reads the filtered standpipe signal sample by sample: finds pulses and the
// sync pattern, then reads the survey header, the survey sequence, the T/L
// header and the repeating T/L sequence, reporting every word as it arrives.
// Runs in the decoder thread; configurationText(), storeValue() and
// forgetValues() may be called from any thread.
class TensorPressureDecoder : public QObject {
    Q_OBJECT

public:
    enum State : uint32_t {
        WaitingForSync = 0,
        Synchronized = 1,
        SurveyHeader = 2,
        SurveySequence = 3,
        ToolFaceHeader = 4,
        ToolFaceSequence = 5,
    };

    explicit TensorPressureDecoder(std::shared_ptr<AbstractLogger> logger, QObject* parent = nullptr);

    void setConfiguration(const std::string& text);
    std::string configurationText() const;

    void processSamples(uint64_t first, std::span<const float> samples);
    uint64_t overrideSync(uint64_t position);
    void notice(const QString& text);
    // The signal broke off before the next sample: the pulses and the frame
    // read so far belong to a signal that does not go on, so the word in hand
    // is dropped and the search for sync starts anew, as at the start of
    // pumping. Reports "Sync" 0 when "Sync" 1 was the last report. A pulse
    // under way at the next sample began unseen: its centre would be late, so
    // it counts as no pulse.
    void searchAnew();

    void setPulseThreshold(float threshold) { m_pulseThreshold = threshold; }
    float pulseThreshold() const { return m_pulseThreshold; }
    uint32_t sampleRate() const { return m_sampleRate; }
    double pulseWidth() const { return m_config.pulseWidth; }
    double slotLength() const { return m_slot; }
    uint32_t syncIntervals() const { return m_config.syncIntervals; }
    uint32_t state() const { return m_state; }
    bool isDecoding() const { return m_decoding; }

    // The last complete value of each variable ("Inc" also from the GUI).
    void storeValue(const std::string& name, double value);
    bool lastValue(const std::string& name, double& value) const;
    // Another well's values must not choose how this one's are read.
    void forgetValues();

signals:
    void pulseWidthChanged(double seconds);

private:
    struct StoredValue {
        std::string name;
        double value;
        int64_t time; // 100 ns ticks since 1970
    };

    void step(uint64_t sample, float value);
    void closePulse(uint64_t sample);
    void searchSync();
    void acceptSync(int64_t position);
    void symbolStep(uint64_t pulse, bool final);
    void adjustForVariable();
    void advance(int32_t raw);
    void setState(uint32_t state);
    void reportSync(uint64_t position, bool accepted);
    void stopDecoding();
    uint32_t patternSlots() const;
    struct NumberedSequence {
        const char* key;
        const std::array<std::string, 4>* texts;
        const char* invalidText;
        const char* decodingText;
    };
    std::pair<std::string, std::string> numberedSequence(const NumberedSequence& kind);

    std::shared_ptr<AbstractLogger> m_logger;
    const uint32_t m_sampleRate = 50;

    mutable std::mutex m_valuesMutex;
    std::vector<StoredValue> m_values;

    int64_t m_pulseStart = -1;
    bool m_amidPulse = false; // the samples since searchAnew() have not yet fallen below the threshold
    int64_t m_pulsePeak = -1; // the open pulse's highest sample, later ones winning ties
    float m_pulsePeakValue = 0.0f;
    int64_t m_syncPosition = -1;
    int64_t m_syncCandidate = -1;
    int64_t m_confirmation = -1;
    std::array<int64_t, 8> m_pulseHistory{};
    // Of each pulse in the history, how far its highest sample, where a word
    // reads it, lies after its centre, where a sync is timed.
    std::array<int64_t, 8> m_peakOffsets{};
    double m_candidateOffset = 0.0;
    // The frame's sync pulses peak so far from their centres that every word
    // of it is read off its place: its words are reported with quality 0.
    bool m_frameMisplaced = false;
    bool m_newPulse = false;
    bool m_decoding = false;
    bool m_syncShown = false; // the last "Sync" reported was 1
    double m_slot = 25.0;
    float m_pulseThreshold = 0.1f;
    TelemetryConfiguration m_config;
    uint32_t m_state = WaitingForSync;
    int32_t m_sequenceNumber = -1;
    WordState m_word;
    SequenceFormat m_format;

    mutable std::mutex m_configurationMutex;
    QMixValueMap m_configuration;
};
