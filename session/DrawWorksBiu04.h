#pragma once

#include "comm/BiuConnectable.h"
#include "comm/CounterEvent.h"
#include "session/BlockTravelCheck.h"
#include "session/DrawworksLayers.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class AbstractLogger;
class SessionClock;

namespace depth {

class DepthController;

// The drawworks encoder of the receiver box's depth-logging unit: each new
// counter it reports becomes a block height through the calibration layers,
// judged before it moves anything (BlockTravelCheck) at the time the link
// read it, however late the window takes it. A bad reading moves nothing and
// is told once, with the first sane reading after it, which becomes the new
// base. The link's counter protocol decides which reports count and gathers
// the frames after each load; the counts they show decide here whether the
// unit took it, and what the protocol tells reaches the operator.
class DrawWorksBiu04 : public QObject, public BiuConnectable {
    Q_OBJECT
public:
    // The link may be null (no receiver box): then only onCounterChanged feeds it.
    DrawWorksBiu04(Biu03Connection* link, const DrawworksLayers& layers, std::shared_ptr<const SessionClock> clock,
                   std::shared_ptr<AbstractLogger> logger, DepthController* parent);

    // Loads the counter into the unit (Reset, a block height); false, and the
    // operator told, when the link refuses it: no open port (nothing waits to
    // be written at a later Connect, over what the unit counted meanwhile), a
    // unit that does not answer, or a counter beyond what the unit holds.
    // The unit's frames after it show whether it took it, where their counts
    // can tell; where they cannot, the operator is told and depth goes on
    // from the unit's count without the travel since the load.
    bool setCounter(uint32_t counter);
    // Loads the counter of a block height; false, and the operator told, for
    // a height the calibration cannot give the unit as a sane counter.
    bool setBlockHeight(double height);
    // The heights change, the block does not: the block is where the new
    // table puts the last counter.
    void setLayers(const DrawworksLayers& layers);
    const DrawworksLayers& layers() const { return m_layers; }
    uint32_t lastCounter() const { return m_lastCounter; }

    struct HeightRange {
        double lowest;
        double highest;
    };
    // The heights a load can put the block at: within the sane travel, and
    // of a counter from 0 to what the unit holds.
    HeightRange loadableHeights() const;

public slots:
    // A report timed when it is taken, by the session's clock (no link).
    void onCounterChanged(uint counter);
    void onCounterEvent(const CounterEvent& event);

signals:
    // A sane reading: the block moved to this height, read at readAt.
    void blockPosChanged(double blockPos, qint64 readAt);
    // The block is at this height, not moved there: the first sane reading
    // after none or bad ones, a counter loaded, a new calibration.
    void blockPosRebased(double blockPos);

private:
    // A load written into the unit: it counts on from `loaded` (written at
    // loadedAt) when it took it, from `before` (read at beforeReadAt in
    // answer to a poll at beforeFrom) when it did not.
    struct LoadTrial {
        uint32_t loaded;
        int64_t loadedAt;
        uint32_t before;
        int64_t beforeFrom;
        int64_t beforeReadAt;

        static LoadTrial of(const CounterEvent& event);
    };
    // Which of the two a count fits, given how far the block can travel.
    enum class Fit { Loaded, Own, Both, Neither };

    double heightOf(uint32_t counter) const;
    void takeAnswer(const CounterEvent& reading);
    // A count read at readAt, from countedFrom at the earliest (a late
    // answer holds the count when polled).
    void followCount(uint32_t counter, int64_t readAt, int64_t countedFrom);
    void takeReading(uint32_t counter, int64_t readAt, int64_t countedFrom);
    Fit fit(const CounterSample& sample, const LoadTrial& trial) const;
    void judgeLoad(const LoadTrial& trial, const std::vector<CounterSample>& samples, bool afterTheRun);
    void leaveUnconfirmed(const LoadTrial& trial, uint32_t reading);
    void tellBadReading(BlockTravelCheck::Verdict verdict, uint32_t counter, double height, double from);
    void tellLoadEnded(const CounterEvent& event);
    void tellError(const QString& text) const;

    std::shared_ptr<const SessionClock> m_clock;
    std::shared_ptr<AbstractLogger> m_logger;
    uint32_t m_lastCounter = 0;
    int64_t m_lastReadAt = 0; // when the block was last seen at m_lastCounter
    DrawworksLayers m_layers;
    BlockTravelCheck m_check;
    bool m_badReadings = false; // told, and no sane reading since
    bool m_untiedTold = false;  // an untied report told, and no answer since
    bool m_baseWanted = false;  // the next reading is a base, whatever its counter
    // A load the end of a run left unconfirmed: the next run's first reading judges it.
    std::optional<LoadTrial> m_unconfirmed;
};

} // namespace depth
