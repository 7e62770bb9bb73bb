#include "project/LogReplay.h"

#include "project/FileOutsideSqlite.h"

#include <QFile>
#include <QtEndian>

#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr qint64 kLogHeaderBytes = 32;
constexpr qint64 kLogFrameHeaderBytes = 24;
constexpr uint32_t kMagicLittleEndianSums = 0x377f0682;
constexpr uint32_t kMagicBigEndianSums = 0x377f0683;
constexpr uint32_t kFormatVersion = 3007000;
// The index's header, twice, and in the order of the machine that wrote it.
constexpr qint64 kLogIndexHeaderBytes = 48;

uint32_t logWordAt(const char* bytes)
{
    return qFromBigEndian<uint32_t>(bytes);
}

// SQLite's running checksum over 8-byte steps, its words in the order the log's magic names.
struct LogChecksum {
    bool bigEndianWords = false;
    uint32_t s1 = 0;
    uint32_t s2 = 0;

    void add(const char* bytes, qint64 size)
    {
        for (qint64 i = 0; i + 8 <= size; i += 8) {
            const uint32_t x1 = bigEndianWords ? qFromBigEndian<uint32_t>(bytes + i) : qFromLittleEndian<uint32_t>(bytes + i);
            const uint32_t x2 =
                bigEndianWords ? qFromBigEndian<uint32_t>(bytes + i + 4) : qFromLittleEndian<uint32_t>(bytes + i + 4);
            s1 += x1 + s2;
            s2 += x2 + s1;
        }
    }
    bool matches(const char* stored) const { return logWordAt(stored) == s1 && logWordAt(stored + 4) == s2; }
};

bool isLogPageSize(uint32_t size)
{
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

// The frames the index counts as committed, when it indexes the log of these salts (any
// log, without them).
qint64 framesIndexed(QByteArrayView index, const char* salts)
{
    if (index.size() < 2 * kLogIndexHeaderBytes)
        return 0;
    const char* first = index.data();
    // A header being written has two copies that differ: it says nothing.
    if (std::memcmp(first, first + kLogIndexHeaderBytes, kLogIndexHeaderBytes) != 0)
        return 0;
    uint32_t version = 0;
    uint32_t frames = 0;
    std::memcpy(&version, first, 4);
    std::memcpy(&frames, first + 16, 4);
    const bool initialised = first[12] != 0;
    if (version != kFormatVersion || !initialised || (salts && std::memcmp(first + 32, salts, 8) != 0))
        return 0;
    return frames;
}

} // namespace

LogReplay replayOf(QIODevice& log, QByteArrayView index)
{
    LogReplay replay;
    const qint64 size = log.size();
    std::array<char, kLogHeaderBytes> header {};
    if (size < kLogHeaderBytes || log.read(header.data(), kLogHeaderBytes) != kLogHeaderBytes) {
        // A header cut short, or nothing at all (a log emptied by a copy or another
        // program), is read as no log: a loss when the index counted commits in it.
        replay.framesIndexed = framesIndexed(index, nullptr);
        if (replay.framesIndexed > 0)
            replay.loss = LogReplay::Loss::Indexed;
        return replay;
    }
    const uint32_t magic = logWordAt(header.data());
    const uint32_t pageSize = logWordAt(header.data() + 8);
    LogChecksum sum {magic == kMagicBigEndianSums};
    sum.add(header.data(), 24);
    const bool headerChecks = (magic == kMagicLittleEndianSums || magic == kMagicBigEndianSums)
        && logWordAt(header.data() + 4) == kFormatVersion && isLogPageSize(pageSize) && sum.matches(header.data() + 24);
    if (!headerChecks) {
        if (size > kLogHeaderBytes)
            replay.loss = LogReplay::Loss::Header;
        return replay;
    }
    const qint64 frameBytes = kLogFrameHeaderBytes + pageSize;
    replay.framesInLog = (size - kLogHeaderBytes) / frameBytes;
    const char* salts = header.data() + 16;
    QByteArray frame(frameBytes, Qt::Uninitialized);
    qint64 checked = 0;
    bool broken = false;
    for (qint64 n = 0; n < replay.framesInLog; ++n) {
        // Past a frame that does not check only the frame headers matter: a commit of this log.
        const qint64 wanted = broken ? kLogFrameHeaderBytes : frameBytes;
        if (!log.seek(kLogHeaderBytes + n * frameBytes) || log.read(frame.data(), wanted) != wanted)
            break;
        const bool ofThisLog = std::memcmp(frame.constData() + 8, salts, 8) == 0;
        const bool commits = logWordAt(frame.constData() + 4) != 0;
        if (broken) {
            if (ofThisLog && commits) {
                replay.loss = LogReplay::Loss::Frame;
                break;
            }
            continue;
        }
        LogChecksum next = sum;
        next.add(frame.constData(), 8);
        next.add(frame.constData() + kLogFrameHeaderBytes, pageSize);
        if (!ofThisLog || logWordAt(frame.constData()) == 0 || !next.matches(frame.constData() + 16)) {
            broken = true;
            continue;
        }
        sum = next;
        ++checked;
        if (commits)
            replay.framesRead = checked;
    }
    replay.framesIndexed = framesIndexed(index, salts);
    if (replay.loss == LogReplay::Loss::None && replay.framesIndexed > replay.framesRead)
        replay.loss = LogReplay::Loss::Indexed;
    return replay;
}

LogReplay replayOfLogBeside(const QString& fileName)
{
    QFile index(fileName + QStringLiteral("-shm"));
    QFile log(fileName + QStringLiteral("-wal"));
    // What this program holds is the open project's own log, live: there is nothing to judge.
    if (isHeldByThisProcess(index.fileName()) || isHeldByThisProcess(log.fileName()))
        return {};
    QString error;
    const QByteArray indexHeader =
        openOutsideSqlite(index, QIODevice::ReadOnly, &error) ? index.read(2 * kLogIndexHeaderBytes) : QByteArray();
    if (!openOutsideSqlite(log, QIODevice::ReadOnly, &error))
        return {};
    return replayOf(log, indexHeader);
}
