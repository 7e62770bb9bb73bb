#pragma once

// Real peers on loopback for the bus tests: a client socket and a server
// socket that speak the framed protocol and collect what arrives. Their waits
// are bounded generously, for a loaded machine: they end as soon as the event comes.

#include "comm/QMixContext.h"
#include "comm/QMixFrame.h"
#include "comm/UvrTcpSocket.h"

#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTest>

#include <memory>

// A TCP port nobody listens on right now.
inline quint16 freeTcpPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Everything one bus connection received.
struct ReceivedFrames {
    QList<QByteArray> controls;
    QList<QMixMessage> busMessages;
    QList<QByteArray> badBusFrames;

    void watch(UvrTcpSocket* socket)
    {
        QObject::connect(socket, &UvrTcpSocket::receivedMessage, socket,
                         [this](const QByteArray& payload) { controls << payload; });
        QObject::connect(socket, &UvrTcpSocket::receivedQBus, socket, [this](const QByteArray& frame) {
            QMixFrameParser parser;
            if (parser.parse(frame.toStdString(), false))
                busMessages << parser.message();
            else
                badBusFrames << frame;
        });
    }
    bool waitControls(int count, int timeoutMs = 10000)
    {
        return QTest::qWaitFor([&] { return controls.size() >= count; }, timeoutMs);
    }
    bool waitBusMessages(int count, int timeoutMs = 10000)
    {
        return QTest::qWaitFor([&] { return busMessages.size() >= count; }, timeoutMs);
    }
};

// A client program's connection to a bus server.
struct TestBusClient {
    UvrTcpSocket socket;
    ReceivedFrames received;

    TestBusClient() { received.watch(&socket); }
    bool connectTo(quint16 port)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        return socket.waitForConnected(3000);
    }
    bool sendBus(const QMixMessage& message)
    {
        return socket.sendBus("tester", encodeQMixFrame(message, true));
    }
};

// A bus server played by the test, to watch a client's side of the protocol.
class TestBusServer : public QTcpServer {
public:
    std::vector<std::unique_ptr<ReceivedFrames>> connectionFrames;
    QList<UvrTcpSocket*> connections;

    bool start(quint16 port = 0) { return listen(QHostAddress::LocalHost, port); }
    UvrTcpSocket* last() const { return connections.isEmpty() ? nullptr : connections.last(); }
    ReceivedFrames& lastFrames() { return *connectionFrames.back(); }
    bool waitConnections(int count, int timeoutMs = 10000)
    {
        return QTest::qWaitFor([&] { return connections.size() >= count; }, timeoutMs);
    }
    void dropAll()
    {
        for (UvrTcpSocket* socket : connections)
            socket->abort();
        close();
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new UvrTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        connectionFrames.push_back(std::make_unique<ReceivedFrames>());
        connectionFrames.back()->watch(socket);
        connections << socket;
    }
};
