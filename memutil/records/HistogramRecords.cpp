/*
 * Decodes duration histograms. Each file is a list of range durations in tenths of hours, read in
 * order from entry 1, and each row gets a text label for its range built from the entry number.
 * readHistogram stops at the entry limit or at the end of the content, whichever comes first.
 * Shock and vibration share one parse, and temperature uses a version-dependent number of ranges
 * with a table of bounds. The temp file uses 10 °C steps up to an open top, followed by an unknown
 * entry.
 */
#include "memutil/records/HistogramRecords.h"

#include "memutil/records/RecordFields.h"

#include <array>
#include <limits>

namespace memutil {

namespace {

constexpr int shockRanges = 6;
constexpr int shockRangeWidth = 5;
constexpr int temperatureRanges = 10;
constexpr int temperatureRangesAbove3 = 12;
// Lower bound of each temperature range; entry n spans temperatureBounds[n - 1] to
// temperatureBounds[n].
constexpr std::array<int, 12> temperatureBounds = {0, 25, 50, 75, 100, 125, 150, 160, 170, 175, 180, 185};
constexpr int tempOpenTopEntry = 25;
constexpr int tempUnknownEntry = 26;
constexpr double tenthsPerHour = 10.0;

QString rangeText(int from, int to, int width, const QString& joint, const QString& unit)
{
    // Numbers are right-aligned to `width`; for example, rangeText(5, 10, 3, " to <", "") gives "
    // 5 to < 10".
    return QStringLiteral("%1%2%3%4").arg(from, width).arg(joint).arg(to, width).arg(unit);
}

QString shockRangeLabel(int entry)
{
    if (entry == 1)
        return QStringLiteral("       <  5");
    if (entry == shockRanges)
        return QStringLiteral("      >= 25");
    // Entry 2 gives 5 to < 10 and entry 5 gives 20 to < 25, so the ranges run in steps of five
    // between the two open ends.
    return rangeText(shockRangeWidth * (entry - 1), shockRangeWidth * entry, 3, QStringLiteral(" to <"), {});
}

QString temperatureRangeLabel(int entry, int ranges)
{
    if (entry == 1)
        return QStringLiteral("        <  25°C");
    // The top range is open from the lower bound of the last entry: 175 °C with ten ranges, 185 °C
    // with twelve.
    if (entry == ranges)
        return QStringLiteral("       >= %1°C").arg(temperatureBounds[ranges - 1]);
    return rangeText(temperatureBounds[entry - 1], temperatureBounds[entry], 4, QStringLiteral(" to <"),
                     QStringLiteral("°C"));
}

QString tempRangeLabel(int entry)
{
    if (entry == 1)
        return QStringLiteral("       < -50°C");
    if (entry == tempOpenTopEntry)
        return QStringLiteral("      >= 180°C");
    if (entry == tempUnknownEntry)
        return QStringLiteral("Unknown");
    // Entry 2 starts at -50 °C and each entry adds 10, so entry 24 is 170 to < 180 °C.
    const int from = 10 * (entry - 7);
    return rangeText(from, from + 10, 3, QStringLiteral(" to < "), QStringLiteral("°C"));
}

// Entries numbered from 1 until `limit` or the end of the content; an
// empty content gives no rows.
template<class ReadRow>
RecordRows readHistogram(QDataStream& stream, int limit, ReadRow&& readRow)
{
    RecordRows rows;
    for (int entry = 1; entry <= limit && !stream.atEnd(); ++entry)
        rows.push_back(readRow(entry));
    return rows;
}

} // namespace

MemRecordParserBase::Columns ParserMxsk::columns() const
{
    return {recordNumberColumn(), valueColumn(u"Max Shock Range", 0), valueColumn(u"Max Shock Duration(Hours)", 1)};
}

RecordRows ParserMxsk::parse(QDataStream& stream)
{
    return readHistogram(stream, shockRanges, [&](int entry) -> RecordRow {
        // Values are little-endian tenths of hours, so 25 gives 2.5 hours.
        return {entry, shockRangeLabel(entry), readWordLittleEndian(stream) / tenthsPerHour};
    });
}

// Only the titles differ; ParserMxvb reads with the parse it inherits.
MemRecordParserBase::Columns ParserMxvb::columns() const
{
    return {recordNumberColumn(), valueColumn(u"Max Vibration Range", 0),
            valueColumn(u"Max Vibration Duration(Hours)", 1)};
}

MemRecordParserBase::Columns ParserMxtp::columns() const
{
    return {recordNumberColumn(), valueColumn(u"Temperature Range", 0),
            valueColumn(u"Temperature Duration(Hours)", 1)};
}

RecordRows ParserMxtp::parse(QDataStream& stream)
{
    // Version 3.0 itself still uses ten ranges.
    const int ranges = recorderVersion() > 3.0 ? temperatureRangesAbove3 : temperatureRanges;
    return readHistogram(stream, ranges, [&](int entry) -> RecordRow {
        return {entry, temperatureRangeLabel(entry, ranges), readWordLittleEndian(stream) / tenthsPerHour};
    });
}

MemRecordParserBase::Columns ParserTemp::columns() const
{
    return {recordNumberColumn(), valueColumn(u"Temperature Duration (hours)", 1),
            {QStringLiteral("Temperature Range"), Qt::AlignLeft, 0}};
}

RecordRows ParserTemp::parse(QDataStream& stream)
{
    // Has no fixed count: entries run to the end of the content, each a 32-bit count of tenths of
    // hours. The row puts the duration before the label, matching the column order.
    return readHistogram(stream, std::numeric_limits<int>::max(), [&](int entry) -> RecordRow {
        return {entry, readLong(stream) / tenthsPerHour, tempRangeLabel(entry)};
    });
}

} // namespace memutil
