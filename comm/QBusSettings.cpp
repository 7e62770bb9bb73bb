/*
 * Builds, merges and reads the bus settings object, falling back to defaults where keys are
 * missing or unusable.
 */
#include "comm/QBusSettings.h"

namespace qbus {

QJsonObject defaultSettings()
{
    return {{"mode", ModeServer},
            {"remote_server", QString("localhost:%1").arg(defaultServerPort)},
            {"local_server", defaultServerPort}};
}

QJsonObject mergedSettings(QJsonObject settings, const QJsonObject& changes)
{
    // Keys absent from changes keep their old values.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        settings.insert(it.key(), it.value());
    return settings;
}

int mode(const QJsonObject& settings)
{
    return settings.value("mode").toInt(ModeNone);
}

std::uint16_t listenPort(const QJsonObject& settings)
{
    const int port = settings.value("local_server").toInt(defaultServerPort);
    // For example, 0 or 70000 gives the default port.
    return port >= 1 && port <= 65535 ? std::uint16_t(port) : defaultServerPort;
}

QString remoteServer(const QJsonObject& settings)
{
    return settings.value("remote_server").toString();
}

} // namespace qbus
