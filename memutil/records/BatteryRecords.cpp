/*
 * Parses battery records into table rows. The standard recorder's records are read as timed
 * records with ten low/high byte pairs, each pair a row six minutes after the last kept one. The
 * compact recorder's records are read as one float each. Battery/temperature records give one row
 * each from two little-endian words.
 */
#include "memutil/records/BatteryRecords.h"

#include "memutil/records/RecordFields.h"

namespace memutil {

namespace {

constexpr int pairsPerRecord = 10;
constexpr int pairSeconds = 360;
constexpr double voltsPerStep = 0.25;

} // namespace

MemRecordParserBase::Columns ParserBatt::columns() const
{
    if (compactRecorder())
        return {recordNumberColumn(), dateColumn(), valueColumn(u"Battery Voltage", 2)};
    return {recordNumberColumn(), dateColumn(), valueColumn(u"Low Voltage", 2), valueColumn(u"High Voltage", 2)};
}

RecordRows ParserBatt::parse(QDataStream& stream)
{
    // The column set chosen in columns() and the reader chosen here both follow compactRecorder(),
    // so row width matches the columns.
    return compactRecorder() ? readFloatRecords(stream, 1) : parseStandard(stream);
}

RecordRows ParserBatt::parseStandard(QDataStream& stream)
{
    return readTimedRecords(stream, 2 * pairsPerRecord, [&](RecordRows& rows, int number, QDateTime time) {
        for (int i = 0; i < pairsPerRecord; ++i) {
            const std::uint8_t low = readByte(stream);
            const std::uint8_t high = readByte(stream);
            // An erased pair gives no row and does not advance the time, so the next kept pair
            // gets this pair's time.
            if (low == 0xFF || high == 0xFF)
                continue;
            // Quarter volts: a low byte of 48 gives 12.0.
            rows.push_back({number, time, low * voltsPerStep, high * voltsPerStep});
            time = time.addSecs(pairSeconds);
        }
    });
}

MemRecordParserBase::Columns ParserBttp::columns() const
{
    return {recordNumberColumn(), dateColumn(), valueColumn(u"BatV", 1), valueColumn(u"Temp", 1)};
}

RecordRows ParserBttp::parse(QDataStream& stream)
{
    return readTimedRecords(stream, 4, [&](RecordRows& rows, int number, const QDateTime& stamp) {
        const std::uint16_t voltage = readWordLittleEndian(stream);
        const std::uint16_t temperature = readWordLittleEndian(stream);
        // Tenths, the temperature offset by 50: voltage 245 gives 24.5 and temperature 750 gives
        // 25.0.
        rows.push_back({number, stamp, voltage / 10.0, temperature / 10.0 - 50.0});
    });
}

} // namespace memutil
