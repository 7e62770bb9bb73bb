/*
 * Parses dynamics records (kssi, vsrr, shvb, rpm) into table rows. Severity records check each
 * scaled reading against limits and zero the whole row when three or more fail.
 * Vibration/shock/rotation records step the time by a coded delta between entries. Peak records
 * and rotation-rate pairs are taken as stored. Body lengths passed to readTimedRecords equal the
 * bytes each reader consumes.
 */
#include "memutil/records/DynamicsRecords.h"

#include "memutil/records/RecordFields.h"

#include <array>

namespace memutil {

namespace {

constexpr int kssiValues = 6;
constexpr float kssiScale = 0.0625f;
constexpr float kssiMaximum = 15.0f;
constexpr float levelMaximum = 80.0f;
constexpr float levelMinimum = 1.0f;
constexpr float rotationMaximum = 250.0f;
// Three or more readings out of range: the record is not trusted at all.
constexpr int kssiRejectCount = 3;

constexpr int vsrrBody = 28;
constexpr int vsrrEntries = 9;
constexpr int shvbBody = 13;
constexpr int rpmPairs = 10;
constexpr int rpmPairSeconds = 360;

// Levels (vibration, shock) are stored as thirds.
float level(std::uint8_t value, int& outOfRange)
{
    // A byte of 240 gives 80.0, the highest kept level; 241 and above give 0 and count as out of
    // range.
    const float scaled = value / 3.0f;
    if (scaled > levelMaximum) {
        ++outOfRange;
        return 0.0f;
    }
    // Bytes 0 to 2 (below 1.0) are kept as read but still count toward rejection.
    if (scaled < levelMinimum)
        ++outOfRange;
    return scaled;
}

} // namespace

MemRecordParserBase::Columns ParserKssi::columns() const
{
    return {recordNumberColumn(),    dateColumn(),           valueColumn(u"LVib", 1), valueColumn(u"ZVib", 1),
            valueColumn(u"LShk", 1), valueColumn(u"ZShk", 1), valueColumn(u"KSSI", 2), valueColumn(u"DRPM", 1)};
}

RecordRows ParserKssi::parse(QDataStream& stream)
{
    RecordRows rows;
    int number = 1;
    forEachRecord(stream, [&] {
        const QDateTime stamp = readFatDateTime(stream);
        std::array<std::uint8_t, kssiValues> raw{};
        for (std::uint8_t& value : raw)
            value = readByte(stream);
        int outOfRange = 0;
        // Sixteenths: bytes up to 240 give at most 15.0, and 241 and above are zeroed and counted.
        float severity = raw[0] * kssiScale;
        if (severity > kssiMaximum) {
            severity = 0.0f;
            ++outOfRange;
        }
        std::array<float, 4> levels{};
        for (int i = 0; i < 4; ++i)
            levels[i] = level(raw[1 + i], outOfRange);
        float rotation = raw[5];
        // Bytes 251 to 255 are clamped to 250 and counted.
        if (rotation > rotationMaximum) {
            rotation = rotationMaximum;
            ++outOfRange;
        }
        // Low readings alone can reject a record: three level bytes of 0 zero every value in the
        // row.
        if (outOfRange >= kssiRejectCount) {
            severity = rotation = 0.0f;
            levels.fill(0.0f);
        }
        rows.push_back({number++, stamp, levels[0], levels[1], levels[2], levels[3], severity, rotation});
    });
    return rows;
}

MemRecordParserBase::Columns ParserVsrr::columns() const
{
    return {recordNumberColumn(), dateColumn(), valueColumn(u"Vib", 1), valueColumn(u"Shk", 1),
            valueColumn(u"RPM", 1)};
}

RecordRows ParserVsrr::parse(QDataStream& stream)
{
    // Compact recorders above version 2.0 store rotation at half scale, so the byte is doubled.
    const double rotationFactor = compactRecorder() && recorderVersion() > 2.0 ? 2.0 : 1.0;
    return readTimedRecords(stream, vsrrBody, [&](RecordRows& rows, int number, QDateTime time) {
        const std::uint8_t code = readByte(stream);
        // A record whose code byte is erased still has its nine 3-byte entries skipped, keeping
        // the stream on record boundaries.
        if (code == 0xFF) {
            skipBytes(stream, 3 * vsrrEntries);
            return;
        }
        for (int i = 0; i < vsrrEntries; ++i) {
            const std::uint8_t vibration = readByte(stream);
            const std::uint8_t shock = readByte(stream);
            const std::uint8_t rotation = readByte(stream);
            if (vibration == 0xFF) {
                // The entries left after this one are skipped: at i = 2, six remain, so 18 bytes
                // are skipped.
                skipBytes(stream, 3 * (vsrrEntries - 1 - i));
                return;
            }
            // The first entry has the record's stamp; each later one adds the delta that
            // addTimeDelta derives from the code byte.
            if (i > 0)
                time = addTimeDelta(time, code);
            // Vibration and shock in thirds, as in kssi, but without range checks.
            rows.push_back({number, time, vibration / 3.0, shock / 3.0, rotation * rotationFactor});
        }
    });
}

MemRecordParserBase::Columns ParserShVb::columns() const
{
    return {recordNumberColumn(),    dateColumn(),           valueColumn(u"Temp", 1), valueColumn(u"Xg", 0),
            valueColumn(u"Zg", 0),   valueColumn(u"Tg", 0),   valueColumn(u"XgLv", 0), valueColumn(u"ZgLv", 0),
            valueColumn(u"TgLv", 0)};
}

RecordRows ParserShVb::parse(QDataStream& stream)
{
    // One float, three words and three bytes: 4 + 6 + 3 = 13.
    return readTimedRecords(stream, shvbBody, [&](RecordRows& rows, int number, const QDateTime& stamp) {
        RecordRow row;
        row.reserve(9);
        row << number << stamp << readFloat32(stream);
        for (int i = 0; i < 3; ++i)
            row << int(readWord(stream));
        for (int i = 0; i < 3; ++i)
            row << int(readByte(stream));
        rows.push_back(std::move(row));
    });
}

MemRecordParserBase::Columns ParserRpm::columns() const
{
    return {recordNumberColumn(), dateColumn(), valueColumn(u"RRLo", 0), valueColumn(u"RRHi", 0)};
}

RecordRows ParserRpm::parse(QDataStream& stream)
{
    return readTimedRecords(stream, 2 * rpmPairs, [&](RecordRows& rows, int number, QDateTime time) {
        for (int i = 0; i < rpmPairs; ++i) {
            const std::uint8_t low = readByte(stream);
            const std::uint8_t high = readByte(stream);
            // An erased low byte drops the pair without advancing the time; the high byte is not
            // checked.
            if (low == 0xFF)
                continue;
            rows.push_back({number, time, int(low), int(high)});
            time = time.addSecs(rpmPairSeconds);
        }
    });
}

} // namespace memutil
