#pragma once

#include "session/WitsChannel.h"

#include <QList>
#include <QTcpServer>

class WitsStation;

// A TCP server for any number of WITS receiving stations; every packet goes
// to all of them. What a station sends is read and dropped. A station that
// closes its sending side is sent to until a packet to it fails, since a
// receiver may listen only; at the limit, such a station gives its place to a
// new one. A station that does not take its data (over 1 MiB unsent) is
// dropped. Stations beyond maxStations are turned away, so that a peer cannot
// use up the program's file descriptors.
class WitsServer : public QTcpServer {
    Q_OBJECT
public:
    static constexpr qint64 maxUnsentBytes = WitsChannel::maxUnsentBytes;
    static constexpr qsizetype maxStations = 32;

    using QTcpServer::QTcpServer;
    ~WitsServer() override;

    // True when at least one station took the whole packet.
    bool broadcast(const QByteArray& bytes);
    // Closes every station and stops listening.
    void closeAll();
    qsizetype stationCount() const { return m_stations.size(); }

signals:
    void message(const QString& text);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    // A station that sent its end, oldest first; nullptr when none did.
    WitsStation* finishedStation() const;
    void removeStation(WitsStation* station, const QString& text);

    QList<WitsStation*> m_stations;
    // Turned-away stations since the limit was last reached: logged once, then counted.
    int m_turnedAway = 0;
};
