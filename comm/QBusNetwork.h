#pragma once

#include <QJsonObject>
#include <QObject>

#include <memory>

// The reporting interface of the main program; only kept here.
class AbstractLogger;
class UvrEthConnection;
class UvrTcpServer;

// The main program's role on the message bus: none, server (default) or
// client of another program's server, created to match the settings.
class QBusNetwork : public QObject {
    Q_OBJECT
public:
    explicit QBusNetwork(std::shared_ptr<AbstractLogger> logger, QObject* parent = nullptr);
    ~QBusNetwork() override;

    // The bus network of this process, the one the settings dialog edits;
    // null while none exists.
    static QBusNetwork* instance();

    static QJsonObject defaultSettings();
    QJsonObject settings() const { return currentSettings; }
    // Merges the given keys into the settings and applies them; equal
    // settings neither re-listen nor reconnect.
    void setSettings(const QJsonObject& changes);

    int mode() const { return activeMode; }
    UvrTcpServer* server() const { return busServer; }
    UvrEthConnection* client() const { return busClient; }

signals:
    // The server could not listen on its port (taken, not allowed), or is
    // full and closes new connections: the text says which and why.
    void serverFailed(const QString& text);

private:
    void apply();
    void applyServer();
    void applyClient();

    int activeMode = 0;
    QJsonObject currentSettings;
    UvrTcpServer* busServer = nullptr;
    UvrEthConnection* busClient = nullptr;
    std::shared_ptr<AbstractLogger> logger;
};
