/*
 * Decodes generic-variable records into one row per variable, holding the stamp, a "GV<n>" name
 * and the float value. gvar holds one number byte and float after the stamp that readTimedRecords
 * reads. gv36 reads its own stamp, then up to twelve such entries.
 */
#include "memutil/records/VariableRecords.h"

#include "memutil/records/RecordFields.h"

namespace memutil {

namespace {

constexpr int gvarBody = 5;
constexpr int gv36Entries = 12;
constexpr int gv36Names = 36;
constexpr std::uint8_t entriesEnd = 0xFF;

MemRecordParserBase::Column textColumn(const char16_t* title)
{
    // Text columns align left and have no decimals.
    return {QString::fromUtf16(title), Qt::AlignLeft, 0};
}

QString variableName(std::uint8_t number)
{
    // E.g. 7 gives "GV7".
    return QStringLiteral("GV%1").arg(number);
}

} // namespace

MemRecordParserBase::Columns ParserGVar::columns() const
{
    return {recordNumberColumn(), dateColumn(), textColumn(u"Variable"), valueColumn(u"Value", 2)};
}

RecordRows ParserGVar::parse(QDataStream& stream)
{
    return readTimedRecords(stream, gvarBody, [&](RecordRows& rows, int number, const QDateTime& stamp) {
        const std::uint8_t variable = readByte(stream);
        rows.push_back({number, stamp, variableName(variable), readFloat32(stream)});
    });
}

MemRecordParserBase::Columns ParserGv36::columns() const
{
    return {recordNumberColumn(), dateColumn(), textColumn(u"Name"), valueColumn(u"Value", 6)};
}

RecordRows ParserGv36::parse(QDataStream& stream)
{
    RecordRows rows;
    int number = 1;
    forEachRecord(stream, [&] {
        const QDateTime stamp = readFatDateTime(stream);
        // Reading stops at the end of the content after an entry: entries
        // are not made up of the zeros beyond it.
        for (int i = 0; i < gv36Entries && !stream.atEnd(); ++i) {
            const std::uint8_t variable = readByte(stream);
            // The end marker ends this record's entries early.
            if (variable == entriesEnd)
                break;
            // Numbers from 36 up, other than the end marker, show as "Unknown", but their value is
            // still read.
            const QString name = variable < gv36Names ? variableName(variable) : QStringLiteral("Unknown");
            rows.push_back({number, stamp, name, readFloat32(stream)});
        }
        // Counts every record, one without entries too; all of a record's rows share its number.
        ++number;
    });
    return rows;
}

} // namespace memutil
