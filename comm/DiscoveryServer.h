#pragma once

#include <QByteArray>
#include <QObject>

#include <cstdint>
#include <map>
#include <string>

class QUdpSocket;

// Answers discover datagrams with the names and TCP ports of the bus
// services of this program, so that other computers can find them.
class DiscoveryServer : public QObject {
    Q_OBJECT
public:
    static constexpr std::uint16_t defaultPort = 2562;

    // Binds the UDP port shared with other programs of this computer; port 0
    // picks a free one (tests). Replies go to the same port of the asker.
    explicit DiscoveryServer(QObject* parent = nullptr, std::uint16_t port = defaultPort);

    // Inserts the service or replaces the port of one with the same name.
    void registerService(const std::string& name, std::uint16_t port);
    // Announces the service no more (its server does not listen).
    void unregisterService(const std::string& name);

    const std::map<std::string, std::uint16_t>& services() const { return serviceMap; }
    // The UDP port actually bound, 0 when binding failed.
    std::uint16_t port() const;
    // The reply datagram for the current services.
    QByteArray reply() const;

private:
    void answerPendingRequests();

    std::map<std::string, std::uint16_t> serviceMap;
    QUdpSocket* udpSocket;
};

// True when the datagram starts with the exact discover request.
bool isDiscoverRequest(const QByteArray& datagram);
