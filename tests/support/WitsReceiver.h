#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QUdpSocket;

namespace testsupport {

// A rig system that receives WITS level 0: a UDP socket and a TCP listener on
// loopback ephemeral ports, and stations that connect to a WITS server. Each
// collects whole packets ("&&" CR LF ... "!!" CR LF and an optional NUL) as
// they come over the real sockets.
class WitsReceiver : public QObject {
    Q_OBJECT
public:
    WitsReceiver();
    ~WitsReceiver() override;

    bool isValid() const;
    // "127.0.0.1:port" of the UDP socket and of the TCP listener.
    QString udpAddress() const;
    QString tcpAddress() const;
    quint16 tcpPort() const;

    QList<QByteArray> udpPackets() const { return m_udpPackets; }
    // Packets over every connection accepted by the TCP listener, in arrival order.
    QList<QByteArray> tcpPackets() const { return m_tcpPackets; }
    int acceptedConnections() const { return m_accepted; }
    // Closes the listener's connections and stops listening.
    void stopTcp();
    // A receiver that stops reading its TCP connections (the kernel's buffers
    // fill and the sender's pile up), and one that reads everything again.
    void stallTcp(bool stalled);
    // A receiver that only listens: it closes its sending side of every
    // connection it takes, at once, and reads on.
    void setHalfClosing(bool halfClosing) { m_halfClosing = halfClosing; }

    // A station connected to a WITS server on 127.0.0.1 at port; its index, or -1 when it could not connect.
    int connectStation(quint16 port, int timeoutMs = 10000);
    void disconnectStation(int index);
    // The station closes its sending side, as a receiver that only listens
    // may at once, and reads on.
    void halfCloseStation(int index);
    // The station's connection is reset (its program died with bytes unread).
    void resetStation(int index);
    QList<QByteArray> stationPackets(int index) const;
    QTcpSocket* station(int index) const;

    // Runs the event loop until the list holds count packets or timeoutMs passed.
    bool waitForUdp(int count, int timeoutMs = 10000);
    bool waitForTcp(int count, int timeoutMs = 10000);
    bool waitForStation(int index, int count, int timeoutMs = 10000);

private:
    struct Stream {
        QTcpSocket* socket = nullptr;
        QByteArray pending;
        QList<QByteArray>* packets = nullptr;
    };
    void watch(QTcpSocket* socket, QList<QByteArray>* packets);
    static void read(Stream& stream);
    static void takePackets(Stream& stream);

    std::unique_ptr<QUdpSocket> m_udp;
    std::unique_ptr<QTcpServer> m_tcp;
    std::vector<std::unique_ptr<Stream>> m_streams;
    QList<QByteArray> m_udpPackets;
    QList<QByteArray> m_tcpPackets;
    std::vector<std::unique_ptr<QList<QByteArray>>> m_stationPackets;
    std::vector<QTcpSocket*> m_stations;
    int m_accepted = 0;
    bool m_tcpStalled = false;
    bool m_halfClosing = false;
};

// The lines of a packet without their CR LF; a trailing NUL shows as a last line "\\0".
QStringList witsLines(const QByteArray& packet);

// A packet as a WITS level 0 receiver reads it: every line between "&&" and
// "!!" starts with a code of four digits, the record's two and the item's
// two, and the value follows. What such a receiver could not take is told in
// faults: a line without its code, a record other than the one item 03
// names, an item twice.
struct WitsRecordRead {
    int record = -1;                // item 03's value, -1 without it
    std::map<int, QString> items;   // the value texts by item number
    QStringList faults;
};
WitsRecordRead readWitsRecord(const QByteArray& packet);

} // namespace testsupport
