#include "comm/UvrTcpSocket.h"

#include <QHostAddress>

#include <array>
#include <utility>
#include <vector>

namespace {
// Prefixes of tool-bus traffic; the second is the older spelling.
constexpr std::array<std::string_view, 2> busPrefixes = {"COMM_BUS:", "BUSCOMM:"};
} // namespace

UvrTcpSocket::UvrTcpSocket(QObject* parent)
    : QTcpSocket(parent)
{
    connect(this, &QIODevice::readyRead, this, &UvrTcpSocket::readFrames);
}

bool UvrTcpSocket::send(std::string_view nodeName, std::string_view payload)
{
    if (state() != ConnectedState)
        return false;
    const std::string frame = encodeUvrFrame(nodeName, payload);
    if (frame.empty()) {
        qWarning("UvrTcpSocket: frame of %zu payload bytes exceeds %zu bytes, not sent", payload.size(),
                 uvrMaxFrameSize);
        return false;
    }
    if (write(frame.data(), qint64(frame.size())) != qint64(frame.size()))
        return false;
    ++sentFrames;
    return true;
}

bool UvrTcpSocket::sendBus(std::string_view nodeName, std::string_view qmixFrame)
{
    std::string payload(busPrefixes[0]);
    payload += qmixFrame;
    return send(nodeName, payload);
}

void UvrTcpSocket::readFrames()
{
    // A slot may close the socket (a server drops a client that leaves its
    // replies unread): what came after is no one's, and a closed socket is not read.
    while (isOpen()) {
        const qint64 count = read(reader.writePosition(), qint64(reader.freeSpace()));
        if (count <= 0)
            return;
        reader.commit(std::size_t(count));
        // Slots run after the reader is done, so they may do anything with the socket.
        std::vector<std::pair<std::string, std::string>> frames;
        reader.extractFrames([&frames](std::string_view name, std::string_view payload) {
            frames.emplace_back(name, payload);
        });
        for (const auto& [name, payload] : frames) {
            if (!isOpen())
                return;
            dispatchFrame(name, payload);
        }
    }
}

void UvrTcpSocket::dispatchFrame(std::string_view name, std::string_view payload)
{
    if (firstPeerName.empty())
        firstPeerName = name;
    ++receivedFrames;
    for (std::string_view prefix : busPrefixes) {
        if (payload.starts_with(prefix)) {
            payload.remove_prefix(prefix.size());
            emit receivedQBus(QByteArray(payload.data(), qsizetype(payload.size())));
            return;
        }
    }
    emit receivedMessage(QByteArray(payload.data(), qsizetype(payload.size())));
}

QString UvrTcpSocket::peerAddressText() const
{
    bool isIPv4 = false;
    const quint32 ipv4 = peerAddress().toIPv4Address(&isIPv4);
    return isIPv4 ? QHostAddress(ipv4).toString() : peerAddress().toString();
}
