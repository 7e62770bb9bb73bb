#include "session/DrawWorksBiu04.h"

#include "comm/Biu03Connection.h"
#include "comm/BiuUnitCommands.h"
#include "comm/DepthCounterProtocol.h"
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
    takeReading(m_lastCounter, m_lastReadAt, m_lastReadAt);
}

void DrawWorksBiu04::onCounterChanged(uint counter)
{
    const int64_t now = m_clock->monotonicNanoseconds();
    followCount(counter, now, now);
}

void DrawWorksBiu04::onCounterEvent(const CounterEvent& event)
{
    switch (event.kind) {
    case CounterEvent::Reading:
        m_untiedTold = false;
        takeAnswer(event);
        break;
    case CounterEvent::LoadAnswered:
        m_untiedTold = false;
        judgeLoad(LoadTrial::of(event), event.samples, false);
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
    case CounterEvent::UnitLate:
        if (m_logger)
            m_logger->info(tr("The depth-logging unit answers late, %1 ms after the link's request: depth follows "
                              "its answers all the same.")
                               .arg((event.readAt - event.polledAt) / 1'000'000));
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
        m_unconfirmed = LoadTrial::of(event);
        tellError(tr("Counter %1 loaded into the depth-logging unit is not confirmed yet: the link ended before the "
                     "unit answered. Its first reading after Connect will show whether it took the counter.")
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

// The first reading of a run after a load the run's end left unconfirmed is
// judged as the load's answer: it answers a poll written once no frame from
// before the load could still come. One that could still be from before (the
// link polls no earlier) leaves the load unconfirmed, and depth goes on from
// the next reading.
void DrawWorksBiu04::takeAnswer(const CounterEvent& reading)
{
    if (const std::optional<LoadTrial> trial = std::exchange(m_unconfirmed, std::nullopt)) {
        if (reading.polledAt >= trial->beforeFrom + DepthCounterProtocol::answerLimit)
            judgeLoad(*trial, {{reading.counter, reading.readAt}}, true);
        else
            leaveUnconfirmed(*trial, reading.counter);
    }
    followCount(reading.counter, reading.readAt, std::min(reading.polledAt, reading.readAt));
}

void DrawWorksBiu04::followCount(uint32_t counter, int64_t readAt, int64_t countedFrom)
{
    if (counter == m_lastCounter && !m_baseWanted) {
        m_lastReadAt = readAt;
        m_check.still(countedFrom);
        return;
    }
    takeReading(counter, readAt, countedFrom);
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

void DrawWorksBiu04::takeReading(uint32_t counter, int64_t readAt, int64_t countedFrom)
{
    m_baseWanted = false;
    m_lastCounter = counter;
    m_lastReadAt = readAt;
    const double height = heightOf(counter);
    const double from = m_check.lastHeight();
    const BlockTravelCheck::Verdict verdict = m_check.judge(height, readAt, m_layers, countedFrom);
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
        // The same counter again is judged anew: a unit that restarted reads
        // sane from its next report, not from its first change of count.
        m_baseWanted = true;
        tellBadReading(verdict, counter, height, from);
        break;
    }
}

DrawWorksBiu04::LoadTrial DrawWorksBiu04::LoadTrial::of(const CounterEvent& event)
{
    return {event.loaded.value_or(0), event.loadedAt, event.before, event.polledAt, event.readAt};
}

DrawWorksBiu04::Fit DrawWorksBiu04::fit(const CounterSample& sample, const LoadTrial& trial) const
{
    const double height = heightOf(sample.counter);
    const BlockTravelCheck::Travel travel = BlockTravelCheck::saneTravel(m_layers);
    if (!(height >= travel.lowest && height <= travel.highest))
        return Fit::Neither;
    const bool loaded = BlockTravelCheck::reachable(heightOf(trial.loaded), trial.loadedAt, height, sample.readAt);
    const bool own = BlockTravelCheck::reachable(heightOf(trial.before), trial.beforeFrom, height, sample.readAt);
    if (loaded && own)
        return Fit::Both;
    return loaded ? Fit::Loaded : own ? Fit::Own : Fit::Neither;
}

// A count only the loaded counter explains (the block could not have
// travelled to it from the unit's own count, nor could a frame from before
// the load show it) says the unit took the load: the block was at the loaded
// height when it went. Counts only the unit's own count explains, at least
// one of them from after the load, say it did not. Where a count fits both
// (a load within the block's reach of the count, or a long wait for the
// answer) or neither, asking again cannot help: the reach only grows. The
// load is then not confirmed and moves nothing: depth goes on from the
// unit's count, without the block's travel since the reading before the
// load. The frames only decide (one may be late, or from before the load):
// depth moves by the next reading, which answers a poll once none of them
// can come (after the end of a run, the reading judged).
void DrawWorksBiu04::judgeLoad(const LoadTrial& trial, const std::vector<CounterSample>& samples, bool afterTheRun)
{
    std::vector<Fit> fits;
    for (const CounterSample& sample : samples)
        fits.push_back(fit(sample, trial));
    // Loaded where the unit already stood, either way it counts on from there.
    const bool same = trial.loaded == trial.before;
    if (same || std::find(fits.begin(), fits.end(), Fit::Loaded) != fits.end()) {
        if (afterTheRun && m_logger)
            m_logger->info(tr("The depth-logging unit took the counter %1 loaded before the link ended: depth follows "
                              "from it.")
                               .arg(trial.loaded));
        // After a slow answer the unit's count before the load is as old as the answer's wait.
        if (const int64_t answered = trial.beforeReadAt - trial.beforeFrom;
            answered > DepthCounterProtocol::loadFreshness)
            tellError(tr("The depth-logging unit took the counter %1 right after an answer that took %2 ms: the "
                         "block's travel in that time is not counted; check the bit depth.")
                          .arg(trial.loaded)
                          .arg(answered / 1'000'000));
        m_check.rebase(heightOf(trial.loaded), trial.loadedAt);
        m_baseWanted = false;
        m_lastCounter = trial.loaded;
        m_lastReadAt = trial.loadedAt;
        emit blockPosRebased(heightOf(trial.loaded));
    } else if (std::all_of(fits.begin(), fits.end(), [](Fit f) { return f == Fit::Own; })) {
        tellError(tr("The depth-logging unit did not take the counter %1 loaded into it: it reads %2. "
                     "Depth follows the unit's own count; load the block height again.")
                      .arg(trial.loaded)
                      .arg(samples.back().counter));
    } else {
        leaveUnconfirmed(trial, samples.back().counter);
    }
}

// The next reading is a base: the bit does not move by the load, nor by the
// block's travel since.
void DrawWorksBiu04::leaveUnconfirmed(const LoadTrial& trial, uint32_t reading)
{
    tellError(tr("Counter %1 loaded into the depth-logging unit is not confirmed: the unit's reading %2 does not "
                 "show whether it took it. Depth goes on from the unit's count without the block's travel since "
                 "its reading before the load; check the block height and load it again.")
                  .arg(trial.loaded)
                  .arg(reading));
    m_check.forget();
    m_baseWanted = true;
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
