#pragma once

#include "comm/BiuConnectable.h"
#include "session/DrawworksLayers.h"

#include <QObject>

#include <cstdint>

namespace depth {

class DepthController;

// The drawworks encoder of the receiver box's depth-logging unit: each new
// counter it reports becomes a block height through the calibration layers.
// The counter arrives from the link thread by a queued connection.
class DrawWorksBiu04 : public QObject, public BiuConnectable {
    Q_OBJECT
public:
    // The link may be null (no receiver box): then only onCounterChanged feeds it.
    DrawWorksBiu04(Biu03Connection* link, const DrawworksLayers& layers, DepthController* parent);

    // Loads the counter into the unit; its next report brings it back.
    void setCounter(uint32_t counter);
    void setLayers(const DrawworksLayers& layers);
    const DrawworksLayers& layers() const { return m_layers; }
    uint32_t lastCounter() const { return m_lastCounter; }

public slots:
    void onCounterChanged(uint counter);

signals:
    void blockPosChanged(double blockPos);

private:
    uint32_t m_lastCounter = 0;
    DrawworksLayers m_layers;
};

} // namespace depth
