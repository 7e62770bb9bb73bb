#pragma once

#include "session/WitsSettings.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <memory>

class QAbstractSocket;
class WitsLogModel;

// One way out for WITS packets (serial, UDP, TCP client, TCP server), owned
// by the WitsDevice while that transport is chosen. It writes its steps and
// errors to the WITS log and reopens itself on a timer after a failure.
class WitsChannel : public QObject {
    Q_OBJECT
public:
    // What a receiver may leave untaken on a TCP connection before packets are dropped.
    static constexpr qint64 maxUnsentBytes = 1 << 20;

    WitsChannel(std::shared_ptr<WitsLogModel> log, QObject* parent);
    ~WitsChannel() override;

    // Opens, or reopens with changed addresses.
    void open(const WitsDeviceSettings& settings);
    // Logs the shutdown and closes; the owner deletes the channel next.
    virtual void shutdown() = 0;
    // True when the transport took every byte.
    virtual bool send(const QByteArray& packet) = 0;
    virtual bool isWorking() const = 0;

signals:
    void stateChanged();
    // A server that cannot listen on its port, and why.
    void listenFailed(int port, const QString& reason);

protected:
    virtual void reopen() = 0;
    const WitsDeviceSettings& settings() const { return m_settings; }
    // One pending reopening at most: a later request while one waits does nothing.
    void reopenAfter(int ms);
    bool reopenPending() const { return m_retry.isActive(); }
    void logInfo(const QString& text);
    void logEvent(const QString& text);
    void logError(const QString& text);
    // Logs the socket's state changes and tells the owner.
    void watchStates(QAbstractSocket* socket);

private:
    std::shared_ptr<WitsLogModel> m_log;
    WitsDeviceSettings m_settings;
    QTimer m_retry;
};
