// Any bytes read as the write-ahead log beside a project file, with or without the
// beginning of the log's index: how much of it SQLite would read back, and whether a
// commit is lost. What is read back is a whole log by itself, and the same bytes
// always give the same answer.
//
// Layout: a first byte whose bit 0 says that the next 96 bytes (fewer at the end of
// the input) are the index's beginning; the rest is the log.
#include "fuzz/FuzzCheck.h"
#include "project/LogReplay.h"

#include <QBuffer>
#include <QtEndian>

#include <algorithm>
#include <cstdint>

namespace {

constexpr qsizetype kIndexBytes = 96;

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

    // The log cut after what is read back reads back whole, the same frames.
    if (replay.framesRead > 0) {
        const qint64 pageSize = qFromBigEndian<uint32_t>(log.constData() + 8);
        const QByteArray readBack = log.left(32 + replay.framesRead * (24 + pageSize));
        const LogReplay cut = replayOfBytes(readBack, {});
        fuzzRequire(cut.isWhole() && cut.framesRead == replay.framesRead && cut.framesInLog == replay.framesRead);
    }
    return 0;
}
