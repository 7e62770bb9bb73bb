/*
 * Keeps bit and hole depth from the travelling-block heights that DrawWorksBiu04 reads, and
 * computes ROP and feeds the time-depth dump from them. The constructor loads the stored settings,
 * creates the drawworks reader and connects its readings to onBlockPosRead and its rebases to
 * onBlockPosRebased. Each reading that moves the block shifts the bit by the same distance, unless
 * the slips are in or the bit depth is unknown, then clears the taken mask so takeDepth hands out
 * every kind again. Sensor depths are derived on demand as bit depth less the current bit run's
 * distances, and saveSettings writes the same fields that the constructor read.
 */
#include "session/DepthController.h"

#include "base/NullValue.h"
#include "base/Settings.h"
#include "project/MwdBitruns.h"
#include "session/DepthSettings.h"
#include "session/DrawWorksBiu04.h"
#include "session/SessionClock.h"

#include <cmath>

namespace depth {

namespace {

constexpr const char* kSettingsKey = "depth";
// Moves of at most this many metres count as no movement, so a repeated reading neither clears the
// taken mask nor emits depthChanged.
constexpr double kStillBlock = 1e-12;
// 3600 seconds times 1e9.
constexpr double kNanosecondsPerHour = 3.6e12;

double sensorDistance(const MwdBitruns::Item& run, int kind)
{
    switch (kind) {
    case DpDepth:
        return run.dpDistance;
    case GdpDepth:
        return run.gpDistance;
    case ResDepth:
        return run.rpDistA;
    default:
        return 0.0;
    }
}

bool isSensorKind(int kind)
{
    return kind >= DpDepth && kind <= ResDepth;
}

} // namespace

DepthController::DepthController(Biu03Connection* link, std::shared_ptr<AbstractLogger> logger,
                                 std::shared_ptr<const SessionClock> clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock ? std::move(clock) : systemSessionClock())
    , m_ropTime(m_clock->monotonicNanoseconds())
    , m_ropDepth(MwdNullValue)
    , m_rop(MwdNullValue)
    , m_dump(m_clock, logger)
    , m_bitDepth(MwdNullValue)
    , m_holeDepth(MwdNullValue)
{
    // Older stores hold the text as bytes, which read the same.
    const DepthSettings settings = readDepthSettings(settingValue(kSettingsKey).toByteArray());
    m_ropDistance = settings.ropDistance;
    m_ropSave = settings.ropSave;
    m_drawworks = new DrawWorksBiu04(link, settings.layers, m_clock, std::move(logger), this);
    m_dump.fromJson(settings.dump);
    m_slipsIn = settings.slipsIn;
    m_relog = settings.relog;
    connect(m_drawworks, &DrawWorksBiu04::blockPosChanged, this, &DepthController::onBlockPosRead);
    connect(m_drawworks, &DrawWorksBiu04::blockPosRebased, this, &DepthController::onBlockPosRebased);
}

DepthController::~DepthController()
{
    delete m_drawworks;
}

double DepthController::depth(int kind) const
{
    switch (kind) {
    case BitDepth:
        return m_bitDepth;
    case HoleDepth:
        return m_holeDepth;
    default:
        if (!isSensorKind(kind) || m_bitDepth == MwdNullValue)
            return MwdNullValue;
        // Example: bit depth 1500.0 and dpDistance 12.5 give a DpDepth of 1487.5.
        return m_bitDepth - sensorDistance(*MwdBitruns::instance()->current(), kind);
    }
}

double DepthController::takeDepth(int kind)
{
    // One mask bit per kind; the modulo keeps the shift below 32, so kind 33 shares kind 1's bit,
    // and out-of-range kinds still return null from depth().
    const uint32_t bit = uint32_t(1) << (unsigned(kind) % 32);
    if (m_takenMask & bit)
        return MwdNullValue;
    m_takenMask |= bit;
    return depth(kind);
}

// Reads the current run only: asking for an offset never makes a bit run.
double DepthController::sensorOffset(int kind) const
{
    if (!isSensorKind(kind))
        return 0.0;
    MwdBitruns* runs = MwdBitruns::instance();
    const MwdBitruns::Item* run = runs->item(runs->currentId());
    return run ? sensorDistance(*run, kind) : 0.0;
}

void DepthController::onBlockPosChanged(double blockPos)
{
    onBlockPosRead(blockPos, m_clock->monotonicNanoseconds());
}

void DepthController::onBlockPosRead(double blockPos, qint64 readAt)
{
    // A lowered block drives the bit down: block 10.0 read as 9.7 gives delta 0.3, and a bit at
    // 1200.0 moves to 1200.3.
    const double delta = m_blockPos - blockPos;
    // A height that is no number (a damaged calibration) would poison every depth.
    if (!std::isfinite(delta) || std::fabs(delta) <= kStillBlock)
        return;
    // The height is kept even with the slips in, so when they come out the next move is measured
    // from where the block really is.
    m_blockPos = blockPos;
    if (m_slipsIn || m_bitDepth == MwdNullValue)
        return;
    m_bitDepth += delta;
    m_takenMask = 0;
    // Raising the bit above the hole bottom leaves the hole depth and the ROP reference untouched;
    // only a bit at or below the old bottom deepens the hole and steps ROP.
    if (m_holeDepth > m_bitDepth) {
        m_onBottom = false;
    } else {
        m_holeDepth = m_bitDepth;
        m_onBottom = true;
        ropStep(readAt);
    }
    emit depthChanged();
    if (m_dump.enabled())
        m_dump.append(m_bitDepth, m_blockPos, m_pressure, readAt);
}

// Off bottom the reference stays, so the next value spans the time since the last point.
void DepthController::ropStep(int64_t readAt)
{
    // The first on-bottom reading only sets the reference; ROP stays unknown until the next full
    // distance is drilled.
    if (m_ropDepth == MwdNullValue) {
        m_ropDepth = m_bitDepth;
        m_rop = MwdNullValue;
        m_ropTime = readAt;
        return;
    }
    const double drilled = m_bitDepth - m_ropDepth;
    // No time passed: there is no rate yet, only an infinite one.
    if (drilled < m_ropDistance || readAt <= m_ropTime)
        return;
    m_rop = drilled / (double(readAt - m_ropTime) / kNanosecondsPerHour);
    m_ropDepth = m_bitDepth;
    m_ropTime = readAt;
    if (m_ropSave)
        emit ropChanged();
}

void DepthController::setBitDepth(double depth)
{
    // The hole only ever deepens here, and onBottom is not recomputed until the block next moves.
    if (depth > m_holeDepth)
        m_holeDepth = depth;
    m_bitDepth = depth;
    m_takenMask = 0;
    emit depthChanged();
}

void DepthController::setHoleDepth(double depth)
{
    // Equal within a relative 1e-12.
    if (std::min(std::fabs(depth), std::fabs(m_holeDepth)) >= std::fabs(depth - m_holeDepth) * 1e12)
        return;
    m_holeDepth = depth;
    emit depthChanged();
}

bool DepthController::setBlockPos(double height)
{
    return m_drawworks->setBlockHeight(height);
}

void DepthController::setSlipsIn(bool in)
{
    if (in == m_slipsIn)
        return;
    m_slipsIn = in;
    emit depthChanged();
}

void DepthController::setRelog(bool relog)
{
    if (relog == m_relog)
        return;
    m_relog = relog;
    // Relog is stored at once, while the slips flag is only stored by a later saveSettings call.
    saveSettings();
}

void DepthController::saveSettings()
{
    DepthSettings settings;
    settings.slipsIn = m_slipsIn;
    settings.relog = m_relog;
    settings.layers = m_drawworks->layers();
    // The dump's enabled flag and directory travel as JSON and come back through fromJson in the
    // constructor.
    settings.dump = m_dump.toJson();
    settings.ropDistance = m_ropDistance;
    settings.ropSave = m_ropSave;
    // Text, not bytes: the settings file then shows the JSON as it is.
    setSettingValue(kSettingsKey, QString::fromUtf8(depthSettingsText(settings)));
}

} // namespace depth
