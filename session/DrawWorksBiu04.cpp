#include "session/DrawWorksBiu04.h"

#include "comm/Biu03Connection.h"
#include "decoder/AbstractLogger.h"
#include "session/DepthController.h"
#include "session/SessionClock.h"

#include <bit>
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
        connect(connection, &Biu03Connection::onIccData, this, &DrawWorksBiu04::onCounterChanged);
}

void DrawWorksBiu04::setCounter(uint32_t counter)
{
    m_loadedCounter = counter;
    if (connection)
        connection->setIccCounter(std::bit_cast<int32_t>(counter));
}

void DrawWorksBiu04::setLayers(const DrawworksLayers& layers)
{
    m_layers = layers.isValid() ? layers : DrawworksLayers::defaultTable();
    if (!m_check.hasBase())
        return;
    m_check.forget();
    takeReading(m_lastCounter);
}

void DrawWorksBiu04::onCounterChanged(uint counter)
{
    if (counter == m_lastCounter) {
        m_check.still(m_clock->monotonicNanoseconds());
        return;
    }
    m_lastCounter = counter;
    if (m_loadedCounter == counter) {
        m_loadedCounter.reset();
        m_check.forget();
    }
    takeReading(counter);
}

void DrawWorksBiu04::takeReading(uint32_t counter)
{
    // The unit's 32 bits are a signed count: below its start it wraps to large values.
    const double height = m_layers.height(std::bit_cast<int32_t>(counter));
    const double from = m_check.lastHeight();
    const BlockTravelCheck::Verdict verdict = m_check.judge(height, m_clock->monotonicNanoseconds(), m_layers);
    switch (verdict) {
    case BlockTravelCheck::Move:
        emit blockPosChanged(height);
        break;
    case BlockTravelCheck::Base:
        if (std::exchange(m_badReadings, false) && m_logger)
            m_logger->info(tr("Depth follows the drawworks again from counter %1, the block at %2 m")
                               .arg(counter)
                               .arg(metres(height)));
        emit blockPosRebased(height);
        break;
    case BlockTravelCheck::FarOutside:
    case BlockTravelCheck::TooFast:
        tellBadReading(verdict, counter, height, from);
        break;
    }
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
