#pragma once

#include "session/TimeDepthDump.h"

#include <QObject>

#include <cstdint>
#include <memory>

class AbstractLogger;
class Biu03Connection;
class SessionClock;

namespace depth {

class DrawWorksBiu04;

// Depth kinds, plain integers in every interface.
enum DepthKind : int {
    BitDepth = 0,
    HoleDepth = 1,
    DpDepth = 2,  // bit depth less the bit run's dpDistance (directional probe)
    GdpDepth = 3, // less gpDistance (gamma probe)
    ResDepth = 4, // less rpDistA (resistivity probe)
};

// Bit and hole depth from the height of the drawworks travelling block. The
// block moves the bit unless the slips are in, the bit extends the hole when
// it passes it, ROP is computed over a fixed drilled distance, each depth
// kind is handed out once per movement, and the bit depth goes into the
// time-depth dump. Depths in metres, ROP in m/h. GUI thread only.
class DepthController : public QObject {
    Q_OBJECT
public:
    // Reads the user setting "depth". The link may be null (no receiver box).
    DepthController(Biu03Connection* link, std::shared_ptr<AbstractLogger> logger,
                    std::shared_ptr<const SessionClock> clock, QObject* parent = nullptr);
    ~DepthController() override;

    // The depth of a kind, -999.25 when unknown or for a kind outside 0 to 4.
    double depth(int kind) const;
    // The same at most once per depth change; -999.25 afterwards.
    double takeDepth(int kind);
    // The bit-to-sensor distance of the current bit run for kinds 2 to 4; 0
    // for other kinds and without a bit run.
    double sensorOffset(int kind) const;

    // Operator corrections.
    void setBitDepth(double depth);
    void setHoleDepth(double depth);
    // Loads the counter of that height into the depth-logging unit; the block
    // is there when the unit's answer shows the load. False, and the operator
    // told, for a height no load can reach, or when the link refuses the load
    // (no open port, a unit that does not answer).
    bool setBlockPos(double height);
    void setSlipsIn(bool in);
    void setRelog(bool relog);
    void setPressure(double pressure) { m_pressure = pressure; }
    void setRopDistance(double distance) { m_ropDistance = distance; }
    void setRopSave(bool save) { m_ropSave = save; }

    double bitDepth() const { return m_bitDepth; }
    double holeDepth() const { return m_holeDepth; }
    double blockPos() const { return m_blockPos; }
    double rop() const { return m_rop; }
    double ropDepth() const { return m_ropDepth; }
    // When the block reached ropDepth (the session clock's monotonic nanoseconds).
    int64_t ropTime() const { return m_ropTime; }
    double pressure() const { return m_pressure; }
    bool slipsIn() const { return m_slipsIn; }
    bool relog() const { return m_relog; }
    bool onBottom() const { return m_onBottom; }
    double ropDistance() const { return m_ropDistance; }
    bool ropSave() const { return m_ropSave; }

    TimeDepthDump& dump() { return m_dump; }
    DrawWorksBiu04* drawworks() const { return m_drawworks; }

    // Writes the user setting "depth".
    void saveSettings();

public slots:
    // A block height timed now, by the session's clock (no link).
    void onBlockPosChanged(double blockPos);
    // A block height the link read at readAt (the monotonic clock's
    // nanoseconds): ROP and the dump are timed by the reading, however late
    // the window takes it.
    void onBlockPosRead(double blockPos, qint64 readAt);
    // The block is at this height without having moved there: no depth moves.
    void onBlockPosRebased(double blockPos) { m_blockPos = blockPos; }

signals:
    // Bit depth, hole depth or the slips flag changed.
    void depthChanged();
    // A new ROP value, while saving ROP is on.
    void ropChanged();

private:
    void ropStep(int64_t readAt);

    std::shared_ptr<const SessionClock> m_clock;
    double m_ropDistance = 0.0;
    bool m_ropSave = false;
    int64_t m_ropTime;
    double m_ropDepth;
    double m_rop;
    double m_pressure = 0.0;
    DrawWorksBiu04* m_drawworks;
    TimeDepthDump m_dump;
    bool m_slipsIn = true;
    bool m_onBottom = false;
    bool m_relog = true;
    double m_blockPos = 0.0;
    double m_bitDepth;
    double m_holeDepth;
    uint32_t m_takenMask = 0;
};

} // namespace depth
