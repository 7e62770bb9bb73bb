#pragma once

#include "comm/UvrTcpSocket.h"

#include <QJsonObject>
#include <QString>

#include <cstdint>

// The bus network settings object: {"mode", "remote_server", "local_server"}.
namespace qbus {

enum Mode { ModeNone = 0, ModeServer = 1, ModeClient = 2 };

constexpr std::uint16_t defaultServerPort = uvrDefaultServerPort;
// Node name of the main program on the bus, as server and as client.
inline constexpr char nodeName[] = "Velmora";

QJsonObject defaultSettings();
// Every key of `changes` replaces or joins those of `settings`.
QJsonObject mergedSettings(QJsonObject settings, const QJsonObject& changes);

// 0 (none) when missing or not a number.
int mode(const QJsonObject& settings);
// The port to listen on; the default port when missing or not a usable
// port (0 would listen on a random port while discovery announces 0).
std::uint16_t listenPort(const QJsonObject& settings);
QString remoteServer(const QJsonObject& settings);

} // namespace qbus
