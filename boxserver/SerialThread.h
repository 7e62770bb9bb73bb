#pragma once

#include "boxserver/QBusSettings.h"
#include "comm/QMixMessage.h"

#include <QJsonObject>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class LinkClock;
class SerialPort;

namespace boxserver {

class QBusMaster;

// The worker thread that owns the programming box: it makes a bus engine,
// turns it until asked to stop, and deletes it. Every change of the settings
// restarts it with a new engine. The window's thread reaches the engine only
// through the calls below, each under the lock that guards the engine's
// making and deletion.
class SerialThread : public QThread {
    Q_OBJECT
public:
    // The engine's events go to the parent.
    SerialThread(const QJsonObject& settings, QObject* parent);
    ~SerialThread() override;

    bool send(const QMixMessage& message);
    void setSettings(const QJsonObject& settings);
    // Restarts only when the flag changes.
    void setMaster(bool master);
    void setBinaryMode(bool on);
    std::uint32_t baudRate() const;
    bool binaryMode() const;
    QBusSettings settings() const;

    // Stops the engine (a waiting read or write ends at once) and starts the thread again.
    void restart();
    // Stops the engine and waits for the thread to end. Never terminates it:
    // a thread killed while holding the queue's lock would block every later send.
    void stop();

    // Where each new engine's port comes from; tests put an in-memory port here.
    using PortFactory = std::function<std::unique_ptr<SerialPort>()>;
    void setPortFactory(PortFactory factory);
    // The clock of each new engine's timing rules; the steady clock when none is set.
    void setClock(std::shared_ptr<const LinkClock> clock);

protected:
    void run() override;

private:
    void sleepMs(int ms);

    mutable std::mutex settingsMutex;
    QBusSettings current;               // under settingsMutex
    PortFactory portFactory;            // under settingsMutex
    std::shared_ptr<const LinkClock> clock; // under settingsMutex

    mutable std::mutex engineMutex;
    QBusMaster* engine = nullptr;       // under engineMutex; made and deleted by run()

    std::mutex sleepMutex;
    std::condition_variable wake;

    // Released by a run as it ends and acquired by stop() once the thread is
    // done, so that all a run touched is seen done before the object is
    // restarted or deleted. (QThread hands over by its own locks, which
    // ThreadSanitizer cannot see.)
    std::atomic<bool> runEnded{true};
};

} // namespace boxserver
