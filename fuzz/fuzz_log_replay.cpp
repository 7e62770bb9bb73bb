// Any bytes read as the write-ahead log beside a project file, with or without the
// beginning of the log's index: how much of it SQLite would read back, and whether a
// commit is lost. What is read back is a whole log by itself, the same bytes always
// give the same answer, and it is what SQLite itself takes in from the same log beside
// a file.
//
// Layout: a first byte whose bit 0 says that the next 96 bytes (fewer at the end of
// the input) are the index's beginning; the rest is the log.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzFiles.h"
#include "project/LogReplay.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>

namespace {

constexpr qsizetype kIndexBytes = 96;

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// A file of one table in the log's form, of the page size, made once for each size.
QByteArray fileOfPageSize(uint32_t pageSize)
{
    static std::map<uint32_t, QByteArray> made;
    if (const auto found = made.find(pageSize); found != made.end())
        return found->second;
    const QString path = workDir().filePath(QStringLiteral("template.db"));
    QFile::remove(path);
    sqlite3* connection = nullptr;
    const std::string setUp = "PRAGMA page_size=" + std::to_string(pageSize)
        + "; PRAGMA journal_mode=WAL; CREATE TABLE t(x); INSERT INTO t VALUES (1);";
    if (sqlite3_open(QFile::encodeName(path).constData(), &connection) != SQLITE_OK
        || sqlite3_exec(connection, setUp.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        std::abort();
    sqlite3_close(connection);
    return made[pageSize] = fuzzFileBytes(path);
}

// The frames SQLite takes in from the log beside a file as it first reads it: it reads
// the log anew, whatever index lay beside it, and counts them in the index it makes.
// -1 where SQLite refuses the log (a format version it does not know).
qint64 framesSqliteReads(const QByteArray& log)
{
    const uint32_t logPageSize = log.size() >= 12 ? qFromBigEndian<uint32_t>(log.constData() + 8) : 0;
    const bool pageSize = logPageSize >= 512 && logPageSize <= 65536 && (logPageSize & (logPageSize - 1)) == 0;
    const QString file = workDir().filePath(QStringLiteral("beside.db"));
    QFile::remove(file + QStringLiteral("-shm"));
    fuzzWriteFile(file, fileOfPageSize(pageSize ? logPageSize : 4096));
    fuzzWriteFile(file + QStringLiteral("-wal"), log);
    sqlite3* connection = nullptr;
    int result = sqlite3_open_v2(QFile::encodeName(file).constData(), &connection, SQLITE_OPEN_READWRITE, nullptr);
    // Closed, the connection leaves the log and its index as they are.
    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (result == SQLITE_OK)
        result = sqlite3_exec(connection, "PRAGMA schema_version", nullptr, nullptr, nullptr) & 0xff;
    sqlite3_close(connection);
    // The pages the log brings may not read; the count is made before any is read.
    if (result != SQLITE_OK && result != SQLITE_CORRUPT && result != SQLITE_NOTADB)
        return -1;
    // The index's header: initialised at byte 12, the frames of the last commit at 16.
    const QByteArray index = fuzzFileBytes(file + QStringLiteral("-shm"));
    if (index.size() < 48 || index[12] == 0)
        return -1;
    uint32_t frames = 0;
    std::memcpy(&frames, index.constData() + 16, 4);
    return frames;
}

LogReplay replayOfBytes(const QByteArray& log, QByteArrayView index)
{
    QBuffer device;
    device.setData(log);
    device.open(QIODevice::ReadOnly);
    return replayOf(device, index);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceQtMessages();
    if (size == 0)
        return 0;
    const bool withIndex = (data[0] & 1) != 0;
    const QByteArray rest(reinterpret_cast<const char*>(data) + 1, qsizetype(size) - 1);
    const QByteArray index = withIndex ? rest.left(kIndexBytes) : QByteArray();
    const QByteArray log = withIndex ? rest.mid(kIndexBytes) : rest;

    const LogReplay replay = replayOfBytes(log, index);
    fuzzRequire(replay.framesRead >= 0 && replay.framesRead <= replay.framesInLog);
    fuzzRequire(replay.framesInLog <= std::max<qsizetype>(0, log.size() - 32) / (24 + 512));
    fuzzRequire(replay.loss != LogReplay::Loss::Header || replay.framesRead == 0);
    fuzzRequire(replay.loss != LogReplay::Loss::Indexed || replay.framesIndexed > replay.framesRead);

    const LogReplay again = replayOfBytes(log, index);
    fuzzRequire(again.loss == replay.loss && again.framesRead == replay.framesRead
                && again.framesInLog == replay.framesInLog && again.framesIndexed == replay.framesIndexed);

    // SQLite takes in the same frames from the same log.
    const qint64 sqliteRead = framesSqliteReads(log);
    fuzzRequire(sqliteRead < 0 || sqliteRead == replay.framesRead);

    // The log cut after what is read back reads back whole, the same frames.
    if (replay.framesRead > 0) {
        const qint64 pageSize = qFromBigEndian<uint32_t>(log.constData() + 8);
        const QByteArray readBack = log.left(32 + replay.framesRead * (24 + pageSize));
        const LogReplay cut = replayOfBytes(readBack, {});
        fuzzRequire(cut.isWhole() && cut.framesRead == replay.framesRead && cut.framesInLog == replay.framesRead);
    }
    return 0;
}
