#include "decoder/PressureDecoder.h"

#include "decoder/AbstractLogger.h"
#include "decoder/DecoderFilterChain.h"
#include "decoder/PressureSettings.h"
#include "decoder/TensorPressureDecoder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <algorithm>

namespace {

constexpr int64_t millisecond = 1'000'000;
constexpr int64_t pressureReportInterval = 200 * millisecond;
constexpr int64_t pumpTestInterval = 800 * millisecond;
constexpr int64_t pumpAcceptance = 2000 * millisecond;
constexpr unsigned long idleSleepMs = 50;
constexpr uint64_t processBlock = 4096;

} // namespace

PressureDecoder::PressureDecoder(std::shared_ptr<AbstractLogger> logger, QObject* parent,
                                 std::shared_ptr<const DecoderClock> clock)
    : QThread(parent)
    , m_logger(std::move(logger))
    , m_clock(clock ? std::move(clock) : std::make_shared<MonotonicDecoderClock>())
    , m_tensor(new TensorPressureDecoder(m_logger, this))
    , m_timeline(m_clock, m_tensor->sampleRate())
{
    m_reportEvery = std::max<uint64_t>(sampleRate() * 200 / 1000, 1);
    m_times.lastChange = m_timeline.live();
    m_tensor->setConfiguration(m_logger->value("tensor", AbstractLogger::Raw).toByteArray().toStdString());
    m_chain = std::make_unique<DecoderFilterChain>(jsonObjectOf(m_logger->value("filter", AbstractLogger::Json)));
    // The width arrives while a ToolConfiguration command is carried out, so the
    // chain changes in the decoder thread, between two samples.
    connect(m_tensor, &TensorPressureDecoder::pulseWidthChanged, this,
            [this](double seconds) { m_chain->setPulseWidth(seconds); }, Qt::DirectConnection);

    m_settings = std::make_unique<PressureSettings>();
    connect(m_settings->pumps(), &PressureRange::changed, this,
            [this] { pushThreshold(m_settings->pumps(), DecoderCommand::PumpsThreshold); });
    connect(m_settings->pulse(), &PressureRange::changed, this,
            [this] { pushThreshold(m_settings->pulse(), DecoderCommand::PulseThreshold); });
    loadPressureSettings();
    connect(m_settings.get(), &PressureSettings::requestToSave, this,
            [this] { m_logger->setValue("pressure", QVariant(m_settings->toJson()), AbstractLogger::Json); });
}

PressureDecoder::~PressureDecoder()
{
    requestInterruption();
    wait();
    m_tensor->disconnect();
    m_settings->disconnect();
}

void PressureDecoder::pushThreshold(const PressureRange* range, uint32_t type)
{
    pushDecoderCommand(type, 0, range->thresholdCurrent());
}

void PressureDecoder::loadPressureSettings()
{
    m_settings->fromJson(jsonObjectOf(m_logger->value("pressure", AbstractLogger::Json)));
}

void PressureDecoder::pushDecoderCommand(uint32_t type, uint64_t position, const QVariant& argument)
{
    std::lock_guard lock(m_queueMutex);
    if (m_queue.size() >= maxCommands)
        m_queue.pop_front();
    m_queue.push_back({type, position, argument});
}

std::deque<DecoderCommand> PressureDecoder::pendingCommands() const
{
    std::lock_guard lock(m_queueMutex);
    return m_queue;
}

bool PressureDecoder::hasCommandsInHand() const
{
    std::lock_guard lock(m_queueMutex);
    return m_carryingOut || !m_queue.empty();
}

void PressureDecoder::setFilterSettings(const QJsonObject& settings)
{
    m_logger->setValue("filter", QVariant(settings), AbstractLogger::Json);
    pushDecoderCommand(DecoderCommand::FilterSettings, 0, settings);
}

void PressureDecoder::setToolConfiguration(const std::string& text)
{
    const QByteArray bytes = QByteArray::fromStdString(text);
    m_logger->setValue("tensor", bytes, AbstractLogger::Raw);
    pushDecoderCommand(DecoderCommand::ToolConfiguration, 0, bytes);
}

// Another project file: its well's values are not the previous well's, so the
// remembered ones ("Inc" picks the tool face kind) are forgotten too.
void PressureDecoder::reloadSettings()
{
    m_tensor->forgetValues();
    loadPressureSettings();
    pushDecoderCommand(DecoderCommand::ToolConfiguration, 0,
                       m_logger->value("tensor", AbstractLogger::Raw).toByteArray());
    pushDecoderCommand(DecoderCommand::FilterSettings, 0,
                       jsonObjectOf(m_logger->value("filter", AbstractLogger::Json)));
}

void PressureDecoder::setTimedBySignal(bool on)
{
    if (!on && m_timedBySignal.load(std::memory_order_relaxed))
        m_signalTimedEnd.store(m_raw.count(), std::memory_order_relaxed);
    m_timedBySignal.store(on, std::memory_order_release);
}

void PressureDecoder::updateInclination(double inclination)
{
    m_tensor->storeValue("Inc", inclination);
}

QJsonObject PressureDecoder::filterSettings() const
{
    return m_chain->settings();
}

uint64_t PressureDecoder::filterDelay() const
{
    return m_chain->delay();
}

double PressureDecoder::pressureLevel() const
{
    return m_chain->level();
}

std::string PressureDecoder::toolConfiguration() const
{
    return m_tensor->configurationText();
}

uint32_t PressureDecoder::sampleRate() const
{
    return m_tensor->sampleRate();
}

// The command leaves the queue before it is carried out, so a push meanwhile
// can neither drop it nor make a later removal take the next one.
bool PressureDecoder::takeCommand(DecoderCommand& command)
{
    std::lock_guard lock(m_queueMutex);
    if (m_queue.empty())
        return false;
    command = std::move(m_queue.front());
    m_queue.pop_front();
    m_carryingOut = true;
    return true;
}

void PressureDecoder::finishCommand()
{
    std::lock_guard lock(m_queueMutex);
    m_carryingOut = false;
}

void PressureDecoder::carryOut(const DecoderCommand& command)
{
    switch (command.type) {
    case DecoderCommand::Resync:
        m_decodeCursor = std::min(command.position, m_filtered.count());
        m_tensor->notice(tr("Resynchronization"));
        break;
    case DecoderCommand::OverrideSync:
        if (command.position < m_filtered.count()) {
            m_tensor->notice(tr("Override sync position for Seq #%1").arg(command.argument.toInt()));
            m_decodeCursor = m_tensor->overrideSync(command.position);
        }
        break;
    case DecoderCommand::FilterSettings: {
        m_chain->setSettings(jsonObjectOf(command.argument));
        const uint64_t count = m_raw.count();
        m_filterCursor = count - std::min<uint64_t>(count, SampleRing::size);
        break;
    }
    case DecoderCommand::ToolConfiguration:
        m_tensor->setConfiguration(command.argument.toByteArray().toStdString());
        break;
    case DecoderCommand::PumpsThreshold:
        m_pumpsThreshold = command.argument.toDouble();
        break;
    case DecoderCommand::PulseThreshold:
        m_tensor->setPulseThreshold(static_cast<float>(command.argument.toDouble()));
        break;
    default:
        break;
    }
}

// The operator hears of a break once, even when a resync decodes it again;
// the ring's first sample starts the signal, and nothing was lost before it.
void PressureDecoder::searchAfterBreak(uint64_t sample)
{
    m_tensor->searchAnew();
    if (sample == 0 || (m_breakTold.has_value() && *m_breakTold >= sample))
        return;
    m_breakTold = sample;
    m_logger->error(tr("Pressure signal lost and found again: waiting for the next sync"));
}

// The filters start again at a break: the filtered sample the decoder reads
// there, and each one after, holds nothing of the signal before the break,
// which the filters would otherwise carry on for their whole length.
void PressureDecoder::filterUpTo(uint64_t count)
{
    while (m_filterCursor < count) {
        if (m_raw.followsBreak(m_filterCursor))
            m_chain->restart(m_raw.at(m_filterCursor));
        const uint64_t end = m_raw.nextBreak(m_filterCursor + 1, count);
        for (; m_filterCursor < end; ++m_filterCursor)
            m_filtered.store(m_filterCursor, static_cast<float>(m_chain->process(m_raw.at(m_filterCursor))));
    }
}

// Samples pass the pulse decoder only while the pumps run; otherwise they are
// skipped. They are read out in blocks: the GUI may read the same slots.
// At a break in the signal, pumps on or off, the search for sync starts anew.
void PressureDecoder::decodeUpTo(uint64_t count)
{
    std::array<float, processBlock> block;
    uint64_t cursor = m_decodeCursor;
    while (cursor < count) {
        if (m_raw.followsBreak(cursor))
            searchAfterBreak(cursor);
        const uint64_t end = m_raw.nextBreak(cursor + 1, std::min<uint64_t>(count, cursor + block.size()));
        const auto run = static_cast<size_t>(end - cursor);
        if (m_pumpsOn) {
            const std::span<float> samples(block.data(), run);
            m_filtered.read(cursor, samples);
            m_tensor->processSamples(cursor, samples);
        }
        cursor += run;
    }
    m_decodeCursor = cursor;
}

// Block by block, so that the GUI sees filtered samples and a writer sees the
// cursor move while a long backlog is worked off.
void PressureDecoder::processUpTo(uint64_t count)
{
    while (true) {
        const uint64_t from = std::min(m_filterCursor, m_decodeCursor.load());
        if (from >= count)
            break;
        const uint64_t end = std::min(count, from + processBlock);
        filterUpTo(end);
        decodeUpTo(end);
        if (end > m_filtered.count())
            m_filtered.publish(end);
    }
    m_filtered.publish(count);
}

// Returns the nanoseconds until the next report is due, 0 when it was made now.
int64_t PressureDecoder::checkPressure(int64_t now)
{
    const int64_t sinceReport = now - m_times.pressureReport;
    if (sinceReport < pressureReportInterval)
        return pressureReportInterval - sinceReport;
    m_times.pressureReport = now;
    const double level = m_chain->level();
    m_logger->pressure(level);
    if (now - m_times.pumpTest < pumpTestInterval)
        return 0;
    m_times.pumpTest = now;
    const bool on = level >= m_pumpsThreshold;
    if (on == m_pumpsOn) {
        m_times.lastAgreement = now;
    } else if (now - m_times.lastAgreement >= pumpAcceptance) {
        // The new state agrees with the level now, so a flip back must last 2 s too.
        m_times.lastAgreement = now;
        m_times.lastChange = now;
        m_pumpsOn = on;
        m_tensor->notice(on ? tr("Pumps Up") : tr("Pumps Down"));
        // The samples while the pumps were down were skipped: the pulses before
        // do not go on into those to come, and the first may be cut.
        if (on)
            m_tensor->searchAnew();
    }
    m_logger->pumps(m_pumpsOn, static_cast<int>((now - m_times.lastChange) / 1'000'000'000));
    return 0;
}

// The samples count as checked only once their level has been reported:
// after a burst that ends within 200 ms of the last report, the last level
// is reported when it is due, and not lost because no sample follows.
void PressureDecoder::takeLiveSamples(uint64_t count)
{
    processUpTo(count);
    if (count - m_checkCount < m_reportEvery) {
        QThread::msleep(idleSleepMs);
        return;
    }
    const int64_t wait = checkPressure(m_timeline.live());
    if (wait > 0) {
        QThread::msleep(static_cast<unsigned long>(std::min<int64_t>(wait / millisecond + 1, idleSleepMs)));
        return;
    }
    m_checkCount = count;
}

// Checked every 200 ms of signal, so that the pump rules see the signal as a
// live feed of it would, however fast the samples come.
void PressureDecoder::takeSignalTimedSamples(uint64_t end)
{
    while (m_checkCount + m_reportEvery <= end && !isInterruptionRequested()) {
        const uint64_t next = m_checkCount + m_reportEvery;
        processUpTo(next);
        checkPressure(m_timeline.advanceBySignal(m_reportEvery));
        m_checkCount = next;
    }
}

void PressureDecoder::carryOutCommands()
{
    DecoderCommand command;
    while (takeCommand(command)) {
        carryOut(command);
        finishCommand();
    }
}

void PressureDecoder::workOffSignal()
{
    carryOutCommands();
    takeSignalTimedSamples(m_raw.count());
}

void PressureDecoder::run()
{
    m_times.lastChange = m_timeline.live();
    while (!isInterruptionRequested()) {
        carryOutCommands();
        const bool replaying = m_timedBySignal.load(std::memory_order_acquire);
        const uint64_t count = m_raw.count();
        // A replay's samples keep their own time after it has ended.
        const uint64_t signalEnd = replaying ? count : m_signalTimedEnd.load(std::memory_order_relaxed);
        if (m_checkCount + m_reportEvery <= signalEnd)
            takeSignalTimedSamples(signalEnd);
        else
            takeLiveSamples(count);
    }
}
