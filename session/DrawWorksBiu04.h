#pragma once

#include "comm/BiuConnectable.h"
#include "session/BlockTravelCheck.h"
#include "session/DrawworksLayers.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>

class AbstractLogger;
class SessionClock;

namespace depth {

class DepthController;

// The drawworks encoder of the receiver box's depth-logging unit: each new
// counter it reports becomes a block height through the calibration layers,
// judged before it moves anything (BlockTravelCheck). A bad reading moves
// nothing and is told once, with the first sane reading after it, which
// becomes the new base. The counter arrives from the link thread by a queued
// connection.
class DrawWorksBiu04 : public QObject, public BiuConnectable {
    Q_OBJECT
public:
    // The link may be null (no receiver box): then only onCounterChanged feeds it.
    DrawWorksBiu04(Biu03Connection* link, const DrawworksLayers& layers, std::shared_ptr<const SessionClock> clock,
                   std::shared_ptr<AbstractLogger> logger, DepthController* parent);

    // Loads the counter into the unit; its next report brings it back, as a
    // new base: the block did not move by it.
    void setCounter(uint32_t counter);
    // The heights change, the block does not: the block is where the new
    // table puts the last counter.
    void setLayers(const DrawworksLayers& layers);
    const DrawworksLayers& layers() const { return m_layers; }
    uint32_t lastCounter() const { return m_lastCounter; }

public slots:
    void onCounterChanged(uint counter);

signals:
    // A sane reading: the block moved to this height.
    void blockPosChanged(double blockPos);
    // The block is at this height, not moved there: the first sane reading
    // after none or bad ones, a counter loaded, a new calibration.
    void blockPosRebased(double blockPos);

private:
    void takeReading(uint32_t counter);
    void tellBadReading(BlockTravelCheck::Verdict verdict, uint32_t counter, double height, double from);

    std::shared_ptr<const SessionClock> m_clock;
    std::shared_ptr<AbstractLogger> m_logger;
    uint32_t m_lastCounter = 0;
    std::optional<uint32_t> m_loadedCounter;
    DrawworksLayers m_layers;
    BlockTravelCheck m_check;
    bool m_badReadings = false; // told, and no sane reading since
};

} // namespace depth
