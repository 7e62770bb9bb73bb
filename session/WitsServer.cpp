#include "session/WitsServer.h"

#include <QTcpSocket>

namespace {

// An IPv4 station on the dual-stack socket shows as ::ffff:a.b.c.d; the
// operator knows it as a.b.c.d.
QString stationAddress(const QTcpSocket* station)
{
    const QHostAddress address = station->peerAddress();
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    return mapped ? QHostAddress(v4).toString() : address.toString();
}

} // namespace

WitsServer::~WitsServer()
{
    closeAll();
}

void WitsServer::incomingConnection(qintptr descriptor)
{
    auto* station = new QTcpSocket(this);
    if (m_stations.size() >= maxStations) {
        // Taken and closed at once: a connection left waiting would still hold a descriptor.
        station->setSocketDescriptor(descriptor);
        if (m_turnedAway++ == 0)
            emit message(QStringLiteral("station(%1) refused - the limit of %2 stations is reached")
                             .arg(stationAddress(station))
                             .arg(maxStations));
        station->abort();
        delete station;
        return;
    }
    if (!station->setSocketDescriptor(descriptor)) {
        emit message(QStringLiteral("station error - %1").arg(station->errorString()));
        delete station;
        return;
    }
    const QString address = stationAddress(station);
    connect(station, &QTcpSocket::readyRead, station, [station] { station->readAll(); });
    connect(station, &QTcpSocket::disconnected, this,
            [this, station, address] { removeStation(station, QStringLiteral("station(%1) disconnected").arg(address)); });
    connect(station, &QTcpSocket::errorOccurred, this, [this, station, address](QAbstractSocket::SocketError error) {
        // A station that hangs up is told by its disconnection.
        if (error != QAbstractSocket::RemoteHostClosedError)
            removeStation(station, QStringLiteral("station(%1) error - %2").arg(address, station->errorString()));
    });
    m_stations.append(station);
    // QTcpServer::newConnection follows; the station is never queued as pending.
    emit message(QStringLiteral("station(%1) connected").arg(address));
}

void WitsServer::removeStation(QTcpSocket* station, const QString& text)
{
    if (!m_stations.removeOne(station))
        return;
    station->disconnect(this);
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
    for (QTcpSocket* station : QList<QTcpSocket*>(m_stations)) {
        if (station->bytesToWrite() > maxUnsentBytes) {
            removeStation(station, QStringLiteral("station(%1) dropped - %2 bytes not taken")
                                       .arg(stationAddress(station))
                                       .arg(station->bytesToWrite()));
            station->abort();
            continue;
        }
        taken = station->write(bytes) == bytes.size() || taken;
        station->flush();
    }
    return taken;
}

void WitsServer::closeAll()
{
    for (QTcpSocket* station : std::exchange(m_stations, {})) {
        station->disconnect(this);
        station->disconnectFromHost();
        station->deleteLater();
    }
    close();
}
