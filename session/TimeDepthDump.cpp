/*
 * Buffers bit depth, block position and pressure as time-stamped records and appends them as
 * semicolon-separated lines to one file per UTC day. append thins the samples to one per 5 s, caps
 * the buffer and calls flush once 11 records wait. flush writes the whole buffer in one write and
 * empties it only when that write succeeds. setDirectory picks the folder, and fromJson and toJson
 * carry the settings.
 */
#include "session/TimeDepthDump.h"

#include "base/UtcTimestamp.h"
#include "base/WholeFileWrite.h"
#include "decoder/AbstractLogger.h"
#include "session/SessionClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QStandardPaths>

#include <fmt/format.h>

namespace depth {

std::string timeDepthLine(const TimeDepthRecord& record)
{
    // CR LF as bytes: the readers of these files expect them on every system.
    return fmt::format("{};{:.2f};{:.2f};{:.4f}\r\n", utcTimestamp(record.ticks), record.bitDepth, record.blockPos,
                       record.pressure);
}

TimeDepthDump::TimeDepthDump(std::shared_ptr<const SessionClock> clock, std::shared_ptr<AbstractLogger> logger)
    : m_clock(std::move(clock))
    , m_logger(std::move(logger))
{
}

void TimeDepthDump::append(double bitDepth, double blockPos, double pressure, int64_t readAt)
{
    const int64_t ticks = m_clock->utcTicksAt(readAt);
    const int64_t sinceLast = ticks - m_lastTicks;
    // With the last record at T, a sample at T+3 s (30,000,000 ticks later) is dropped and one at
    // T+5 s is kept.
    if (sinceLast >= 0 && sinceLast < minimumSpacingTicks)
        return;
    m_lastTicks = ticks;
    m_records.push_back({ticks, bitDepth, blockPos, pressure});
    // Past 8640 records the oldest goes, so a folder that keeps failing loses the earliest points
    // first.
    if (m_records.size() > maxKeptRecords)
        m_records.pop_front();
    // The tenth record still waits, and the eleventh flushes.
    if (m_records.size() > batchLength)
        flush();
}

void TimeDepthDump::flush()
{
    if (m_records.empty())
        return;
    // A batch that straddles midnight goes whole into the new day's file.
    const QString path = filePath(m_records.back().ticks);
    QString error;
    if (writeRecords(path, &error)) {
        m_records.clear();
        m_failing = false;
        return;
    }
    // std::exchange reports only the first failure after a success; a later success resets
    // m_failing, so the next failure is reported again.
    if (!std::exchange(m_failing, true) && m_logger) {
        m_logger->error(QCoreApplication::translate("TimeDepthDump",
                                                    "Cannot write the time-depth dump file %1: %2. "
                                                    "Its records are kept for the next try.")
                            .arg(QDir::toNativeSeparators(path), error));
    }
}

// All or nothing: a write that fails part-way is cut off again, so that the
// next try does not repeat lines.
bool TimeDepthDump::writeRecords(const QString& path, QString* error) const
{
    const auto text = [this] {
        std::string lines;
        for (const TimeDepthRecord& record : m_records)
            lines += timeDepthLine(record);
        return QByteArray::fromStdString(lines);
    };
    return appendWhole(path, text, error);
}

QString TimeDepthDump::filePath(int64_t ticks) const
{
    // The first ten characters of the time stamp are the UTC date.
    return m_directory + QStringLiteral("/depth-") + QString::fromStdString(utcTimestamp(ticks).substr(0, 10))
         + QStringLiteral(".csv");
}

void TimeDepthDump::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    flush();
}

void TimeDepthDump::setDirectory(const QString& directory)
{
    const QFileInfo folder(directory.isEmpty() ? QDir::currentPath() : directory);
    if (folder.isDir() && folder.isReadable()) {
        m_directory = folder.absoluteFilePath();
        return;
    }
    // Made when missing, so that the files can appear there.
    m_directory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(m_directory);
}

void TimeDepthDump::fromJson(const QJsonValue& settings)
{
    // enable is applied before directory, so a flush caused by changing enable writes into the
    // folder set earlier; a missing key gives false or the current folder.
    setEnabled(settings[QLatin1String("enable")].toBool(false));
    setDirectory(settings[QLatin1String("directory")].toString());
}

QJsonValue TimeDepthDump::toJson() const
{
    return QJsonObject{{QStringLiteral("enable"), m_enabled}, {QStringLiteral("directory"), m_directory}};
}

} // namespace depth
