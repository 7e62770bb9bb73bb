/*
 * Turns the tool's event log into rows of record number, time stamp and English text, in one of
 * two layouts chosen by the recorder kind. The standard layout is a stream of variable-length
 * events: each has a code, a time word and code-specific arguments. Only some codes carry a date
 * word, which parseStandard keeps and reuses for the events that follow. The compact layout holds
 * fixed eight-byte events with a full four-byte stamp and three argument bytes. Codes without
 * arguments are looked up in two tables, one per layout, and every other code has its text built
 * in a switch.
 */
#include "memutil/records/EventRecords.h"

#include "memutil/records/RecordFields.h"

#include <string_view>

namespace memutil {

namespace {

// A code and its fixed text. The tables are searched linearly, so the first entry with a given
// code wins.
struct EventText {
    std::uint8_t code;
    std::u16string_view text;
};

// Standard events that carry no argument.
constexpr EventText plainStandardEvents[] = {
    {0xEF, u"Still Alive Flag"},
    {0x40, u"System flow change from On to Off"},
    {0x41, u"System flow change from Off to On"},
    {0x58, u"Bus fault cleared"},
    {0x59, u"Bus fault"},
    {0x42, u"Auto tool face type change to gravity"},
    {0x43, u"Auto tool face type change to magnetic"},
    {0x5A, u"Switch to master mode"},
    {0x5B, u"Switch to slave mode"},
    {0x7C, u"GRC block was written"},
    {0x5E, u"Missed broadcast"},
    {0x70, u"DirC block was written"},
    {0x72, u"DLC block was written"},
    {0x74, u"MPT block was written"},
    {0x75, u"Site block was written"},
    {0x76, u"aTFC block was written"},
    {0x78, u"FlwC block was written"},
    {0x79, u"BatC block was written"},
    {0x7A, u"GamC block was written"},
    {0x7B, u"ZTFA! command was entered"},
};

// Compact-layout events that need none of their three argument bytes.
constexpr EventText plainCompactEvents[] = {
    {0x05, u"QBus Node fault cleared"},
    {0x06, u"Flow change from Off to On"},
    {0x07, u"Flow change from On to Off"},
    {0x08, u"aTFA type change to magnetic toolface"},
    {0x09, u"aTFA type change to gravity toolface"},
    {0x0A, u"Bat2 change from Off to On"},
    {0x0B, u"Bat2 change from On to Off"},
    {0x0C, u"\"ZTFA!\" command received"},
    {0x0D, u"System Date/Time set"},
    {0x0E, u"Switched to Master mode"},
    {0x0F, u"Switched to Slave mode"},
    {0x11, u"MPU is set to Tool Sleep Mode."},
};

// Bytes of the dated standard events that follow the date word and are not read.
constexpr int datedEventUnused = 8;
// Bytes of event 0x07 left after its date and status words. This makes 0x07 take ten bytes after
// its time word, the same as the dated events.
constexpr int changedEventUnused = 6;

// Gives lower-case hexadecimal padded with zeros to `digits`; for example, hex(0x5A, 4) gives
// "005a".
QString hex(unsigned value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0'));
}

// When the table has no entry, falls back to a text holding the code:
// plainText(plainCompactEvents, 0x12) gives "Unknown Event (0x12)".
QString plainText(const auto& table, std::uint8_t code)
{
    for (const EventText& event : table)
        if (event.code == code)
            return QString::fromUtf16(event.text.data(), qsizetype(event.text.size()));
    return QStringLiteral("Unknown Event (0x%1)").arg(hex(code, 2));
}

// Reads the arguments of a standard event after its time word; a date word
// among them replaces `date`.
QString standardEventText(QDataStream& stream, std::uint8_t code, std::uint16_t& date)
{
    // Each case reads exactly the argument bytes of its code, so the stream is left at the next
    // event. A code that carries arguments but reaches the default reads none of them.
    switch (code) {
    case 0x02:
    case 0x05:
    case 0x06:
        // The date word is stored through the reference, so this event and every later undated
        // event get this date until the next dated event.
        date = readWord(stream);
        skipBytes(stream, datedEventUnused);
        return code == 0x02 ? QStringLiteral("System Reset")
            : code == 0x05  ? QStringLiteral("Date Change")
                            : QStringLiteral("Date / Time initialized from startup");
    case 0x07: {
        date = readWord(stream);
        const std::uint16_t status = readWord(stream);
        skipBytes(stream, changedEventUnused);
        return QStringLiteral("Date / Time changed since initialization\tqDSR: $%1").arg(hex(status, 4));
    }
    // Node and status are read in separate statements, so the bytes are taken in stream order.
    case 0x13: {
        const std::uint8_t node = readByte(stream);
        const std::uint16_t status = readWord(stream);
        return QStringLiteral("Change in device's qDWR: $%1 Node#%2").arg(hex(status, 4)).arg(node);
    }
    case 0x20: return QStringLiteral("Status change from offline to online: Node #%1").arg(readByte(stream));
    case 0x21: return QStringLiteral("Status change from online to offline: Node #%1").arg(readByte(stream));
    case 0x50: return QStringLiteral("Change in BattSR status register  $%1").arg(hex(readByte(stream), 2));
    case 0x57: return QStringLiteral("Internal Communication Initialized - 0x%1").arg(hex(readWord(stream), 4));
    case 0x65: {
        // The pulse width is an IEEE single decoded by readFloat32 and shown with three decimals.
        const double pulseWidth = readFloat32(stream);
        const std::uint8_t survey = readByte(stream);
        const std::uint8_t toolFace = readByte(stream);
        return QStringLiteral("MPT Mode Parameter Change  Pulse Width: %1  Survey Sequence Number:  %2"
                              "  Tool Face Sequence Number:  %3")
            .arg(QString::number(pulseWidth, 'f', 3))
            .arg(survey)
            .arg(toolFace);
    }
    // Codes that reach this branch read no argument bytes.
    default: return plainText(plainStandardEvents, code);
    }
}

// Shows the two bytes as two characters; for example, 0x41 and 0x42 give "AB".
QString nodeName(std::uint8_t first, std::uint8_t second)
{
    return QString(QChar(first)) + QChar(second);
}

// An unknown command gives only the common head sentence.
QString downlinkText(std::uint8_t command, std::uint8_t value)
{
    const QString head = QStringLiteral("Downlink command received. ");
    switch (command) {
    case 0: return head + QStringLiteral("Mode number changed to #%1.").arg(value);
    case 4: return head + QStringLiteral("RTRD switched to \"%1\".").arg(value == 1 ? u"On" : u"Off");
    case 5: return head + QStringLiteral("A survey is forced acquired.");
    case 6: return head + QStringLiteral("A forced downlink reset occurred. ");
    default: return head;
    }
}

// a, b and c are the three argument bytes of a compact event, and each case uses only the ones its
// text needs.
QString compactEventText(std::uint8_t code, std::uint8_t a, std::uint8_t b, std::uint8_t c)
{
    switch (code) {
    case 0x01: return QStringLiteral("System Reset Occurred, Code:0x%1").arg(hex(a, 2));
    case 0x02:
        return QStringLiteral("QBus Node \"%1\" added to active node list, %2 nodes active in total")
            .arg(nodeName(a, b))
            .arg(c);
    case 0x03:
        return QStringLiteral("QBus Node \"%1\" removed from active node list, %2 nodes active in total")
            .arg(nodeName(a, b))
            .arg(c);
    case 0x04:
        return QStringLiteral("QBus Node fault occurred. Total num of event happened: %1. Event flag: 0x%2")
            .arg(a)
            .arg(hex(c, 2));
    case 0x10: return downlinkText(a, b);
    case 0x19: return QStringLiteral("Brown-out Reset Occurred, Code:0x%1").arg(hex(a, 2));
    default: return plainText(plainCompactEvents, code);
    }
}

} // namespace

MemRecordParserBase::Columns ParserEvnt::columns() const
{
    return {recordNumberColumn(), dateColumn(), {QStringLiteral("Event"), Qt::AlignLeft, 0}};
}

// compactRecorder is false when no file is bound, so an unbound parser reads the standard layout.
RecordRows ParserEvnt::parse(QDataStream& stream)
{
    return compactRecorder() ? parseCompact(stream) : parseStandard(stream);
}

RecordRows ParserEvnt::parseStandard(QDataStream& stream)
{
    RecordRows rows;
    int number = 1;
    // Starts at 0, a date word with day and month 0, so events before the first dated one get an
    // invalid QDateTime.
    std::uint16_t date = 0;
    forEachRecord(stream, [&] {
        const std::uint8_t code = readByte(stream);
        // Codes 0x00 and 0xFF take only their code byte and give no row, but they still use up a
        // record number.
        if (code != 0x00 && code != 0xFF) {
            const std::uint16_t time = readWord(stream);
            const QString text = standardEventText(stream, code, date);
            rows.push_back({number, fatDateTimeFromWords(date, time), text});
        }
        ++number;
    });
    return rows;
}

RecordRows ParserEvnt::parseCompact(QDataStream& stream)
{
    RecordRows rows;
    int number = 1;
    QDateTime last;
    forEachRecord(stream, [&] {
        const std::uint8_t first = readByte(stream);
        // A 0xFF first byte is consumed alone and gives no row. Because one byte was taken,
        // forEachRecord carries on from the next byte.
        if (first == 0xFF)
            return;
        // A braced list evaluates its elements left to right, so the four stamp bytes are read in
        // stream order.
        const QDateTime stamp = fatDateTimeFromBytes({first, readByte(stream), readByte(stream), readByte(stream)});
        // An invalid stamp keeps the time of the previous event. Before any valid stamp, `last` is
        // a null QDateTime.
        if (stamp.isValid())
            last = stamp;
        const std::uint8_t code = readByte(stream);
        const std::uint8_t a = readByte(stream);
        const std::uint8_t b = readByte(stream);
        const std::uint8_t c = readByte(stream);
        // Unlike the standard layout, numbers count only the rows produced, so skipped bytes leave
        // no gap.
        rows.push_back({number++, last, compactEventText(code, a, b, c)});
    });
    return rows;
}

} // namespace memutil
