/*
 * Runs the box's bus engine on a worker thread. run() copies the settings, port factory and clock
 * under settingsMutex, builds a QBusMaster, publishes it under engineMutex, and steps it until
 * interruption is requested. The window's calls reach the engine only under engineMutex and fall
 * back to defaults (false, the line's baud rate) while no engine exists. A settings change, or a
 * change of the master flag, stops the thread and starts a run with a fresh engine.
 */
#include "boxserver/SerialThread.h"

#include "boxserver/QBusMaster.h"
#include "comm/LinkClock.h"
#include "comm/SerialPort.h"

namespace boxserver {

SerialThread::SerialThread(const QJsonObject& settings, QObject* parent)
    : QThread(parent)
    , current(QBusSettings::fromJson(settings))
{
}

SerialThread::~SerialThread()
{
    stop();
}

void SerialThread::run()
{
    runEnded.store(false, std::memory_order_relaxed);
    std::unique_ptr<SerialPort> port;
    QBusSettings settings;
    std::shared_ptr<const LinkClock> engineClock;
    {
        std::lock_guard lock(settingsMutex);
        settings = current;
        if (portFactory)
            port = portFactory();
        engineClock = clock;
    }
    auto owned = std::make_unique<QBusMaster>(parent(), settings, std::move(port), std::move(engineClock));
    {
        std::lock_guard lock(engineMutex);
        engine = owned.get();
    }
    while (!isInterruptionRequested()) {
        // A pause of zero or less steps again at once; a positive pause sleeps, but stop() can
        // wake it early.
        const int pause = owned->step();
        if (pause > 0)
            sleepMs(pause);
    }
    {
        std::lock_guard lock(engineMutex);
        // Cleared before the engine is deleted, so a call holding engineMutex never reaches a
        // deleted engine.
        engine = nullptr;
    }
    owned.reset();
    runEnded.store(true, std::memory_order_release);
}

void SerialThread::sleepMs(int ms)
{
    std::unique_lock lock(sleepMutex);
    // The predicate skips the wait when interruption was already requested, and it is checked
    // again after every wake-up.
    wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return isInterruptionRequested(); });
}

bool SerialThread::send(const QMixMessage& message)
{
    std::lock_guard lock(engineMutex);
    return engine && engine->send(message);
}

void SerialThread::setSettings(const QJsonObject& settings)
{
    {
        std::lock_guard lock(settingsMutex);
        current = QBusSettings::fromJson(settings);
    }
    restart();
}

void SerialThread::setMaster(bool master)
{
    {
        std::lock_guard lock(settingsMutex);
        if (current.master == master)
            return;
        current.master = master;
    }
    restart();
}

void SerialThread::setBinaryMode(bool on)
{
    std::lock_guard lock(engineMutex);
    if (engine)
        engine->setBinaryMode(on);
}

std::uint32_t SerialThread::baudRate() const
{
    std::lock_guard lock(engineMutex);
    // With no engine running, the line's default rate is reported.
    return engine ? engine->baudRate() : QBusMaster::lineBaudRate;
}

bool SerialThread::binaryMode() const
{
    std::lock_guard lock(engineMutex);
    return engine && engine->binaryMode();
}

QBusSettings SerialThread::settings() const
{
    std::lock_guard lock(settingsMutex);
    return current;
}

void SerialThread::setPortFactory(PortFactory factory)
{
    std::lock_guard lock(settingsMutex);
    portFactory = std::move(factory);
}

void SerialThread::setClock(std::shared_ptr<const LinkClock> engineClock)
{
    std::lock_guard lock(settingsMutex);
    clock = std::move(engineClock);
}

void SerialThread::restart()
{
    stop();
    start(QThread::InheritPriority);
}

void SerialThread::stop()
{
    // Requested first, so that a run woken by the cancel or the notify leaves its loop instead of
    // stepping again.
    requestInterruption();
    {
        std::lock_guard lock(engineMutex);
        if (engine)
            engine->cancel();
    }
    {
        // Under the sleep lock, so that a sleeper between its check and its wait still wakes.
        std::lock_guard lock(sleepMutex);
        wake.notify_all();
    }
    wait();
    runEnded.wait(false, std::memory_order_acquire); // returns at once: the run is over
}

} // namespace boxserver
