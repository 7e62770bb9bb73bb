#include "session/DrawWorksBiu04.h"

#include "comm/Biu03Connection.h"
#include "decoder/AbstractLogger.h"
#include "session/DepthController.h"
#include "session/SessionClock.h"

#include <bit>
#include <cmath>
#include <utility>

namespace depth {

namespace {

QString metres(double value)
{
    return QString::number(value, 'f', 2);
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
        connect(connection, &Biu03Connection::counterRead, this, &DrawWorksBiu04::onCounterRead);
}

bool DrawWorksBiu04::setCounter(uint32_t counter)
{
    if (connection && connection->setIccCounter(std::bit_cast<int32_t>(counter)))
        return true;
    if (m_logger)
        m_logger->error(tr("Counter %1 not loaded into the depth-logging unit: the receiver box is not connected.")
                            .arg(counter));
    return false;
}

// Every report of a height outside the sane travel would be refused, and a
// counter the calibration clamps puts the block elsewhere.
bool DrawWorksBiu04::setBlockHeight(double height)
{
    const BlockTravelCheck::Travel travel = BlockTravelCheck::saneTravel(m_layers);
    const int32_t counter = m_layers.counter(height);
    const double loaded = m_layers.height(counter);
    const double oneCount = std::fabs(loaded - m_layers.height(counter - 1));
    if (height >= travel.lowest && height <= travel.highest && std::fabs(loaded - height) <= oneCount)
        return setCounter(uint32_t(counter));
    if (m_logger)
        m_logger->error(tr("Block height %1 m not loaded: the drawworks calibration takes only %2 to %3 m.")
                            .arg(metres(height), metres(travel.lowest), metres(travel.highest)));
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
    onCounterRead({counter, m_clock->monotonicNanoseconds()});
}

void DrawWorksBiu04::onCounterRead(const CounterReading& reading)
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
void DrawWorksBiu04::takeFirstAfterLoad(const CounterReading& reading)
{
    const double loadedHeight = heightOf(*reading.loaded);
    const double height = heightOf(reading.counter);
    BlockTravelCheck fromLoad;
    fromLoad.rebase(loadedHeight, reading.loadedAt);
    const bool kept = fromLoad.verdict(height, reading.readAt, m_layers) != BlockTravelCheck::Move
        && m_check.verdict(height, reading.readAt, m_layers) == BlockTravelCheck::Move;
    if (kept) {
        if (m_logger)
            m_logger->error(tr("The depth-logging unit did not take the counter %1 loaded into it: it reads %2. "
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
