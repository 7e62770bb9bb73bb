#pragma once

#include "comm/UvrFrameReader.h"

#include <QByteArray>
#include <QTcpSocket>

#include <cstdint>
#include <string>
#include <string_view>

// The port bus servers listen on unless told otherwise.
constexpr std::uint16_t uvrDefaultServerPort = 9020;

// One TCP connection of the message bus, speaking the framed protocol.
class UvrTcpSocket : public QTcpSocket {
    Q_OBJECT
public:
    // Subscription flags a client sets on its connection.
    enum SubscriptionFlag : std::uint32_t {
        SubscribeDecoder = 1,
        SubscribePressure = 2,
        SubscribeTool = 4,
    };

    explicit UvrTcpSocket(QObject* parent = nullptr);

    // Writes one frame; false when not connected or when the frame would
    // exceed the size every reader accepts.
    bool send(std::string_view nodeName, std::string_view payload);
    // Tool-bus traffic: one QMix frame behind the bus prefix.
    bool sendBus(std::string_view nodeName, std::string_view qmixFrame);

    std::uint32_t mask() const { return subscriptions; }
    void addSubscription(SubscriptionFlag flag) { subscriptions |= flag; }
    std::uint64_t framesOut() const { return sentFrames; }
    std::uint64_t framesIn() const { return receivedFrames; }
    // The node name of the first frame received on this connection.
    const std::string& peerNodeName() const { return firstPeerName; }
    // The peer's address as text; an IPv4 peer of a server listening on every
    // interface reads as IPv4, not as a mapped IPv6 address.
    QString peerAddressText() const;
    // Forgets bytes of a frame not yet complete (a new connection starts clean).
    void clearReceiveBuffer() { reader.clear(); }

signals:
    void receivedMessage(QByteArray message);
    void receivedQBus(QByteArray message);

private:
    void readFrames();
    void dispatchFrame(std::string_view name, std::string_view payload);

    std::uint32_t subscriptions = 0;
    UvrFrameReader reader;
    std::uint64_t sentFrames = 0;
    std::uint64_t receivedFrames = 0;
    std::string firstPeerName;
};
