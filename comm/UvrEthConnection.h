#pragma once

#include "comm/QMixContext.h"
#include "comm/QMixFrame.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <string>

class QTimer;
class UvrTcpSocket;

// The message bus client: a tool-bus transport that reaches the tool bus of
// another program's bus server, keeps the connection alive and reconnects.
// The hub shows the bus connected only while the server reports it active.
// A server that sends nothing for maxUnansweredKeepAlives keep-alive periods
// (it answers every keep-alive) counts as lost: the connection is dropped and
// made again.
class UvrEthConnection : public QObject, public QMixDeviceHandler {
    Q_OBJECT
public:
    static constexpr int defaultKeepAliveMs = 1000;
    static constexpr std::uint32_t maxUnansweredKeepAlives = 5;

    explicit UvrEthConnection(std::string nodeName, QObject* parent = nullptr);
    ~UvrEthConnection() override;

    // "host:port" (9020 when no port is given); empty stops all attempts.
    // Connecting starts within 100 ms and is retried every second.
    void setServer(const QString& address);
    void stop();
    QString server() const { return serverAddress; }
    // Where the client looks for the server, "host:port"; empty without a host.
    QString serverEndpoint() const;
    // The time between keep-alives and between connection attempts.
    void setKeepAlivePeriod(int ms) { keepAliveMs = ms; }
    bool isConnected() const;

    // Sends the message's frame to the server; false when not connected.
    // Must be called in the thread that owns this object.
    bool send(const QMixMessage& message) override;

signals:
    void logText(QString text);
    void logError(QString text);

private:
    void onTick();
    void connectToServer();
    void onConnected();
    void onDisconnected();
    void onError();
    void onControl(const QByteArray& payload);
    void onBusFrame(const QByteArray& qmixFrame);
    void sendKeepAlive();
    void reportBus(bool up);

    QMixFrameParser qmixParser;
    UvrTcpSocket* socket;
    std::string nodeName;
    QTimer* timer;
    std::uint32_t tick = 0;
    QString serverAddress = "localhost:9020";
    int keepAliveMs = defaultKeepAliveMs;
    std::uint32_t unanswered = 0; // control texts sent since the server last sent anything
    bool busReportedUp = false;   // what the hub was last told of the server's bus
};
