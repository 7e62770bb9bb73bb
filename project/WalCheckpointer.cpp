#include "project/WalCheckpointer.h"

#include <sqlite3.h>

#include <chrono>

namespace {

// The log holds about half a second of the program's writes beyond what the file has.
constexpr std::chrono::milliseconds kInterval{500};

} // namespace

std::unique_ptr<WalCheckpointer> WalCheckpointer::start(const QString& fileName)
{
    sqlite3* connection = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    // A connection finds the file keeps a log only once it has read it.
    if (sqlite3_open_v2(fileName.toUtf8().constData(), &connection, flags, nullptr) != SQLITE_OK
        || sqlite3_exec(connection, "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(connection);
        return nullptr;
    }
    return std::unique_ptr<WalCheckpointer>(new WalCheckpointer(connection));
}

WalCheckpointer::WalCheckpointer(sqlite3* connection)
    : m_connection(connection)
    , m_thread([this](std::stop_token stop) { run(stop); })
{
}

WalCheckpointer::~WalCheckpointer()
{
    m_thread.request_stop();
    m_thread.join();
    sqlite3_close(m_connection);
}

void WalCheckpointer::logGrew(int frames)
{
    {
        std::lock_guard lock(m_mutex);
        const bool passed = m_belowBound && frames >= FramesToCopyAtOnce;
        m_belowBound = frames < FramesToCopyAtOnce;
        if (!passed)
            return;
        m_grown = true;
    }
    m_wake.notify_one();
}

void WalCheckpointer::run(std::stop_token stop)
{
    std::unique_lock lock(m_mutex);
    while (!stop.stop_requested()) {
        m_wake.wait_for(lock, stop, kInterval, [this] { return m_grown; });
        if (stop.stop_requested())
            break;
        m_grown = false;
        lock.unlock();
        // A passive copy never waits on the writer: what a commit adds meanwhile waits
        // for the next round. A failure (a full disk) leaves the log as it is, and the
        // rows in it stay readable and durable.
        sqlite3_wal_checkpoint_v2(m_connection, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
    }
}
