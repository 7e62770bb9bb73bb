/*
 * Decodes tool temperature records into one row per reading. The compact recorder gives one float
 * a record through readFloatRecords; otherwise readTimedRecords gives each record a stamp followed
 * by ten one-byte readings.
 */
#include "memutil/records/TemperatureRecords.h"

#include "memutil/records/RecordFields.h"

namespace memutil {

namespace {

constexpr int readingsPerRecord = 10;
constexpr int readingSeconds = 360;
constexpr int temperatureOffset = 50;

} // namespace

MemRecordParserBase::Columns ParserTtmp::columns() const
{
    return {recordNumberColumn(), dateColumn(), valueColumn(u"Temperature", 0)};
}

RecordRows ParserTtmp::parse(QDataStream& stream)
{
    return compactRecorder() ? readFloatRecords(stream, 1) : parseStandard(stream);
}

RecordRows ParserTtmp::parseStandard(QDataStream& stream)
{
    return readTimedRecords(stream, readingsPerRecord, [&](RecordRows& rows, int number, QDateTime time) {
        for (int i = 0; i < readingsPerRecord; ++i) {
            const std::uint8_t reading = readByte(stream);
            // 0xFF marks an unused reading: it gives no row and does not move the time. A byte of
            // 75 gives 25 degrees.
            if (reading == 0xFF)
                continue;
            rows.push_back({number, time, int(reading) - temperatureOffset});
            // Each kept reading moves the next one's stamp 360 seconds on.
            time = time.addSecs(readingSeconds);
        }
    });
}

} // namespace memutil
