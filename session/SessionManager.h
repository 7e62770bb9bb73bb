#pragma once

#include "decoder/DigitizeLinks.h"
#include "downhole/well/DerivedMappings.h"
#include "session/SaveRetrySchedule.h"

#include <QJsonValue>
#include <QObject>

#include <cstdint>
#include <memory>
#include <vector>

class AbstractLogger;
class Biu03Connection;
class DecoderClock;
class MwdTable;
class PressureDecoder;
class QBusNetwork;
class RawRingGate;
class SessionClock;
class WitsConnection;
struct MwdRecord;
struct VarValue;

namespace depth {
class DepthController;
}

// The live side of the main program: the receiver-box link, the bus network,
// the WITS output, the pressure decoder and the depth controller, sharing one
// logger and one clock. One per process, created by the first opening of a project file.
// GUI thread only.
class SessionManager : public QObject {
    Q_OBJECT
public:
    // The clocks are for tests; by default the decoder's monotonic clock and
    // the computer's clocks.
    explicit SessionManager(std::shared_ptr<AbstractLogger> logger, QObject* parent = nullptr,
                            std::shared_ptr<const DecoderClock> decoderClock = {},
                            std::shared_ptr<const SessionClock> clock = {});
    ~SessionManager() override;

    static void create(std::shared_ptr<AbstractLogger> logger, std::shared_ptr<const SessionClock> clock = {});
    static void destroy();
    // Null until create().
    static SessionManager* instance();

    Biu03Connection* biuConnection() const { return m_link.get(); }
    QBusNetwork* qbusNetwork() const { return m_bus.get(); }
    WitsConnection* witsConnection() const { return m_wits.get(); }
    PressureDecoder* pressureDecoder() const { return m_decoder.get(); }
    // Made on the first call.
    depth::DepthController* depthController();
    // What every session object reads the time from.
    const std::shared_ptr<const SessionClock>& clock() const { return m_clock; }
    // The logger shared with the decoder, for the windows that report beside it.
    std::shared_ptr<AbstractLogger> logger() const { return m_logger; }
    // The one writer at a time of the decoder's raw ring: live samples or a replay.
    RawRingGate* rawRingGate() const { return m_rawGate.get(); }
    // What the raw-file tool bar works with.
    DigitizeLinks digitizeLinks() const;

    // Another project file has been opened: the decoder and the WITS output reread their per-well settings.
    void reloadSettings();
    // The program ends: the link takes no more samples and the decoder thread has ended,
    // so that what it decoded is all posted to the logger's receiver, for it to take in.
    // What is stored from now on is kept unsaved, at the cost of appending it, for the
    // one last save the closing project makes.
    void stopSources();

    // The well's borehole-correction settings ("BHC"): an object or an array, else null.
    QJsonValue bhcSettings() const;
    // Stores an object or an array; any other value leaves the stored one.
    void setBhcSettings(const QJsonValue& settings);
    // Metres between the bit and the sensor whose depth the table's rows are
    // read at, as the logs use it; 0 for an id that names no table.
    double depthOffset(int tableId);

    // At most one row per logging table of a complete decoded batch, stamped
    // with the session's time and its sensor's depth, corrected for the
    // borehole, sent on by the automatic WITS routes and stored; stored not
    // valid when the word failed its check.
    // Without a project file open the values have nowhere to go: the session log
    // says so once, and they are counted. Once the file refused a save, rows wait
    // unsaved for the retries of saveRetries() and the rows after them join them,
    // so that a value costs the same whatever the disk does.
    void storeDecodedValues(const std::vector<VarValue>& values, bool checkFailed = false);
    // A complete tool face, less the run's DAO, into the project file's change log
    // beside the decoded one; it waits with the rows as they do.
    void logToolFace(const QString& name, uint32_t runId, double corrected, double raw);
    // When what the file refused is tried again.
    SaveRetrySchedule& saveRetries() const { return *m_saveRetries; }
    // The decoded values that came while no project file was open, lost.
    int valuesWithoutProject() const { return m_valuesWithoutProject; }
    // One row of the first table with a "ROP" column at the depth controller's
    // last ROP point; dropped when the well has no such table.
    void appendRopRecord();

private:
    void applyStoredBusSettings();
    bool mayStartLiveSamples();
    // Saved at once, or kept with what waits when rows wait (or the program ends).
    void storeRow(MwdTable& table, const MwdRecord& row);
    bool keepsWhatIsStored() const;
    void waitForRetry();
    // One retry of saveRetries(): a bounded part of what waits, table after table.
    SaveRetrySchedule::Outcome saveWaitingRows();
    bool nothingWaits() const;

    std::shared_ptr<AbstractLogger> m_logger;
    std::shared_ptr<const SessionClock> m_clock;
    std::unique_ptr<Biu03Connection> m_link;
    std::unique_ptr<QBusNetwork> m_bus;
    std::unique_ptr<WitsConnection> m_wits;
    std::unique_ptr<PressureDecoder> m_decoder;
    std::unique_ptr<depth::DepthController> m_depth;
    std::unique_ptr<RawRingGate> m_rawGate;
    std::unique_ptr<SaveRetrySchedule> m_saveRetries;
    DerivedMappingCache m_derivedMappings;
    int m_valuesWithoutProject = 0;
    bool m_toldWithoutProject = false;
    bool m_ending = false; // the sources stopped for good: what is stored waits for the last save
};
