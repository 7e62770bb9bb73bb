#pragma once

#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

struct sqlite3;

// Copies the open project file's write-ahead log back into the file on a thread
// of its own. A row's commit then costs one append and one flush of the log on
// the GUI thread; the copy and the file's own flushes, which a busy disk can
// hold up for a tenth of a second, happen here.
//
// A log that grows past a bound wakes the thread before its round is due, so
// that a writer that saves without pause finds most of the log copied when it
// copies the rest itself (see WriteAheadLog).
class WalCheckpointer {
public:
    // Frames in the log that wake the thread before its round is due.
    static constexpr int FramesToCopyAtOnce = 512;

    // Null when the file cannot be opened for writing a second time.
    static std::unique_ptr<WalCheckpointer> start(const QString& fileName);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Told after each commit (any thread) how many frames the log holds.
    void logGrew(int frames);

private:
    explicit WalCheckpointer(sqlite3* connection);
    void run(std::stop_token stop);

    sqlite3* m_connection;
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    bool m_grown = false;   // under m_mutex: the log passed the bound
    bool m_belowBound = true; // under m_mutex: it wakes the thread once each time it passes
    std::jthread m_thread;
};
