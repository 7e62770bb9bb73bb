// The WITS transports over real sockets and a pseudo-terminal, and their log.
#include "base/Theme.h"
#include "session/WitsChannel.h"
#include "session/WitsDevice.h"
#include "session/WitsLogModel.h"
#include "session/WitsServer.h"
#include "session/WitsServerChannel.h"
#include "session/WitsStation.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TestMain.h"
#include "tests/support/ThemeChoice.h"
#include "tests/support/WitsReceiver.h"

#include <QHostInfo>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using testsupport::WitsReceiver;

namespace {

// A generous wait for socket, timer and pseudo-terminal events to arrive.
constexpr int kWaitMs = 15000;
// A minimal packet: a data line between a "&&" line and a "!!" line, each ending in CRLF. Its
// first four body characters appear in the send log as "0101...".
const QByteArray kPacket("&&\r\n01010000\r\n!!\r\n");

// A port nothing listens on, for now.
quint16 freePort()
{
    // Port 0 lets the system choose a free port. The probe closes on return, so the port is free
    // but not reserved until the device uses it.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

WitsDeviceSettings deviceSettings(WitsTransport transport)
{
    WitsDeviceSettings settings;
    settings.transport = transport;
    return settings;
}

// Holds a device and the log it writes to. log is declared first, so it already exists when device
// is constructed with it.
struct Device {
    explicit Device(const WitsDeviceSettings& settings)
        : device(log, settings)
    {
    }
    // A kind of -1 collects the row texts of every kind, in log order.
    QStringList texts(int kind = -1) const
    {
        QStringList found;
        for (const WitsLogModel::Row& row : log->rows()) {
            if (kind < 0 || row.kind == kind)
                found << row.text;
        }
        return found;
    }
    int count(const QString& text) const { return int(texts().count(text)); }
    // Null when the current channel is not the server's, for example under another transport or
    // none.
    WitsServer* server() const
    {
        auto* channel = qobject_cast<WitsServerChannel*>(device.channel());
        return channel ? channel->server() : nullptr;
    }

    std::shared_ptr<WitsLogModel> log = std::make_shared<WitsLogModel>();
    WitsDevice device;
};

} // namespace

class WitsTransportsTest : public QObject {
    Q_OBJECT
private slots:
    void stateByTransport();
    void serialLineGetsThePacket_data();
    void serialLineGetsThePacket();
    void serialThatDoesNotOpenIsTriedAgain();
    void switchingKindShutsTheOldTransportDown();
    void udpReachesAHostByName();
    void udpDatagramTooLargeIsNoSuccess();
    void badUdpAddressesSendNothing_data();
    void badUdpAddressesSendNothing();
    void tcpClientReconnectsOnceAtATime();
    void tcpClientSendsWhenConnected_data();
    void tcpClientSendsWhenConnected();
    void tcpClientDropsWhatTheReceiverDoesNotTake();
    void tcpClientTellsWhatAResetReceiverLost();
    void serverPortChangeKeepsTheServer();
    void serverBroadcastsToEveryStation();
    void stationsComeAndGoInTheLog_data();
    void stationsComeAndGoInTheLog();
    void stationThatTakesNothingIsDropped();
    void stationsBeyondTheLimitAreTurnedAway();
    void serverPortOutsideRangeIsRefused();
    void logKeepsTheNewestRows();
    void logShowsErrorsInTheWarningColour();
};

void WitsTransportsTest::stateByTransport()
{
    Device none(deviceSettings(WitsTransport::None));
    // With no transport, send fails, yet the state already reads 1.
    QCOMPARE(none.device.state(), 1);
    QVERIFY(!none.device.send(kPacket));

    WitsDeviceSettings tcp = deviceSettings(WitsTransport::TcpClient);
    tcp.remoteTcp = QStringLiteral("127.0.0.1:%1").arg(freePort());
    Device client(tcp);
    // A TCP client pointed at a port nobody listens on starts at state 0.
    QCOMPARE(client.device.state(), 0);

    WitsDeviceSettings listen = deviceSettings(WitsTransport::TcpServer);
    listen.serverPort = freePort();
    Device server(listen);
    QCOMPARE(server.device.state(), 1);

    WitsReceiver receiver;
    WitsDeviceSettings udp = deviceSettings(WitsTransport::Udp);
    udp.remoteUdp = receiver.udpAddress();
    Device datagrams(udp);
    QCOMPARE(datagrams.device.state(), 1);
}

void WitsTransportsTest::serialLineGetsThePacket_data()
{
    QTest::addColumn<bool>("underDev");
    QTest::newRow("device path") << false;
    QTest::newRow("name under /dev") << true;
}

void WitsTransportsTest::serialLineGetsThePacket()
{
    QFETCH(bool, underDev);
    testsupport::PtyPair line;
    QVERIFY(line.isValid());
    WitsDeviceSettings settings = deviceSettings(WitsTransport::Serial);
    // mid(5) removes the leading "/dev/", so the device has to find a bare port name under /dev.
    // The log shows the name exactly as it was given.
    settings.serialName = underDev ? line.portPath().mid(5) : line.portPath();
    Device serial(settings);
    QCOMPARE(serial.texts(WitsLogModel::Event), QStringList{QStringLiteral("open serial port '%1'").arg(settings.serialName)});
    QCOMPARE(serial.device.state(), 1);
    // The line is opened at 9600 baud, with 8 data bits and one stop bit (CSTOPB clear).
    QCOMPARE(line.portBaudRate(), 9600u);
    const termios mode = line.portTermios();
    QCOMPARE(mode.c_cflag & CSIZE, tcflag_t(CS8));
    QCOMPARE(mode.c_cflag & CSTOPB, tcflag_t(0));
    QVERIFY(serial.device.send(kPacket));
    // The port writes from the event loop.
    QByteArray received;
    // The read sits in the retried condition because the bytes arrive in pieces; each try asks
    // only for what is still missing.
    QTRY_VERIFY_WITH_TIMEOUT((received += line.readFar(kPacket.size() - received.size(), 10)).size() >= kPacket.size(), kWaitMs);
    QCOMPARE(received, kPacket);
}

void WitsTransportsTest::serialThatDoesNotOpenIsTriedAgain()
{
    WitsDeviceSettings settings = deviceSettings(WitsTransport::Serial);
    settings.serialName = QStringLiteral("/dev/no-such-wits-port");
    Device serial(settings);
    // A port that fails to open leaves state 0, refuses sends and logs an error.
    QCOMPARE(serial.device.state(), 0);
    QVERIFY(!serial.device.send(kPacket));
    QVERIFY(!serial.texts(WitsLogModel::Error).isEmpty());
    const QString opening = QStringLiteral("open serial port '/dev/no-such-wits-port'");
    // The open is retried on its own, so a second "open" event appears without any send.
    QTRY_COMPARE_WITH_TIMEOUT(serial.count(opening), 2, kWaitMs);
}

void WitsTransportsTest::switchingKindShutsTheOldTransportDown()
{
    testsupport::PtyPair line;
    WitsDeviceSettings settings = deviceSettings(WitsTransport::Serial);
    settings.serialName = line.portPath();
    Device device(settings);
    QSignalSpy states(&device.device, &WitsDevice::stateChanged);
    // Switching to UDP with default settings logs the serial shutdown and then the UDP bind, in
    // that order, and emits stateChanged.
    device.device.applySettings(deviceSettings(WitsTransport::Udp));
    const QStringList events = device.texts(WitsLogModel::Event);
    QCOMPARE(events.mid(events.size() - 2),
             (QStringList{"shutdown serial port", "UDP bound to '127.0.0.1:9002'"}));
    QVERIFY(!states.isEmpty());
    QVERIFY(qobject_cast<WitsServerChannel*>(device.device.channel()) == nullptr);
    // Going back to None removes the channel entirely; the state then reads 1, as it does at start
    // with no transport.
    device.device.applySettings(deviceSettings(WitsTransport::None));
    QCOMPARE(device.texts(WitsLogModel::Event).last(), QStringLiteral("shutdown UDP-socket"));
    QVERIFY(!device.device.channel());
    QCOMPARE(device.device.state(), 1);
}

void WitsTransportsTest::udpReachesAHostByName()
{
    // A minimal system may have no hosts file: then no name resolves without a name server.
    if (QHostInfo::fromName(QStringLiteral("localhost")).addresses().isEmpty())
        QSKIP("this machine cannot resolve \"localhost\"");
    WitsReceiver receiver;
    WitsDeviceSettings settings = deviceSettings(WitsTransport::Udp);
    // The receiver's numeric address is rewritten to the host name, so the device has to resolve
    // it; the state reaches 1 only later, which is why it is polled.
    settings.remoteUdp = receiver.udpAddress().replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost"));
    Device udp(settings);
    QTRY_COMPARE_WITH_TIMEOUT(udp.device.state(), 1, kWaitMs);
    QVERIFY(udp.device.send(kPacket));
    QVERIFY(receiver.waitForUdp(1));
    QCOMPARE(receiver.udpPackets().value(0), kPacket);
}

// A failed write (-1) is no success; nor is a packet the socket did not take whole.
void WitsTransportsTest::udpDatagramTooLargeIsNoSuccess()
{
    WitsReceiver receiver;
    WitsDeviceSettings settings = deviceSettings(WitsTransport::Udp);
    settings.remoteUdp = receiver.udpAddress();
    Device udp(settings);
    // 70000 bytes exceeds the largest IPv4 UDP payload, so the write fails. The packet after it
    // still goes out, and it is the only one that arrives.
    QVERIFY(!udp.device.send(QByteArray(70000, 'w')));
    QVERIFY(udp.device.send(kPacket));
    QVERIFY(receiver.waitForUdp(1));
    QCOMPARE(receiver.udpPackets(), QList<QByteArray>{kPacket});
}

void WitsTransportsTest::badUdpAddressesSendNothing_data()
{
    QTest::addColumn<QString>("address");
    // Malformed forms: empty, a host with no port, an out-of-range port, and a host that does not
    // resolve.
    QTest::newRow("empty") << "";
    QTest::newRow("host and colon") << "host:";
    QTest::newRow("port only, out of range") << ":99999";
    QTest::newRow("unknown host") << "nosuchhost:9002";
}

void WitsTransportsTest::badUdpAddressesSendNothing()
{
    QFETCH(QString, address);
    WitsDeviceSettings settings = deviceSettings(WitsTransport::Udp);
    settings.remoteUdp = address;
    Device udp(settings);
    // Up to 60 s, since looking up an unknown host may wait for name servers to give up.
    QTRY_VERIFY_WITH_TIMEOUT(!udp.texts(WitsLogModel::Error).isEmpty(), 60000);
    QCOMPARE(udp.device.state(), 0);
    QVERIFY(!udp.device.send(kPacket));
    // Not taken, so not logged as sent: counted as dropped.
    QVERIFY(udp.texts().filter(QStringLiteral("send WITS")).isEmpty());
    // The one refused send counts as one dropped packet, and the device reports that it is
    // dropping.
    QCOMPARE(udp.device.droppedPackets(), qint64(1));
    QVERIFY(udp.device.dropping());
}

void WitsTransportsTest::tcpClientReconnectsOnceAtATime()
{
    WitsDeviceSettings settings = deviceSettings(WitsTransport::TcpClient);
    settings.remoteTcp = QStringLiteral("127.0.0.1:%1").arg(freePort());
    Device client(settings);
    const QString connecting = QStringLiteral("connecting to '%1'").arg(settings.remoteTcp);
    // Waits for the first refused connection before timing the sends, so that the attempts counted
    // below come from reconnection alone.
    QTRY_VERIFY_WITH_TIMEOUT(!client.texts(WitsLogModel::Error).isEmpty(), kWaitMs); // refused
    QElapsedTimer sending;
    sending.start();
    int sends = 0;
    while (sending.elapsed() < 2500) {
        QVERIFY(!client.device.send(kPacket));
        ++sends;
        QTest::qWait(50);
    }
    // None went out, so none is logged as sent.
    QCOMPARE(client.count(QStringLiteral("send WITS \"0101...\"")), 0);
    // Every failed send counts as dropped, one for each call.
    QCOMPARE(client.device.droppedPackets(), qint64(sends));
    // A reconnection a second, not one per send.
    const int attempts = client.count(connecting);
    const auto seconds = int(sending.elapsed() / 1000);
    // About 2.5 s of sending gives seconds = 2. That allows 2 to 4 connection attempts, far fewer
    // than the roughly 50 sends, so sends do not each start a connection.
    QVERIFY2(attempts >= 2 && attempts <= seconds + 2, qPrintable(QStringLiteral("%1 in %2 s").arg(attempts).arg(seconds)));
}

// Every packet goes over the one connection, also to a receiver that closes
// its sending side at once because it only listens; a receiver that goes
// away is noticed at the packets that no longer reach it.
void WitsTransportsTest::tcpClientSendsWhenConnected_data()
{
    QTest::addColumn<bool>("onlyListens");
    QTest::newRow("receiver") << false;
    QTest::newRow("receiver that closes its sending side") << true;
}

void WitsTransportsTest::tcpClientSendsWhenConnected()
{
    QFETCH(bool, onlyListens);
    WitsReceiver receiver;
    // The receiver shuts its own sending side once it accepts, which the client must not take as
    // the end of the connection.
    receiver.setHalfClosing(onlyListens);
    WitsDeviceSettings settings = deviceSettings(WitsTransport::TcpClient);
    settings.remoteTcp = receiver.tcpAddress();
    Device client(settings);
    QTRY_COMPARE_WITH_TIMEOUT(client.device.state(), 1, kWaitMs);
    // On connecting, the socket's state is logged as an Info row in the form socket(<n>)
    // state='connected'.
    QVERIFY(!client.texts(WitsLogModel::Info).filter(QRegularExpression("^socket\\(\\d+\\) state='connected'$")).isEmpty());
    if (onlyListens)
        QTRY_VERIFY_WITH_TIMEOUT(client.texts().contains("receiver sends no more - packets go on to it until one fails"), kWaitMs);
    for (int i = 0; i < 3; ++i)
        QVERIFY(client.device.send(kPacket));
    QVERIFY(receiver.waitForTcp(3));
    QCOMPARE(receiver.tcpPackets(), QList<QByteArray>(3, kPacket));
    // All three packets go over a single accepted connection.
    QCOMPARE(receiver.acceptedConnections(), 1);
    QCOMPARE(client.device.state(), 1);
    QCOMPARE(client.texts(WitsLogModel::Error), QStringList());

    // The receiver goes away: the client notices.
    receiver.stopTcp();
    QDeadlineTimer deadline(kWaitMs);
    // Sends continue in the loop because a closed receiver shows only through writes that fail;
    // the state must drop to 0 before the deadline.
    while (client.device.state() != 0 && !deadline.hasExpired()) {
        client.device.send(kPacket);
        QTest::qWait(20);
    }
    QCOMPARE(client.device.state(), 0);
}

// A receiver that stops reading holds at most 1 MiB of ours; what does not fit
// is dropped, not reported as sent, and counted in the log.
void WitsTransportsTest::tcpClientDropsWhatTheReceiverDoesNotTake()
{
    QTcpServer receiver;
    QVERIFY(receiver.listen(QHostAddress::LocalHost));
    WitsDeviceSettings settings = deviceSettings(WitsTransport::TcpClient);
    settings.remoteTcp = QStringLiteral("127.0.0.1:%1").arg(receiver.serverPort());
    Device client(settings);
    QTRY_COMPARE_WITH_TIMEOUT(client.device.state(), 1, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(receiver.hasPendingConnections(), kWaitMs);
    QTcpSocket* station = receiver.nextPendingConnection();

    // What the system's buffers do not take waits in ours, up to the bound.
    const QByteArray packet = "&&\r\n0101" + QByteArray(1000, '7') + "\r\n!!\r\n";
    const int most = 50000;
    int sent = 0;
    // Sends until the first refusal. most only bounds the loop if refusal never comes.
    while (client.device.send(packet) && sent < most)
        ++sent;
    // At least maxUnsentBytes / 1014 packets must be accepted, because that much waits in the
    // channel on top of whatever the system's buffers took. Staying under most shows the bound was
    // reached.
    QVERIFY2(sent >= WitsChannel::maxUnsentBytes / packet.size() && sent < most, qPrintable(QString::number(sent)));
    const int dropped = 10;
    // The send that ended the loop plus these nine makes 10 dropped packets.
    for (int i = 1; i < dropped; ++i)
        QVERIFY(!client.device.send(packet));
    // The error is logged once, on the first drop, and not once per dropped packet.
    QCOMPARE(client.texts(WitsLogModel::Error).filter("receiver does not take its data").size(), 1);

    // The receiver reads again: packets go out, and the log says how many were lost.
    QByteArray received;
    // The receiver must get exactly sent × 1014 bytes, so no refused packet was partly written.
    QTRY_VERIFY_WITH_TIMEOUT((received += station->readAll()).size() == qsizetype(sent) * packet.size(), kWaitMs);
    // The first send after the backlog drains succeeds and logs the total dropped meanwhile: 10.
    QVERIFY(client.device.send(packet));
    QVERIFY(client.texts(WitsLogModel::Error)
                .contains(QStringLiteral("%1 packet(s) dropped while the receiver did not take its data").arg(dropped)));
}

// Packets a receiver had not taken when its connection was reset were logged
// as sent: the log says how much of them was lost.
void WitsTransportsTest::tcpClientTellsWhatAResetReceiverLost()
{
    WitsReceiver receiver;
    WitsDeviceSettings settings = deviceSettings(WitsTransport::TcpClient);
    settings.remoteTcp = receiver.tcpAddress();
    Device client(settings);
    QTRY_COMPARE_WITH_TIMEOUT(client.device.state(), 1, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(receiver.acceptedConnections(), 1, kWaitMs);
    // The receiver stops reading, and 64 KiB packets are sent until one is refused. processEvents
    // lets the socket pass queued bytes to the system between sends.
    receiver.stallTcp(true);
    const QByteArray packet = "&&\r\n0101" + QByteArray(64 * 1024, '7') + "\r\n!!\r\n";
    QDeadlineTimer deadline(60000);
    while (client.device.send(packet) && !deadline.hasExpired())
        QCoreApplication::processEvents();
    QVERIFY(!deadline.hasExpired());

    receiver.stopTcp(); // with bytes unread: a reset
    const QRegularExpression lost("^.+ - (\\d+) bytes not sent are lost$");
    QTRY_VERIFY_WITH_TIMEOUT(!client.texts(WitsLogModel::Error).filter(lost).isEmpty(), kWaitMs);
    const qint64 bytes = lost.match(client.texts(WitsLogModel::Error).filter(lost).first()).captured(1).toLongLong();
    // The lost count has to be positive and no more than the channel's unsent bound.
    QVERIFY2(bytes > 0 && bytes <= WitsChannel::maxUnsentBytes, qPrintable(QString::number(bytes)));
    QCOMPARE(client.device.state(), 0);
}

void WitsTransportsTest::serverPortChangeKeepsTheServer()
{
    WitsReceiver receiver;
    WitsDeviceSettings settings = deviceSettings(WitsTransport::TcpServer);
    settings.serverPort = freePort();
    Device device(settings);
    // The same WitsServer object has to survive the port change.
    WitsServer* server = device.server();
    QVERIFY(server && server->isListening());
    const int station = receiver.connectStation(quint16(settings.serverPort));
    QVERIFY(station >= 0);
    QTRY_COMPARE_WITH_TIMEOUT(server->stationCount(), 1, kWaitMs);

    settings.serverPort = freePort();
    device.device.applySettings(settings);
    QCOMPARE(device.server(), server);
    // The new port takes effect at once; existing stations are dropped, and the peer sees its
    // socket close.
    QCOMPARE(server->stationCount(), 0);
    QCOMPARE(server->serverPort(), quint16(settings.serverPort));
    QCOMPARE(device.texts(WitsLogModel::Event).last(), QStringLiteral("server listen port #%1").arg(settings.serverPort));
    QTRY_COMPARE_WITH_TIMEOUT(receiver.station(station)->state(), QAbstractSocket::UnconnectedState, kWaitMs);
}

void WitsTransportsTest::serverBroadcastsToEveryStation()
{
    WitsReceiver receiver;
    WitsDeviceSettings settings = deviceSettings(WitsTransport::TcpServer);
    settings.serverPort = freePort();
    Device device(settings);
    // With no stations connected, send reports failure.
    QVERIFY(!device.device.send(kPacket)); // nobody to take it
    const int first = receiver.connectStation(quint16(settings.serverPort));
    const int second = receiver.connectStation(quint16(settings.serverPort));
    QVERIFY(first >= 0 && second >= 0);
    QTRY_COMPARE_WITH_TIMEOUT(device.server()->stationCount(), 2, kWaitMs);
    // What stations send is read and dropped.
    receiver.station(first)->write(QByteArray(4096, 'x'));
    QVERIFY(device.device.send(kPacket));
    QVERIFY(receiver.waitForStation(first, 1));
    QVERIFY(receiver.waitForStation(second, 1));
    QCOMPARE(receiver.stationPackets(first), QList<QByteArray>{kPacket});
    QCOMPARE(receiver.stationPackets(second), QList<QByteArray>{kPacket});
    for (WitsStation* socket : device.server()->findChildren<WitsStation*>())
        QTRY_COMPARE_WITH_TIMEOUT(socket->bytesAvailable(), qint64(0), kWaitMs);
}

// How a station ends, and the log line of its going: a reset is seen at once,
// a closed station by the packets that no longer reach it. One that closes
// only its sending side (a receiver that listens only may, at once) reads on.
void WitsTransportsTest::stationsComeAndGoInTheLog_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("gone");
    QTest::newRow("closes") << "close" << "station(127.0.0.1) disconnected";
    QTest::newRow("resets") << "reset" << "station(127.0.0.1) error - Connection reset by peer";
    QTest::newRow("closes its sending side, reads on, then closes") << "half-close"
                                                                     << "station(127.0.0.1) disconnected";
}

void WitsTransportsTest::stationsComeAndGoInTheLog()
{
    QFETCH(QString, end);
    QFETCH(QString, gone);
    WitsReceiver receiver;
    WitsDeviceSettings settings = deviceSettings(WitsTransport::TcpServer);
    settings.serverPort = freePort();
    Device device(settings);
    QSignalSpy states(&device.device, &WitsDevice::stateChanged);
    const int station = receiver.connectStation(quint16(settings.serverPort));
    QVERIFY(station >= 0);
    QTRY_VERIFY_WITH_TIMEOUT(device.texts().contains("station(127.0.0.1) connected"), kWaitMs);
    QVERIFY(!states.isEmpty());

    // The half-closed station stays counted and keeps receiving packets until it really
    // disconnects.
    if (end == QStringLiteral("half-close")) {
        receiver.halfCloseStation(station);
        QTRY_VERIFY_WITH_TIMEOUT(device.texts().contains("station(127.0.0.1) sends no more - packets go on to it until one fails"),
                                 kWaitMs);
        for (int i = 0; i < 3; ++i)
            QVERIFY(device.device.send(kPacket));
        QVERIFY(receiver.waitForStation(station, 3));
        QCOMPARE(receiver.stationPackets(station), QList<QByteArray>(3, kPacket));
        QCOMPARE(device.server()->stationCount(), 1);
        receiver.disconnectStation(station);
    } else if (end == QStringLiteral("reset")) {
        receiver.resetStation(station);
    } else {
        receiver.disconnectStation(station);
    }
    QDeadlineTimer deadline(kWaitMs);
    // Sends continue because a closed station is noticed only by writes that fail; a reset is
    // noticed without them.
    while (!device.texts().contains(gone) && !deadline.hasExpired()) {
        device.device.send(kPacket);
        QTest::qWait(20);
    }
    QVERIFY2(device.texts().contains(gone), qPrintable(device.texts().join('\n')));
    QCOMPARE(device.server()->stationCount(), 0);
    // Even the reset's "error" line is logged as a kind other than Error.
    QCOMPARE(device.texts(WitsLogModel::Error), QStringList());
}

void WitsTransportsTest::stationThatTakesNothingIsDropped()
{
    WitsReceiver receiver;
    WitsDeviceSettings settings = deviceSettings(WitsTransport::TcpServer);
    settings.serverPort = freePort();
    Device device(settings);
    QTcpSocket stuck;
    // With its one-byte read buffer full and never read, the socket stops reading, so the server's
    // data backs up.
    stuck.setReadBufferSize(1); // reads one byte and then nothing more
    stuck.connectToHost(QHostAddress::LocalHost, quint16(settings.serverPort));
    QVERIFY(stuck.waitForConnected(kWaitMs));
    QTRY_COMPARE_WITH_TIMEOUT(device.server()->stationCount(), 1, kWaitMs);
    const QByteArray big(64 * 1024, 'w');
    QDeadlineTimer deadline(60000);
    // 64 KiB writes continue until the server drops the station; the log then reports how many
    // bytes it did not take.
    while (device.server()->stationCount() == 1 && !deadline.hasExpired()) {
        device.device.send(big);
        QCoreApplication::processEvents();
    }
    QCOMPARE(device.server()->stationCount(), 0);
    QVERIFY(!device.texts().filter(QRegularExpression("^station\\(127\\.0\\.0\\.1\\) dropped - \\d+ bytes not taken$")).isEmpty());
}

// A peer opening connection after connection cannot take more than the limit.
void WitsTransportsTest::stationsBeyondTheLimitAreTurnedAway()
{
    WitsDeviceSettings settings = deviceSettings(WitsTransport::TcpServer);
    settings.serverPort = freePort();
    Device device(settings);
    const int extra = 5;
    std::vector<std::unique_ptr<QTcpSocket>> peers;
    // Every peer completes its TCP connect; the extra five are closed afterwards by the server,
    // not refused at connect.
    for (qsizetype i = 0; i < WitsServer::maxStations + extra; ++i) {
        peers.push_back(std::make_unique<QTcpSocket>());
        peers.back()->connectToHost(QHostAddress::LocalHost, quint16(settings.serverPort));
        QVERIFY(peers.back()->waitForConnected(kWaitMs));
    }
    const auto closed = [&] {
        return std::count_if(peers.begin(), peers.end(), [](const auto& peer) {
            return peer->state() == QAbstractSocket::UnconnectedState;
        });
    };
    QTRY_COMPARE_WITH_TIMEOUT(closed(), extra, kWaitMs);
    QCOMPARE(device.server()->stationCount(), WitsServer::maxStations);
    const QString limit = QStringLiteral("station(127.0.0.1) refused - the limit of %1 stations is reached")
                              .arg(WitsServer::maxStations);
    // Five refusals produce a single refusal line.
    QCOMPARE(device.count(limit), 1);

    // A station that sent its end gives its place to the next station; the refusals are counted once.
    const auto open = std::find_if(peers.begin(), peers.end(), [](const auto& peer) {
        return peer->state() == QAbstractSocket::ConnectedState;
    });
    (*open)->disconnectFromHost();
    QTRY_VERIFY_WITH_TIMEOUT(device.texts().contains("station(127.0.0.1) sends no more - packets go on to it until one fails"),
                             kWaitMs);
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, quint16(settings.serverPort));
    QVERIFY(late.waitForConnected(kWaitMs));
    QTRY_VERIFY_WITH_TIMEOUT(device.texts().contains(
                                 "station(127.0.0.1) disconnected - it sent its end, and a new station takes its place"),
                             kWaitMs);
    // Once a place frees up, the refusals made while the limit held are reported as one count: 5.
    QVERIFY(device.texts().contains(
        QStringLiteral("%1 station(s) refused while the limit of %2 stations was reached").arg(extra).arg(WitsServer::maxStations)));
    QTRY_COMPARE_WITH_TIMEOUT(device.server()->stationCount(), WitsServer::maxStations, kWaitMs);
}

void WitsTransportsTest::serverPortOutsideRangeIsRefused()
{
    // Each port lies outside 1–65535. The server object exists but is not listening, the state is
    // 0, and exactly one error is logged.
    for (int port : {0, -5, 70000}) {
        WitsDeviceSettings settings = deviceSettings(WitsTransport::TcpServer);
        settings.serverPort = port;
        Device device(settings);
        QVERIFY(!device.server()->isListening());
        QCOMPARE(device.device.state(), 0);
        QCOMPARE(device.texts(WitsLogModel::Error).size(), 1);
    }
}

void WitsTransportsTest::logKeepsTheNewestRows()
{
    WitsLogModel log;
    QSignalSpy removed(&log, &QAbstractItemModel::rowsRemoved);
    // 301 rows fit without any removal.
    for (int i = 0; i < 301; ++i)
        log.append(WitsLogModel::Info, QString::number(i));
    QCOMPARE(log.rowCount(), 301);
    QVERIFY(removed.isEmpty());
    log.append(WitsLogModel::Event, QStringLiteral("301"));
    // The 302nd row trims the log in one step: rows 0–149 (150 rows) are removed, leaving the 152
    // newest, "150" to "301".
    QCOMPARE(log.rowCount(), 152);
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed[0].at(1).toInt(), 0);
    QCOMPARE(removed[0].at(2).toInt(), 149);
    QCOMPARE(log.index(0, 1).data().toString(), QStringLiteral("150"));
    QCOMPARE(log.index(151, 1).data().toString(), QStringLiteral("301"));
    // Column 0 holds the time as HH:mm:ss, and column 1 the text.
    QVERIFY(QTime::fromString(log.index(0, 0).data().toString(), QStringLiteral("HH:mm:ss")).isValid());
}

void WitsTransportsTest::logShowsErrorsInTheWarningColour()
{
    WitsLogModel log;
    log.append(WitsLogModel::Info, QStringLiteral("a"));
    log.append(WitsLogModel::Error, QStringLiteral("b"));
    for (const bool dark : {false, true}) {
        testsupport::ThemeChoice theme(dark);
        // Non-error rows have no foreground colour. Error rows take the warning colour of the
        // theme that ThemeChoice selects: (239, 83, 80) when dark, (198, 40, 40) when light.
        QVERIFY(!log.index(0, 1).data(Qt::ForegroundRole).isValid());
        QCOMPARE(log.index(1, 1).data(Qt::ForegroundRole).value<QColor>(), dark ? QColor(239, 83, 80) : QColor(198, 40, 40));
    }
}

VELMORA_TEST_MAIN(WitsTransportsTest)
#include "tst_wits_transports.moc"
