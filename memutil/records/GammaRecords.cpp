/*
 * Decodes gamma-count records in three layouts, picked by recorder kind and version. Every record
 * starts with a time stamp handled by readTimedRecords. When the stamp is invalid,
 * readTimedRecords skips the given body size, so each body size here must match what its reader
 * takes.
 */
#include "memutil/records/GammaRecords.h"

#include "memutil/records/RecordFields.h"

namespace memutil {

namespace {

constexpr int standardEntries = 16;
constexpr int compactCounts = 27;
constexpr int compactValues = 13;
constexpr std::uint16_t erasedWord = 0xFFFF;

} // namespace

MemRecordParserBase::Columns ParserGama::columns() const
{
    return {recordNumberColumn(), dateColumn(), valueColumn(u"Gamma Counts", 2)};
}

RecordRows ParserGama::parse(QDataStream& stream)
{
    if (!compactRecorder())
        return parseStandard(stream);
    // A compact recorder of version 1.0 or below uses count bytes.
    return recorderVersion() > 1.0 ? parseCompactWords(stream) : parseCompact(stream);
}

RecordRows ParserGama::parseStandard(QDataStream& stream)
{
    // Each entry is a step code and a count. The first entry takes the record stamp, and each
    // later one adds its step; for example, code 0x85 adds 5 × 10 = 50 seconds. A 0xFF code drops
    // the entry without moving the time.
    return readTimedRecords(stream, 2 * standardEntries, [&](RecordRows& rows, int number, QDateTime time) {
        for (int i = 0; i < standardEntries; ++i) {
            const std::uint8_t code = readByte(stream);
            const std::uint8_t count = readByte(stream);
            if (code == 0xFF)
                continue;
            if (i > 0)
                time = addTimeDelta(time, code);
            rows.push_back({number, time, int(count)});
        }
    });
}

RecordRows ParserGama::parseCompact(QDataStream& stream)
{
    return readTimedRecords(stream, 1 + compactCounts, [&](RecordRows& rows, int number, QDateTime time) {
        const int interval = readByte(stream);
        for (int i = 0; i < compactCounts; ++i) {
            rows.push_back({number, time, int(readByte(stream))});
            // The interval byte is in seconds, and the first count takes the stamp itself.
            time = time.addSecs(interval);
        }
    });
}

RecordRows ParserGama::parseCompactWords(QDataStream& stream)
{
    return readTimedRecords(stream, 2 + 2 * compactValues, [&](RecordRows& rows, int number, QDateTime time) {
        const std::uint16_t interval = readWordLittleEndian(stream);
        // An erased interval drops the whole record, but its values are still skipped so the next
        // stamp is read in place.
        if (interval == erasedWord) {
            skipBytes(stream, 2 * compactValues);
            return;
        }
        for (int i = 0; i < compactValues; ++i) {
            const std::uint16_t value = readWordLittleEndian(stream);
            if (value == erasedWord) {
                // Skips the values left after this one; at i = 0 that is 12 values, or 24 bytes.
                skipBytes(stream, 2 * (compactValues - 1 - i));
                return;
            }
            if (i > 0)
                time = time.addSecs(interval);
            // Values are in fiftieths, so 125 gives 2.5.
            rows.push_back({number, time, value / 50.0});
        }
    });
}

} // namespace memutil
