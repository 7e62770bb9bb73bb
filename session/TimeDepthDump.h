#pragma once

#include <QJsonValue>
#include <QString>

#include <cstdint>
#include <deque>
#include <memory>

class AbstractLogger;
class SessionClock;

namespace depth {

// One point of the bit depth against time.
struct TimeDepthRecord {
    int64_t ticks = 0; // wall clock, 100-ns ticks since 1970-01-01 UTC
    double bitDepth = 0.0;
    double blockPos = 0.0;
    double pressure = 0.0;
};

// Writes the bit depth against time into one text file per UTC day,
// "<directory>/depth-YYYY-MM-DD.csv", at most one record per 5 s, in batches
// of 11. Files are only ever appended to. Records that could not be written
// stay for the next flush. GUI thread only.
class TimeDepthDump {
public:
    static constexpr int64_t minimumSpacingTicks = 5 * 10'000'000;
    // The batch is written when it grows beyond this.
    static constexpr size_t batchLength = 10;
    // 12 hours of records at the minimum spacing: what an unwritable folder may hold back.
    static constexpr size_t maxKeptRecords = 12 * 3600 / 5;

    // The logger tells the operator, once per run of failed writes.
    TimeDepthDump(std::shared_ptr<const SessionClock> clock, std::shared_ptr<AbstractLogger> logger);

    // A record of the moment the block was read (the clock's monotonic
    // nanoseconds), unless the last one is less than 5 s older; a wall clock
    // set back below the last record does not hold records back.
    void append(double bitDepth, double blockPos, double pressure, int64_t readAt);
    // Writes every buffered record into the file of the last record's UTC date.
    void flush();

    bool enabled() const { return m_enabled; }
    // A change writes the buffered records.
    void setEnabled(bool enabled);
    // The folder's absolute path when it exists and can be read, otherwise the
    // documents folder (made when missing); an empty text is the current folder.
    void setDirectory(const QString& directory);
    const QString& directory() const { return m_directory; }

    // {"enable": bool, "directory": text}.
    void fromJson(const QJsonValue& settings);
    QJsonValue toJson() const;

private:
    // "<directory>/depth-YYYY-MM-DD.csv" of the UTC date of the ticks.
    QString filePath(int64_t ticks) const;
    bool writeRecords(const QString& path, QString* error) const;

    std::shared_ptr<const SessionClock> m_clock;
    std::shared_ptr<AbstractLogger> m_logger;
    bool m_enabled = false;
    QString m_directory;
    std::deque<TimeDepthRecord> m_records;
    int64_t m_lastTicks = 0;
    bool m_failing = false;
};

// One line of a dump file: "YYYY-MM-DDTHH:MM:SS.fffffffZ;bit;block;pressure"
// with 2, 2 and 4 decimals, ended by CR LF.
std::string timeDepthLine(const TimeDepthRecord& record);

} // namespace depth
