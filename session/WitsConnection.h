#pragma once

#include "session/WitsPacket.h"
#include "session/WitsSettings.h"

#include <QJsonValue>
#include <QObject>

#include <memory>

class AbstractLogger;
class SessionClock;
class WitsDevice;
class WitsLogModel;
struct MwdRecord;
struct MwdTrackHeader;
struct SurveyStation;

// The WITS level 0 output of the open well: keeps its settings (per-well
// "wits"), builds the records of values, logging rows and survey stations
// by the routes, and hands them to the transport. A send never runs the
// event loop, so callers in the middle of a batch are not re-entered.
// GUI thread only.
class WitsConnection : public QObject {
    Q_OBJECT
public:
    // The clock gives the time of single values; by default the computer's.
    explicit WitsConnection(std::shared_ptr<AbstractLogger> logger, std::shared_ptr<const SessionClock> clock = {},
                            QObject* parent = nullptr);
    ~WitsConnection() override;

    // 1 when the transport works or there is none, else 0.
    int state() const;
    // A transport other than none is chosen.
    bool hasTransport() const;
    // There is a transport and a route names a column of the table.
    bool isRouted(const MwdTrackHeader& columns) const;

    // Each returns true when the transport took the packets, false when
    // nothing was built or sent.
    // One value by its automatic route, with the depth when its code carries one.
    bool sendValue(const QString& name, double value, double depth);
    // A logging row, one packet per record number, lowest first.
    bool sendRecord(const MwdTrackHeader& columns, const MwdRecord& row, bool autoOnly);
    // A survey station as record 7.
    bool sendSurvey(const SurveyStation& station);

    const WitsSettings& settings() const { return m_settings; }
    // Stores and applies settings that differ from the current ones.
    void setSettings(const QJsonValue& json);
    // Another project file is open: its settings apply.
    void reloadSettings();

    WitsLogModel* logModel() const { return m_log.get(); }
    WitsDevice* device() const { return m_device.get(); }

signals:
    void stateChanged();

private:
    void readSettings();
    WitsSettings settingsFrom(const QJsonValue& json) const;
    bool sendItems(const WitsItemMap& items);

    std::shared_ptr<AbstractLogger> m_logger;
    std::shared_ptr<const SessionClock> m_clock;
    WitsSettings m_settings;
    std::shared_ptr<WitsLogModel> m_log;
    std::unique_ptr<WitsDevice> m_device;
};
