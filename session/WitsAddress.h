#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

#include <optional>

// A receiver's address as the operator types it: "host", "host:port", "[v6]:port".
struct WitsAddress {
    QString host;
    quint16 port = 0;
};

// None without a host or with a port outside 1 to 65535; no port gives defaultPort.
std::optional<WitsAddress> parseWitsAddress(const QString& text, quint16 defaultPort);

// What a name resolved to, IPv4 first (receivers on the rig mostly listen on IPv4 only).
QHostAddress preferredAddress(const QList<QHostAddress>& addresses);
