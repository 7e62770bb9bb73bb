/*
 * Decodes pressure samples into telemetry values. step finds pulses above m_pulseThreshold, and
 * while no frame is decoding closePulse hands their centres to searchSync, which looks for evenly
 * spaced sync pulses and sets a candidate. step accepts the candidate at its confirmation sample.
 * From there setState and advance walk the survey header, survey sequence, tool face header and
 * tool face sequence, loading each item into m_word, and symbolStep reports every symbol and
 * stores finished values. The configuration map and the stored values each have their own mutex.
 */
#include "decoder/TensorPressureDecoder.h"

#include "comm/MwdConfiguration.h"
#include "decoder/AbstractLogger.h"
#include "base/AsciiText.h"
#include "decoder/DecodedValue.h"
#include "decoder/NearlyEqual.h"

#include <QDateTime>

#include <fmt/format.h>

#include <cmath>

namespace {

// Sync pulses lie 6 slots apart on average, within half a slot, and their spacings must have a
// standard deviation under 0.4 slot.
constexpr double syncSpacing = 6.0;
constexpr double syncSpacingTolerance = 0.5;
constexpr double syncSpreadLimit = 0.4;
// A word's digits are read at the pulse peaks, the sync at the pulse centres:
// peaks half a slot or more from the centres (the DC removal alone, whose
// pulses peak at their leading edge, 0.6 to 0.9 slot for widths to 1.5 s)
// put every digit of the frame that far off, and it rounds to the next one.
constexpr double misplacedPeakSlots = 0.5;
// These are the parameter ids gTFA and mTFA carry in the variable table, and aTFA is reported
// under one of them.
constexpr uint32_t gravityToolFace = 8;
constexpr uint32_t magneticToolFace = 9;

int64_t ticksSince1970()
{
    // Milliseconds times 10000 gives 100-nanosecond ticks.
    return QDateTime::currentMSecsSinceEpoch() * 10000;
}

} // namespace

TensorPressureDecoder::TensorPressureDecoder(std::shared_ptr<AbstractLogger> logger, QObject* parent)
    : QObject(parent), m_logger(std::move(logger))
{
}

void TensorPressureDecoder::setConfiguration(const std::string& text)
{
    QMixValueMap configuration = mergeMwdDefaultConfig(text);
    const double previousWidth = m_config.pulseWidth;
    // The previous configuration is passed so that a refused sync count or width keeps the old
    // value.
    m_config = readTelemetryConfiguration(configuration, m_config);
    {
        std::lock_guard lock(m_configurationMutex);
        m_configuration = std::move(configuration);
    }
    // A slot is half a pulse width in samples, so 100 samples per second and 1 s pulses give
    // 50-sample slots.
    m_slot = m_sampleRate * m_config.pulseWidth * 0.5;
    if (!nearlyEqual(previousWidth, m_config.pulseWidth))
        emit pulseWidthChanged(m_config.pulseWidth);
}

std::string TensorPressureDecoder::configurationText() const
{
    std::lock_guard lock(m_configurationMutex);
    return qmixCommandText(m_configuration, ";");
}

void TensorPressureDecoder::storeValue(const std::string& name, double value)
{
    std::lock_guard lock(m_valuesMutex);
    // Names match exactly, case included, so each name keeps one entry with its latest value and
    // time.
    for (StoredValue& stored : m_values) {
        if (stored.name == name) {
            stored.value = value;
            stored.time = ticksSince1970();
            return;
        }
    }
    m_values.push_back({name, value, ticksSince1970()});
}

void TensorPressureDecoder::forgetValues()
{
    std::lock_guard lock(m_valuesMutex);
    m_values.clear();
}

bool TensorPressureDecoder::lastValue(const std::string& name, double& value) const
{
    std::lock_guard lock(m_valuesMutex);
    for (const StoredValue& stored : m_values) {
        // A missing name leaves value untouched, so callers preset their default.
        if (stored.name == name) {
            value = stored.value;
            return true;
        }
    }
    return false;
}

void TensorPressureDecoder::processSamples(uint64_t first, std::span<const float> samples)
{
    for (size_t i = 0; i < samples.size(); ++i)
        step(first + i, samples[i]);
}

void TensorPressureDecoder::step(uint64_t sample, float value)
{
    // m_amidPulse, set by searchAnew, skips a pulse already under way, so no pulse is measured
    // from its middle. It clears at the first sample below the threshold.
    if (m_amidPulse && value < m_pulseThreshold)
        m_amidPulse = false;
    if (value >= m_pulseThreshold && !m_amidPulse) {
        if (m_pulseStart < 0)
            m_pulseStart = static_cast<int64_t>(sample);
        if (m_pulsePeak < 0 || value >= m_pulsePeakValue) {
            m_pulsePeak = static_cast<int64_t>(sample);
            m_pulsePeakValue = value;
        }
    } else if (m_pulseStart >= 0) {
        closePulse(sample);
    }

    // The candidate is accepted at its confirmation sample. Any pulse closing earlier cancels it,
    // unless that pulse started a new candidate itself, which clears m_newPulse.
    if (m_syncCandidate >= 0 && static_cast<int64_t>(sample) == m_confirmation)
        acceptSync(m_syncCandidate);
    else if (m_syncCandidate >= 0 && m_newPulse)
        m_syncCandidate = -1;

    if (!m_decoding)
        return;
    // At the end of the symbol's window the symbol becomes final and is read at the window's peak.
    if (sample == m_word.windowEnd)
        symbolStep(m_word.peakSample, true);
    else
        m_word.trackPeak(sample, value);
}

// `sample` is the first sample below the threshold.
void TensorPressureDecoder::closePulse(uint64_t sample)
{
    // The centre is an integer midpoint: a pulse above threshold from 100 to 150, first below at
    // 151, has centre 125. peakOffset is negative when the peak leads the centre.
    const int64_t centre = m_pulseStart + (static_cast<int64_t>(sample) - m_pulseStart) / 2;
    const int64_t peakOffset = m_pulsePeak - centre;
    m_pulseStart = -1;
    m_pulsePeak = -1;
    m_newPulse = true;
    for (size_t i = m_pulseHistory.size() - 1; i > 0; --i) {
        m_pulseHistory[i] = m_pulseHistory[i - 1];
        m_peakOffsets[i] = m_peakOffsets[i - 1];
    }
    m_pulseHistory[0] = centre;
    m_peakOffsets[0] = peakOffset;
    // While decoding, each pulse gives the current symbol a provisional reading.
    if (m_decoding)
        symbolStep(static_cast<uint64_t>(centre), false);
    else
        searchSync();
}

void TensorPressureDecoder::searchSync()
{
    if (m_config.syncIntervals == 0)
        return; // NSyP 0: never sync
    // NSyP 3 uses the last 4 centres and their 3 spacings. Centres 900, 600, 300 and 0 with
    // 50-sample slots give spacings 6, 6, 6, a mean of 6 and a spread of 0, so the candidate is
    // the oldest pulse, at 0.
    const size_t count = std::min<size_t>(m_config.syncIntervals + 1, m_pulseHistory.size());
    std::array<double, 7> intervals{};
    double sum = 0.0;
    for (size_t j = 0; j + 1 < count; ++j) {
        intervals[j] = static_cast<double>(m_pulseHistory[j] - m_pulseHistory[j + 1]) / m_slot;
        sum += intervals[j];
    }
    const double n = static_cast<double>(count - 1);
    const double mean = sum / n;
    double squares = 0.0;
    for (size_t j = 0; j + 1 < count; ++j)
        squares += (intervals[j] - mean) * (intervals[j] - mean);
    const double spread = std::sqrt(squares / n);
    // A value of -1 here means the history has not refilled since searchAnew.
    const int64_t first = m_pulseHistory[m_config.syncIntervals];
    if (std::fabs(syncSpacing - mean) >= syncSpacingTolerance || spread >= syncSpreadLimit || first == -1)
        return;
    m_syncCandidate = first;
    double offsets = 0.0;
    for (size_t j = 0; j < count; ++j)
        offsets += static_cast<double>(m_peakOffsets[j]);
    // The mean peak offset over the pattern later decides whether the frame is misplaced.
    m_candidateOffset = offsets / static_cast<double>(count);
    // The pulse width's range keeps the pattern within 52 slots of 1500 samples.
    m_confirmation = first + static_cast<int32_t>(std::lround(patternSlots() * m_slot));
    m_newPulse = false;
}

uint32_t TensorPressureDecoder::patternSlots() const
{
    // Six slots per sync pulse plus four, matching reportSync's layout. NSyP 3 gives 28 slots, so
    // with 50-sample slots confirmation falls 1400 samples after the first pulse.
    return 6 * (m_config.syncIntervals + 1) + 4;
}

void TensorPressureDecoder::acceptSync(int64_t position)
{
    // A misplaced frame still decodes, but its reports carry quality 0 and none of its values is
    // stored.
    m_frameMisplaced = std::fabs(m_candidateOffset) >= misplacedPeakSlots * m_slot;
    m_syncPosition = position;
    setState(Synchronized);
    m_word.loadSyncPattern(static_cast<double>(position), m_slot, patternSlots());
    // -1 is a raw value that the Synchronized case in advance does not read.
    advance(-1);
    reportSync(static_cast<uint64_t>(m_syncPosition), true);
    m_syncCandidate = -1;
}

// An operator's forced sync wins over a pattern still waiting for confirmation.
uint64_t TensorPressureDecoder::overrideSync(uint64_t position)
{
    // The zero offset clears m_frameMisplaced for the forced frame. The return value is the sample
    // where the first word starts.
    m_syncCandidate = -1;
    m_candidateOffset = 0.0;
    acceptSync(static_cast<int64_t>(position));
    return sampleAt(m_word.start);
}

void TensorPressureDecoder::notice(const QString& text)
{
    stopDecoding();
    m_logger->info(text);
}

void TensorPressureDecoder::searchAnew()
{
    m_pulseStart = -1;
    m_pulsePeak = -1;
    m_amidPulse = true;
    m_pulseHistory.fill(-1);
    m_newPulse = false;
    m_syncCandidate = -1;
    m_confirmation = -1;
    setState(WaitingForSync);
    // No sync shown (the signal's first sample): none to report lost.
    if (m_syncShown)
        stopDecoding();
}

void TensorPressureDecoder::stopDecoding()
{
    m_decoding = false;
    // UINT64_MAX with value 0 reports the sync as lost.
    reportSync(UINT64_MAX, false);
}

void TensorPressureDecoder::reportSync(uint64_t position, bool accepted)
{
    DecodedValue sync;
    sync.name = "Sync";
    sync.quality = 100;
    sync.complete = true;
    sync.startSample = position;
    sync.slot = m_word.slot;
    sync.value = accepted ? 1.0 : 0.0;
    // m_syncShown records whether the last report showed a sync, so searchAnew reports a loss only
    // after one was shown.
    m_syncShown = accepted;
    if (accepted) {
        // NSyP 3 lays out [6, 6, 6, 6, 4], matching patternSlots.
        std::vector<uint32_t> lengths(m_config.syncIntervals + 1, 6u);
        lengths.push_back(4u);
        sync.layout = symbolLayout(lengths);
    }
    m_logger->decoded(sync);
}

void TensorPressureDecoder::adjustForVariable()
{
    SequenceItem& item = m_word.item;
    if (equalsIgnoringCase(item.name, "Gama")) {
        // Gama's maximum follows GaHL instead of the table's 255.
        item.maximum = m_config.gammaHighLimit;
    } else if (equalsIgnoringCase(item.name, "aTFA")) {
        // With no stored Inc the inclination counts as 90, which is above the default threshold of
        // 3.1, so aTFA takes the gravity id. A stored Inc of 2 picks the magnetic id.
        double inclination = 90.0;
        lastValue("Inc", inclination);
        item.parameterId = inclination >= m_config.inclinationThreshold ? gravityToolFace : magneticToolFace;
    }
}

void TensorPressureDecoder::symbolStep(uint64_t pulse, bool final)
{
    if (m_word.current >= m_word.symbols.size())
        return;
    m_word.symbols[m_word.current].pulse = pulse;
    m_word.evaluate();
    adjustForVariable();

    DecodedValue report;
    report.parameterId = m_word.item.parameterId;
    report.name = m_word.item.name;
    report.value = m_word.item.scale(m_word.raw);
    report.quality = m_frameMisplaced ? 0 : m_word.quality;
    report.startSample = sampleAt(m_word.start);
    report.slot = m_word.slot;
    report.layout = m_word.item.layout();
    // A provisional reading only reports. A final one moves to the next symbol or finishes the
    // word: the value is stored unless it is null or the frame is misplaced, and advance receives
    // the raw word, which a header uses as the sequence number. The report was filled before
    // advance, so it still describes the finished word.
    if (final) {
        if (m_word.hasNextSymbol()) {
            m_word.select(m_word.current + 1);
        } else {
            report.complete = true;
            if (report.value != MwdNullValue && !m_frameMisplaced)
                storeValue(report.name, report.value);
            advance(m_word.raw);
        }
    }
    m_logger->decoded(report);
}

void TensorPressureDecoder::advance(int32_t raw)
{
    // The state changes only when m_format has no further item.
    if (!m_format.next()) {
        switch (m_state) {
        case Synchronized:
            setState(SurveyHeader);
            break;
        case SurveyHeader:
            m_sequenceNumber = raw;
            // Header value 0 skips the survey sequence.
            if (raw == 0) {
                m_logger->info(tr("No Survey sequence"));
                setState(ToolFaceHeader);
            } else {
                setState(SurveySequence);
            }
            break;
        case SurveySequence:
            setState(m_config.resync ? WaitingForSync : ToolFaceHeader);
            break;
        case ToolFaceHeader:
            m_sequenceNumber = raw;
            setState(ToolFaceSequence);
            break;
        case ToolFaceSequence:
            // Without resync, the tool face sequence of the same number repeats.
            setState(m_config.resync ? WaitingForSync : ToolFaceSequence);
            break;
        default:
            setState(WaitingForSync);
            break;
        }
        // Waiting for sync, a failed parse or a format with no current item stops decoding.
        if (!m_decoding || !m_format.currentItem()) {
            m_decoding = false;
            return;
        }
    }
    // The next word starts where the finished one ends.
    const double start = m_word.finishAndNextStart();
    m_word.load(*m_format.currentItem(), start, m_slot);
}

// The sequence named by the header just read; an invalid number is reported
// and replaced by 1.
std::pair<std::string, std::string> TensorPressureDecoder::numberedSequence(const NumberedSequence& kind)
{
    // Number 2 of the survey kind gives the key "SSq2" and the second survey sequence text.
    if (m_sequenceNumber < 1 || m_sequenceNumber > 4) {
        m_logger->error(tr(kind.invalidText).arg(m_sequenceNumber));
        m_sequenceNumber = 1;
    }
    m_logger->info(tr(kind.decodingText).arg(m_sequenceNumber));
    return {kind.key + std::to_string(m_sequenceNumber), (*kind.texts)[size_t(m_sequenceNumber - 1)]};
}

void TensorPressureDecoder::setState(uint32_t state)
{
    m_state = state;
    m_decoding = true;
    // The format is cleared on every state change, and Synchronized only logs.
    m_format.clear();
    std::string name;
    std::string text;
    switch (state) {
    case WaitingForSync:
        m_decoding = false;
        return;
    case Synchronized:
        m_logger->info(tr("Synchronized..."));
        return;
    case SurveyHeader:
        name = "SSq";
        text = m_config.surveyHeaderItem;
        break;
    case SurveySequence:
        std::tie(name, text) = numberedSequence({"SSq", &m_config.surveySequences,
                                                 QT_TR_NOOP("Invalid Survey sequence number: %1"),
                                                 QT_TR_NOOP("Decoding Survey sequence #%1...")});
        break;
    case ToolFaceHeader:
        name = "TSq";
        text = m_config.toolFaceHeaderItem;
        break;
    case ToolFaceSequence:
        std::tie(name, text) = numberedSequence({"TSq", &m_config.toolFaceSequences,
                                                 QT_TR_NOOP("Invalid T/L sequence number: %1"),
                                                 QT_TR_NOOP("Decoding T/L sequence #%1...")});
        break;
    default:
        m_decoding = false;
        return;
    }
    // An empty text is not parsed. A parse error is logged with the key, the message and the
    // position, and it stops decoding.
    if (!text.empty() && !m_format.parse(text)) {
        m_logger->error(QString::fromStdString(fmt::format("Failed to parse \"{}\" content. {} at \"{}\"", name,
                                                           SequenceFormat::errorMessage(m_format.error()),
                                                           m_format.errorPosition())));
        m_decoding = false;
    }
}
