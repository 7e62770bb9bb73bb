#include "session/SessionManager.h"

#include "base/Settings.h"
#include "comm/Biu03Connection.h"
#include "comm/BiuConnectable.h"
#include "comm/QBusNetwork.h"
#include "decoder/AbstractLogger.h"
#include "decoder/PressureDecoder.h"
#include "decoder/RawRingGate.h"
#include "downhole/AbstractTool.h"
#include "downhole/well/BhcSettings.h"
#include "downhole/well/DerivedMappings.h"
#include "project/ChangeLog.h"
#include "project/MwdDatabase.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "session/DecodedRows.h"
#include "session/DepthController.h"
#include "session/SessionClock.h"
#include "session/WitsConnection.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <utility>

namespace {

constexpr const char* kBusSettingsKey = "qbus_network";

SessionManager* g_session = nullptr;

} // namespace

SessionManager::SessionManager(std::shared_ptr<AbstractLogger> logger, QObject* parent,
                               std::shared_ptr<const DecoderClock> decoderClock,
                               std::shared_ptr<const SessionClock> clock)
    : QObject(parent)
    , m_logger(std::move(logger))
    , m_clock(clock ? std::move(clock) : systemSessionClock())
    , m_link(std::make_unique<Biu03Connection>())
    , m_bus(std::make_unique<QBusNetwork>(m_logger))
    , m_wits(std::make_unique<WitsConnection>(m_logger, m_clock))
    , m_decoder(std::make_unique<PressureDecoder>(m_logger, nullptr, std::move(decoderClock)))
{
    m_rawGate = std::make_unique<RawRingGate>(m_decoder->rawRing(), [link = m_link.get()] {
        return (link->modeFlags() & (Biu03Connection::SamplingMode | Biu03Connection::PulseTestMode)) != 0;
    });
    // Live samples and a replay never write the raw ring both: the gate drops
    // live samples during a replay, and the link does not start them then.
    m_link->setSampleSink([gate = m_rawGate.get()](std::span<const float> samples, bool afterBreak) {
        gate->appendLive(samples, afterBreak);
    });
    m_link->setModeGate([this] { return mayStartLiveSamples(); });
    connect(m_link.get(), &Biu03Connection::modeFlagsChanged, m_rawGate.get(), &RawRingGate::liveSamplesSwitched);
    // A replay comes faster than real time: its own samples time the decoder's rules.
    connect(m_rawGate.get(), &RawRingGate::writersChanged, this,
            [this] { m_decoder->setTimedBySignal(m_rawGate->replaying()); });
    BiuConnectable::setSessionLink(m_link.get());
    connect(m_bus.get(), &QBusNetwork::serverFailed, this, [this](const QString& text) { m_logger->error(text); });
    applyStoredBusSettings();
    m_saveRetries = std::make_unique<SaveRetrySchedule>(m_clock, [this] { return saveWaitingRows(); });
    // What the closing project keeps is counted by its closer; another file begins with nothing waiting.
    connect(MwdDatabase::instance(), &MwdDatabase::aboutToClose, m_saveRetries.get(), &SaveRetrySchedule::stop);
    connect(MwdDatabase::instance(), &MwdDatabase::rowsSaved, m_saveRetries.get(), [this] {
        if (m_saveRetries->waiting() && nothingWaits())
            m_saveRetries->stop();
    });
}

SessionManager::~SessionManager()
{
    if (BiuConnectable::sessionLink() == m_link.get())
        BiuConnectable::setSessionLink(nullptr);
    // No samples may reach the decoder once it is gone.
    stopSources();
    m_link->setSampleSink({});
    m_link->setModeGate({});
    m_link->disconnect(m_rawGate.get());
    m_rawGate.reset();
    if (m_depth) {
        m_depth->dump().flush();
        m_depth.reset();
    }
    // Text, not bytes: the settings file then shows the JSON as it is.
    setSettingValue(kBusSettingsKey, QString::fromUtf8(QJsonDocument(m_bus->settings()).toJson(QJsonDocument::Compact)));
    m_decoder.reset();
    m_wits.reset();
    m_bus.reset();
    m_link.reset();
}

void SessionManager::create(std::shared_ptr<AbstractLogger> logger, std::shared_ptr<const SessionClock> clock)
{
    if (!g_session)
        g_session = new SessionManager(std::move(logger), nullptr, {}, std::move(clock));
}

void SessionManager::destroy()
{
    delete std::exchange(g_session, nullptr);
}

SessionManager* SessionManager::instance()
{
    return g_session;
}

depth::DepthController* SessionManager::depthController()
{
    if (!m_depth)
        m_depth = std::make_unique<depth::DepthController>(m_link.get(), m_logger, m_clock);
    return m_depth.get();
}

DigitizeLinks SessionManager::digitizeLinks() const
{
    return {m_decoder.get(), m_logger, m_rawGate.get(), [link = m_link.get()] { return psbVersion(link->devices()); }};
}

bool SessionManager::mayStartLiveSamples()
{
    if (!m_rawGate->replaying())
        return true;
    m_logger->error(tr("Pressure sampling cannot start while a raw pressure file is replayed"));
    return false;
}

void SessionManager::stopSources()
{
    m_link->stop();
    m_decoder->requestInterruption();
    m_decoder->wait();
    m_ending = true;
    m_saveRetries->stop();
}

void SessionManager::reloadSettings()
{
    m_decoder->reloadSettings();
    m_wits->reloadSettings();
}

QJsonValue SessionManager::bhcSettings() const
{
    return storedBhcSettings();
}

void SessionManager::setBhcSettings(const QJsonValue& settings)
{
    storeBhcSettings(settings);
}

double SessionManager::depthOffset(int tableId)
{
    const int number = MwdTables::instance()->trackNumber(tableId);
    return depthController()->sensorOffset(offsetDepthKind(number));
}

void SessionManager::storeDecodedValues(const std::vector<VarValue>& values, bool checkFailed)
{
    if (MwdDatabase::instance()->fileName().isEmpty()) {
        m_valuesWithoutProject += int(values.size());
        if (!values.empty() && !std::exchange(m_toldWithoutProject, true))
            m_logger->error(tr("No project file is open: decoded values are not stored"));
        return;
    }
    m_toldWithoutProject = false;
    MwdTables* tables = MwdTables::instance();
    const int64_t now = m_clock->localDateTime().toSecsSinceEpoch();
    for (auto& [tableId, row] : collectDecodedRows(values, *tables, *depthController(), now, checkFailed)) {
        const MwdTable* table = tables->table(tableId);
        if (!table)
            continue;
        // A copy: the send must not depend on the table outliving it.
        const MwdTrackHeader header = table->header();
        applyDerivedMappings(m_derivedMappings.build(header, bhcSettings()), row);
        if (m_wits->isRouted(header))
            m_wits->sendRecord(header, row, true);
        // Looked up again: whatever ran since may have closed the well's tables.
        if (MwdTable* target = tables->table(tableId))
            storeRow(*target, row);
    }
}

void SessionManager::logToolFace(const QString& name, uint32_t runId, double corrected, double raw)
{
    ChangeLog& log = MwdDatabase::instance()->changeLog();
    if (keepsWhatIsStored() || log.pendingCount() > 0) {
        log.keep(name, runId, corrected, raw);
        waitForRetry();
    } else if (!log.append(name, runId, corrected, raw)) {
        waitForRetry();
    }
}

// A save refused, the rows after it wait with it: one value then costs appending
// its row, not a try of every row that waits.
void SessionManager::storeRow(MwdTable& table, const MwdRecord& row)
{
    if (keepsWhatIsStored() || table.unsavedCount() > 0) {
        table.appendWaiting({row});
        waitForRetry();
    } else if (!table.appendRecords({row})) {
        waitForRetry();
    }
}

bool SessionManager::keepsWhatIsStored() const
{
    return m_ending || m_saveRetries->waiting();
}

void SessionManager::waitForRetry()
{
    if (!m_ending)
        m_saveRetries->beginWaiting();
}

SaveRetrySchedule::Outcome SessionManager::saveWaitingRows()
{
    // A part at a time: a retry the full disk refuses costs what one part costs, however much waits.
    constexpr int PartRows = 4096;
    if (!MwdTables::instance()->saveFirstUnsaved(PartRows)
        || !MwdDatabase::instance()->changeLog().savePending(PartRows))
        return SaveRetrySchedule::Outcome::Refused;
    return nothingWaits() ? SaveRetrySchedule::Outcome::AllStored : SaveRetrySchedule::Outcome::MoreLeft;
}

bool SessionManager::nothingWaits() const
{
    return MwdTables::instance()->unsavedRowCount() == 0 && MwdDatabase::instance()->changeLog().pendingCount() == 0;
}

void SessionManager::appendRopRecord()
{
    MwdTables* tables = MwdTables::instance();
    int ropColumn = -1;
    MwdTable* table = tables->findTableByColumn(QLatin1String("ROP"), &ropColumn);
    if (!table)
        return;
    const depth::DepthController& depth = *depthController();
    MwdRecord row;
    // The time the block reached the depth, not the time the window took it.
    row.values[0] = double(m_clock->localDateTimeAt(depth.ropTime()).toSecsSinceEpoch());
    table->header().setValue(row, QLatin1String("Pressure"), depth.pressure());
    row.values[1] = depth.ropDepth();
    row.values[size_t(ropColumn)] = depth.rop();
    storeRow(*table, row);
}

// A stored object replaces the same-named defaults; anything else leaves them all.
// Older files hold the JSON as bytes, which read the same.
void SessionManager::applyStoredBusSettings()
{
    const QJsonDocument stored = QJsonDocument::fromJson(settingValue(kBusSettingsKey).toByteArray());
    m_bus->setSettings(stored.isObject() ? stored.object() : QJsonObject());
}
