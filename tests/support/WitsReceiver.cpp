/*
 * A test-side WITS receiver: a UDP socket and a TCP listener on ephemeral loopback ports, plus
 * outgoing station connections. Every accepted or station socket gets a heap-held Stream, and
 * takePackets cuts its bytes into whole packets for that stream's list. UDP datagrams are stored
 * whole. The lists grow only while the event loop runs, so tests call a waitFor method before
 * reading them. witsLines and readWitsRecord then split and check a packet.
 */
#include "tests/support/WitsReceiver.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>

#include <algorithm>

#include <sys/socket.h>

namespace testsupport {

namespace {

const QByteArray kEnd = QByteArrayLiteral("!!\r\n");

// Polls every 5 ms with QTest::qWait, which runs the event loop so the socket slots can fill the
// lists. The deadline is checked only while done is false, so a condition already met returns true
// even with a zero timeout.
bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(5);
    }
    return true;
}

} // namespace

WitsReceiver::WitsReceiver()
    : m_udp(std::make_unique<QUdpSocket>())
    , m_tcp(std::make_unique<QTcpServer>())
{
    // Port 0 lets the system pick a free port; isValid reports whether both bind and listen
    // worked.
    m_udp->bind(QHostAddress::LocalHost, 0);
    connect(m_udp.get(), &QUdpSocket::readyRead, this, [this] {
        while (m_udp->hasPendingDatagrams()) {
            // Sized to the pending datagram, then shrunk to the bytes actually read.
            QByteArray datagram(qsizetype(m_udp->pendingDatagramSize()), Qt::Uninitialized);
            datagram.resize(m_udp->readDatagram(datagram.data(), datagram.size()));
            m_udpPackets.append(datagram);
        }
    });
    m_tcp->listen(QHostAddress::LocalHost, 0);
    connect(m_tcp.get(), &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_tcp->nextPendingConnection()) {
            ++m_accepted;
            // With half-closing on, each accepted socket has its sending side shut at once, so the
            // peer sees end of stream while this side keeps reading.
            if (m_halfClosing)
                ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
            watch(socket, &m_tcpPackets);
        }
    });
}

WitsReceiver::~WitsReceiver()
{
    // Cuts the socket lambdas off before the members they use, m_streams among them, are
    // destroyed. The QObject base would only disconnect them afterwards.
    for (auto& stream : m_streams)
        stream->socket->disconnect(this);
}

bool WitsReceiver::isValid() const
{
    return m_udp->state() == QAbstractSocket::BoundState && m_tcp->isListening();
}

QString WitsReceiver::udpAddress() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_udp->localPort());
}

QString WitsReceiver::tcpAddress() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_tcp->serverPort());
}

quint16 WitsReceiver::tcpPort() const
{
    return m_tcp->serverPort();
}

void WitsReceiver::stopTcp()
{
    m_tcp->close();
    // Only listener connections are aborted: their streams point at m_tcpPackets, and station
    // streams point at their own lists.
    for (auto& stream : m_streams) {
        if (stream->packets == &m_tcpPackets)
            stream->socket->abort();
    }
}

void WitsReceiver::stallTcp(bool stalled)
{
    m_tcpStalled = stalled;
    for (auto& stream : m_streams) {
        if (stream->packets != &m_tcpPackets)
            continue;
        // Qt reads into a buffer of its own unless it is bounded.
        stream->socket->setReadBufferSize(stalled ? 1 : 0);
        // Nothing is read while stalled, so the data held back is drained and cut into packets now
        // rather than on the next readyRead.
        if (!stalled)
            read(*stream);
    }
}

void WitsReceiver::watch(QTcpSocket* socket, QList<QByteArray>* packets)
{
    // Each Stream has its own heap block, so the pointer s captured below stays valid when
    // m_streams grows.
    auto& stream = m_streams.emplace_back(std::make_unique<Stream>());
    stream->socket = socket;
    stream->packets = packets;
    if (packets == &m_tcpPackets && m_tcpStalled)
        socket->setReadBufferSize(1);
    Stream* s = stream.get();
    connect(socket, &QTcpSocket::readyRead, this, [this, s] {
        if (!(m_tcpStalled && s->packets == &m_tcpPackets))
            read(*s);
    });
}

void WitsReceiver::read(Stream& stream)
{
    stream.pending += stream.socket->readAll();
    takePackets(stream);
}

// A NUL right after a packet's end belongs to it, also when it comes later.
void WitsReceiver::takePackets(Stream& stream)
{
    // Example: pending "&&\r\n0112123.4\r\n!!\r\n\0&&" yields one packet ending in the NUL and
    // leaves "&&" waiting. If the NUL comes in a later read instead, the first branch appends it.
    // A NUL before any packet is not dropped and starts the next packet.
    for (;;) {
        if (stream.pending.startsWith('\0') && !stream.packets->isEmpty()) {
            stream.packets->last().append('\0');
            stream.pending.remove(0, 1);
            continue;
        }
        const qsizetype end = stream.pending.indexOf(kEnd);
        if (end < 0)
            return;
        qsizetype size = end + kEnd.size();
        if (stream.pending.size() > size && stream.pending.at(size) == '\0')
            ++size;
        stream.packets->append(stream.pending.left(size));
        stream.pending.remove(0, size);
    }
}

int WitsReceiver::connectStation(quint16 port, int timeoutMs)
{
    // The socket is parented to this. The returned index is its position in m_stations, which
    // matches its list in m_stationPackets.
    auto* socket = new QTcpSocket(this);
    socket->connectToHost(QHostAddress::LocalHost, port);
    if (!socket->waitForConnected(timeoutMs)) {
        delete socket;
        return -1;
    }
    m_stationPackets.push_back(std::make_unique<QList<QByteArray>>());
    m_stations.push_back(socket);
    watch(socket, m_stationPackets.back().get());
    return int(m_stations.size()) - 1;
}

void WitsReceiver::disconnectStation(int index)
{
    // The station methods take an index from connectStation; at() throws std::out_of_range for any
    // other index.
    m_stations.at(size_t(index))->disconnectFromHost();
}

void WitsReceiver::halfCloseStation(int index)
{
    ::shutdown(int(m_stations.at(size_t(index))->socketDescriptor()), SHUT_WR);
}

void WitsReceiver::resetStation(int index)
{
    QTcpSocket* socket = m_stations.at(size_t(index));
    // l_onoff 1 with l_linger 0 makes the close done by abort send a reset instead of an orderly
    // end.
    const linger reset{1, 0};
    ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    socket->abort();
}

QList<QByteArray> WitsReceiver::stationPackets(int index) const
{
    return *m_stationPackets.at(size_t(index));
}

QTcpSocket* WitsReceiver::station(int index) const
{
    return m_stations.at(size_t(index));
}

bool WitsReceiver::waitForUdp(int count, int timeoutMs)
{
    return waitFor([&] { return m_udpPackets.size() >= count; }, timeoutMs);
}

bool WitsReceiver::waitForTcp(int count, int timeoutMs)
{
    return waitFor([&] { return m_tcpPackets.size() >= count; }, timeoutMs);
}

bool WitsReceiver::waitForStation(int index, int count, int timeoutMs)
{
    return waitFor([&] { return m_stationPackets.at(size_t(index))->size() >= count; }, timeoutMs);
}

QStringList witsLines(const QByteArray& packet)
{
    // Example: "&&\r\n0112123.4\r\n!!\r\n\0" gives "&&", "0112123.4", "!!", "\\0". The split
    // leaves an empty string after the last CR LF, which is dropped.
    QByteArray body = packet;
    const bool nul = body.endsWith('\0');
    if (nul)
        body.chop(1);
    QStringList lines = QString::fromUtf8(body).split(QStringLiteral("\r\n"));
    if (lines.last().isEmpty())
        lines.removeLast();
    if (nul)
        lines.append(QStringLiteral("\\0"));
    return lines;
}

WitsRecordRead readWitsRecord(const QByteArray& packet)
{
    WitsRecordRead read;
    QStringList lines = witsLines(packet);
    if (!lines.isEmpty() && lines.last() == QStringLiteral("\\0"))
        lines.removeLast();
    if (lines.size() < 2 || lines.first() != QStringLiteral("&&") || lines.last() != QStringLiteral("!!")) {
        read.faults << QStringLiteral("not framed");
        return read;
    }
    std::vector<std::pair<int, QString>> records; // the record of each line, and the line
    for (const QString& line : lines.mid(1, lines.size() - 2)) {
        // Example: "0112123.4" is record 1, item 12, value "123.4".
        const bool coded = line.size() >= 4 && std::all_of(line.begin(), line.begin() + 4, [](QChar c) { return c.isDigit(); });
        if (!coded) {
            read.faults << QStringLiteral("no code: %1").arg(line);
            continue;
        }
        const int item = line.mid(2, 2).toInt();
        // A repeated item keeps its first value.
        if (!read.items.emplace(item, line.mid(4)).second)
            read.faults << QStringLiteral("item %1 twice: %2").arg(item).arg(line);
        records.emplace_back(line.left(2).toInt(), line);
    }
    if (const auto record = read.items.find(3); record != read.items.end())
        read.record = record->second.toInt();
    // Without item 03 the record stays -1, so every coded line is reported. A non-numeric item 03
    // value reads as 0.
    for (const auto& [record, line] : records)
        if (record != read.record)
            read.faults << QStringLiteral("record %1 where item 03 says %2: %3").arg(record).arg(read.record).arg(line);
    return read;
}

} // namespace testsupport
