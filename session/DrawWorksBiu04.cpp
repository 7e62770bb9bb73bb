#include "session/DrawWorksBiu04.h"

#include "comm/Biu03Connection.h"
#include "comm/BiuUnitCommands.h"
#include "decoder/AbstractLogger.h"
#include "session/DepthController.h"
#include "session/SessionClock.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <utility>

namespace depth {

namespace {

// Two decimals, or 15 significant digits where two decimals would need more:
// a refusal names the number asked for, not 309 digits of it.
QString metres(double value)
{
    if (std::fabs(value) < 1e13)
        return QString::number(value, 'f', 2);
    return QString::number(value, 'g', 15);
}

} // namespace

DrawWorksBiu04::DrawWorksBiu04(Biu03Connection* link, const DrawworksLayers& layers,
                               std::shared_ptr<const SessionClock> clock, std::shared_ptr<AbstractLogger> logger,
                               DepthController* parent)
    : QObject(parent)
    , BiuConnectable(link)
    , m_clock(std::move(clock))
    , m_logger(std::move(logger))
    , m_layers(layers)
{
    if (connection)
        connect(connection, &Biu03Connection::counterEvent, this, &DrawWorksBiu04::onCounterEvent);
}

bool DrawWorksBiu04::setCounter(uint32_t counter)
{
    const Biu03Connection::CounterLoad result =
        connection ? connection->setIccCounter(counter) : Biu03Connection::CounterLoad::NotConnected;
    switch (result) {
    case Biu03Connection::CounterLoad::Queued:
        return true;
    case Biu03Connection::CounterLoad::NotConnected:
        tellError(tr("Counter %1 not loaded into the depth-logging unit: the receiver box is not connected.")
                      .arg(counter));
        break;
    case Biu03Connection::CounterLoad::UnitSilent:
        tellError(tr("Counter %1 not loaded into the depth-logging unit: the unit does not answer, and depth is "
                     "not updated.")
                      .arg(counter));
        break;
    case Biu03Connection::CounterLoad::TooLarge:
        tellError(tr("Counter %1 not loaded into the depth-logging unit: it holds counters from 0 to %2 only.")
                      .arg(counter)
                      .arg(connection->iccCounterLimit()));
        break;
    }
    return false;
}

DrawWorksBiu04::HeightRange DrawWorksBiu04::loadableHeights() const
{
    const BlockTravelCheck::Travel travel = BlockTravelCheck::saneTravel(m_layers);
    const uint32_t limit = connection ? connection->iccCounterLimit() : iccCounterLimit({});
    return {std::max(travel.lowest, m_layers.height(0)),
            std::min(travel.highest, m_layers.height(int32_t(std::min<uint32_t>(limit, INT32_MAX))))};
}

// Every report of a height outside the sane travel would be refused, a
// counter below 0 or beyond what the unit holds cannot be loaded, and a
// counter the calibration clamps puts the block elsewhere.
bool DrawWorksBiu04::setBlockHeight(double height)
{
    const HeightRange loadable = loadableHeights();
    const int32_t counter = m_layers.counter(height);
    const double loaded = m_layers.height(counter);
    const double oneCount = std::fabs(loaded - m_layers.height(counter - 1));
    if (height >= loadable.lowest && height <= loadable.highest && std::fabs(loaded - height) <= oneCount)
        return setCounter(uint32_t(counter));
    tellError(tr("Block height %1 m not loaded: the drawworks calibration covers %2 to %3 m, and a load can put "
                 "the block only from %4 to %5 m.")
                  .arg(metres(height), metres(m_layers.layers().first().height),
                       metres(m_layers.layers().last().height), metres(loadable.lowest),
                       metres(loadable.highest)));
    return false;
}

void DrawWorksBiu04::setLayers(const DrawworksLayers& layers)
{
    m_layers = layers.isValid() ? layers : DrawworksLayers::defaultTable();
    if (!m_check.hasBase())
        return;
    m_check.forget();
    takeReading(m_lastCounter, m_lastReadAt);
}

void DrawWorksBiu04::onCounterChanged(uint counter)
{
    takeAnswer({CounterEvent::Reading, counter, m_clock->monotonicNanoseconds(), std::nullopt, 0});
}

void DrawWorksBiu04::onCounterEvent(const CounterEvent& event)
{
    switch (event.kind) {
    case CounterEvent::Reading:
        m_untiedTold = false;
        takeAnswer(event);
        break;
    case CounterEvent::Untied:
        // Once until an answer comes again.
        if (!std::exchange(m_untiedTold, true))
            tellError(tr("Drawworks counter %1 not used: it came when the link waited for no answer (late, or sent "
                         "by the unit unasked). Depth waits for an answer the link can tie to its request.")
                          .arg(event.counter));
        break;
    case CounterEvent::UnitSilent:
        tellError(tr("Depth not updated: the depth-logging unit does not answer the link's requests."));
        break;
    case CounterEvent::UnitAnswering:
        if (m_logger)
            m_logger->info(tr("The depth-logging unit answers again: depth follows the drawworks."));
        break;
    default:
        tellLoadEnded(event);
        break;
    }
}

void DrawWorksBiu04::tellLoadEnded(const CounterEvent& event)
{
    const uint32_t loaded = event.loaded.value_or(0);
    switch (event.kind) {
    case CounterEvent::LoadNotConfirmed:
        tellError(tr("Counter %1 loaded into the depth-logging unit is not confirmed: the link ended before the unit "
                     "answered. Depth follows the unit's count from its next reading; check the block height and "
                     "load it again.")
                      .arg(loaded));
        break;
    case CounterEvent::LoadNotSentRunEnded:
        tellError(tr("Counter %1 was not loaded into the depth-logging unit: the link ended before it was sent.")
                      .arg(loaded));
        break;
    case CounterEvent::LoadNotSentUnitSilent:
        tellError(tr("Counter %1 was not loaded into the depth-logging unit: the unit does not answer.").arg(loaded));
        break;
    default:
        break;
    }
}

void DrawWorksBiu04::takeAnswer(const CounterEvent& reading)
{
    if (reading.loaded) {
        takeFirstAfterLoad(reading);
        return;
    }
    if (reading.counter == m_lastCounter) {
        m_lastReadAt = reading.readAt;
        m_check.still(reading.readAt);
        return;
    }
    takeReading(reading.counter, reading.readAt);
}

void DrawWorksBiu04::tellError(const QString& text) const
{
    if (m_logger)
        m_logger->error(text);
}

// The unit's 32 bits are a signed count: below its start it wraps to large values.
double DrawWorksBiu04::heightOf(uint32_t counter) const
{
    return m_layers.height(std::bit_cast<int32_t>(counter));
}

void DrawWorksBiu04::takeReading(uint32_t counter, int64_t readAt)
{
    m_lastCounter = counter;
    m_lastReadAt = readAt;
    const double height = heightOf(counter);
    const double from = m_check.lastHeight();
    const BlockTravelCheck::Verdict verdict = m_check.judge(height, readAt, m_layers);
    const bool sane = verdict == BlockTravelCheck::Move || verdict == BlockTravelCheck::Base;
    if (sane && std::exchange(m_badReadings, false) && m_logger)
        m_logger->info(tr("Depth follows the drawworks again from counter %1, the block at %2 m")
                           .arg(counter)
                           .arg(metres(height)));
    switch (verdict) {
    case BlockTravelCheck::Move:
        emit blockPosChanged(height, readAt);
        break;
    case BlockTravelCheck::Base:
        emit blockPosRebased(height);
        break;
    case BlockTravelCheck::FarOutside:
    case BlockTravelCheck::TooFast:
        tellBadReading(verdict, counter, height, from);
        break;
    }
}

// The unit counts on from the loaded counter: the block was at its height
// when the load was written, and travelled from there to this report. A
// report no block could reach from there, but one it could from the last
// reading, says that the unit kept its own count (the load did not reach it
// or was refused): depth follows that count, and the operator is told.
void DrawWorksBiu04::takeFirstAfterLoad(const CounterEvent& reading)
{
    const double loadedHeight = heightOf(*reading.loaded);
    const double height = heightOf(reading.counter);
    BlockTravelCheck fromLoad;
    fromLoad.rebase(loadedHeight, reading.loadedAt);
    const bool kept = fromLoad.verdict(height, reading.readAt, m_layers) != BlockTravelCheck::Move
        && m_check.verdict(height, reading.readAt, m_layers) == BlockTravelCheck::Move;
    if (kept) {
        tellError(tr("The depth-logging unit did not take the counter %1 loaded into it: it reads %2. "
                     "Depth follows the unit's own count; load the block height again.")
                      .arg(*reading.loaded)
                      .arg(reading.counter));
    } else {
        m_check = fromLoad;
        emit blockPosRebased(loadedHeight);
    }
    takeReading(reading.counter, reading.readAt);
}

// Once for a run of bad readings: the next sane one ends it.
void DrawWorksBiu04::tellBadReading(BlockTravelCheck::Verdict verdict, uint32_t counter, double height, double from)
{
    if (std::exchange(m_badReadings, true) || !m_logger)
        return;
    if (verdict == BlockTravelCheck::FarOutside) {
        const BlockTravelCheck::Travel travel = BlockTravelCheck::saneTravel(m_layers);
        m_logger->error(tr("Drawworks counter %1 ignored: it puts the block at %2 m, far outside the calibrated "
                           "travel (only %3 to %4 m are taken). Depth stands still until the counter reads sane again.")
                            .arg(counter)
                            .arg(metres(height), metres(travel.lowest), metres(travel.highest)));
    } else {
        m_logger->error(tr("Drawworks counter %1 ignored: the block would have jumped from %2 m to %3 m, faster "
                           "than %4 m/s. Depth stands still until the counter reads sane again.")
                            .arg(counter)
                            .arg(metres(from), metres(height))
                            .arg(BlockTravelCheck::fastestBlock));
    }
}

} // namespace depth
