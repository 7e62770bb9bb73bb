/*
 * Keeps the list of connected WitsStation objects and decides, for each incoming connection,
 * whether to admit it, evict a finished station for it, or refuse it. Stations leave the list only
 * through removeStation or closeAll. Both disconnect the station's signals from the server, abort
 * it and delete it later. removeStation also reports how many connections were refused in the
 * meantime. broadcast writes each packet to every station, first dropping any station whose unsent
 * backlog exceeds maxUnsentBytes.
 */
#include "session/WitsServer.h"

#include "session/WitsStation.h"

#include <algorithm>

WitsServer::~WitsServer()
{
    closeAll();
}

void WitsServer::incomingConnection(qintptr descriptor)
{
    auto* station = new WitsStation(descriptor, this);
    // The address is read now because the station may be deleted below, and the lambdas need it
    // after the station is gone.
    const QString address = station->address();
    // At the limit, the oldest station that has sent its end gives up its place; the second check
    // tells whether that freed a slot.
    if (m_stations.size() >= maxStations) {
        if (WitsStation* finished = finishedStation()) {
            removeStation(finished, QStringLiteral("station(%1) disconnected - it sent its end, and a new station takes its place")
                                        .arg(finished->address()));
        }
    }
    if (m_stations.size() >= maxStations) {
        // Taken and closed at once: a connection left waiting would still hold a descriptor.
        if (m_turnedAway++ == 0)
            emit message(QStringLiteral("station(%1) refused - the limit of %2 stations is reached").arg(address).arg(maxStations));
        delete station;
        return;
    }
    connect(station, &WitsStation::finished, this, [this, address] {
        emit message(QStringLiteral("station(%1) sends no more - packets go on to it until one fails").arg(address));
    });
    connect(station, &WitsStation::failed, this, [this, station, address](const QString& reason) {
        // A station that sent its end and then takes nothing has hung up.
        removeStation(station, station->finishedSending() ? QStringLiteral("station(%1) disconnected").arg(address)
                                                          : QStringLiteral("station(%1) error - %2").arg(address, reason));
    });
    m_stations.append(station);
    // QTcpServer::newConnection follows; the station is never queued as pending.
    emit message(QStringLiteral("station(%1) connected").arg(address));
}

WitsStation* WitsServer::finishedStation() const
{
    const auto found = std::find_if(m_stations.begin(), m_stations.end(),
                                    [](const WitsStation* station) { return station->finishedSending(); });
    return found == m_stations.end() ? nullptr : *found;
}

void WitsServer::removeStation(WitsStation* station, const QString& text)
{
    // A station no longer in the list is left alone, so it is aborted, deleted and reported only
    // once.
    if (!m_stations.removeOne(station))
        return;
    station->disconnect(this);
    station->abort();
    station->deleteLater();
    emit message(text);
    if (m_turnedAway > 0) {
        emit message(QStringLiteral("%1 station(s) refused while the limit of %2 stations was reached")
                         .arg(m_turnedAway)
                         .arg(maxStations));
        m_turnedAway = 0;
    }
}

bool WitsServer::broadcast(const QByteArray& bytes)
{
    bool taken = false;
    // Iterates over a copy because removeStation takes stations out of m_stations during the loop.
    for (WitsStation* station : QList<WitsStation*>(m_stations)) {
        if (station->bytesToWrite() > maxUnsentBytes) {
            removeStation(station, QStringLiteral("station(%1) dropped - %2 bytes not taken")
                                       .arg(station->address())
                                       .arg(station->bytesToWrite()));
            continue;
        }
        // write is called on every station, even after one has taken the packet, because taken is
        // on the right of ||.
        taken = station->write(bytes) || taken;
    }
    return taken;
}

void WitsServer::closeAll()
{
    // std::exchange leaves m_stations empty before any station is aborted.
    for (WitsStation* station : std::exchange(m_stations, {})) {
        station->disconnect(this);
        station->abort();
        station->deleteLater();
    }
    close();
}
