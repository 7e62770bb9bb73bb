/*
 * Decodes pulse and circulation counts: one timed layout with a count per minute, and two
 * single-row lifetime totals, each read from one 32-bit field.
 */
#include "memutil/records/PulseRecords.h"

#include "memutil/records/RecordFields.h"

namespace memutil {

namespace {

constexpr int countsPerRecord = 60;
constexpr int countSeconds = 60;

} // namespace

MemRecordParserBase::Columns ParserPlsi::columns() const
{
    return {recordNumberColumn(), dateColumn(), valueColumn(u"PlsI", 0)};
}

RecordRows ParserPlsi::parse(QDataStream& stream)
{
    return readTimedRecords(stream, countsPerRecord, [&](RecordRows& rows, int number, QDateTime time) {
        for (int i = 0; i < countsPerRecord; ++i) {
            const std::uint8_t count = readByte(stream);
            // A 0xFF count drops the entry without advancing the minute.
            if (count == 0xFF)
                continue;
            rows.push_back({number, time, int(count)});
            time = time.addSecs(countSeconds);
        }
    });
}

MemRecordParserBase::Columns ParserPlsr::columns() const
{
    return {recordNumberColumn(), valueColumn(u"Total Pulses", 0)};
}

// An empty file still shows its total, as 0.
RecordRows ParserPlsr::parse(QDataStream& stream)
{
    // uint keeps the full unsigned range in the QVariant.
    return {{1, uint(readLong(stream))}};
}

MemRecordParserBase::Columns ParserCirc::columns() const
{
    return {recordNumberColumn(), valueColumn(u"Total Circulation Time (hours)", 2)};
}

RecordRows ParserCirc::parse(QDataStream& stream)
{
    // Converts seconds to hours, so 9000 gives 2.5.
    return {{1, readLong(stream) / 3600.0}};
}

} // namespace memutil
