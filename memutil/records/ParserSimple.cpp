/*
 * Builds parsers for the generic float layouts. simpleColumns maps a lower-case key to the record
 * number, the date and one titled float column per value. The parser then reads as many floats per
 * record as there are value columns. An unknown key gives no columns, which createSimpleParser
 * turns into null.
 */
#include "memutil/records/ParserSimple.h"

#include "memutil/records/RecordFields.h"

#include <initializer_list>
#include <utility>

namespace memutil {

namespace {

struct ValueTitle {
    const char16_t* title;
    int precision;
};

MemRecordParserBase::Columns timedColumns(std::initializer_list<ValueTitle> values)
{
    MemRecordParserBase::Columns columns{recordNumberColumn(), dateColumn()};
    for (const ValueTitle& value : values)
        columns << valueColumn(value.title, value.precision);
    return columns;
}

// Keys are compared exactly, so callers must pass them lower-case and trimmed.
MemRecordParserBase::Columns simpleColumns(std::string_view key)
{
    if (key == "gamr")
        return timedColumns({{u"Gamma Counts", 2}});
    if (key == "grav")
        return timedColumns({{u"Total Gravity", 4}});
    if (key == "udir")
        return timedColumns({{u"UMx", 4}, {u"UMy", 4}, {u"UMz", 4}, {u"UAx", 4}, {u"UAy", 4}, {u"UAz", 4},
                             {u"UTemperature (°C)", 3}, {u"UChannel 7", 7}});
    if (key == "cdir")
        return timedColumns({{u"Mx", 4}, {u"My", 4}, {u"Mz", 4}, {u"Ax", 4}, {u"Ay", 4}, {u"Az", 4},
                             {u"Temperature (°C)", 3}, {u"Channel 7", 7}});
    if (key == "gvd4")
        return timedColumns({{u"GVD0", 6}, {u"GVD1", 6}, {u"GVD2", 6}, {u"GVD3", 6}});
    if (key == "gvd8")
        return timedColumns({{u"GVD0", 6}, {u"GVD1", 6}, {u"GVD2", 6}, {u"GVD3", 6},
                             {u"GVD4", 6}, {u"GVD5", 6}, {u"GVD6", 6}, {u"GVD7", 6}});
    if (key == "avar")
        return timedColumns({{u"VAx", 8}, {u"VAy", 8}, {u"VAz", 8}, {u"Gravity", 6}});
    if (key == "dvar")
        return timedColumns({{u"VMx", 8}, {u"VMy", 8}, {u"VMz", 8}, {u"VAx", 8}, {u"VAy", 8}, {u"VAz", 8},
                             {u"VTmp", 2}, {u"VCh7", 8}, {u"MagF", 4}, {u"DipA", 2}, {u"Grav", 4}});
    if (key == "tmpr")
        return timedColumns({{u"TmpR", 4}});
    // The empty list marks an unknown key.
    return {};
}

} // namespace

ParserSimple::ParserSimple(Columns columns) : list(std::move(columns)) {}

MemRecordParserBase::Columns ParserSimple::columns() const
{
    return list;
}

RecordRows ParserSimple::parse(QDataStream& stream)
{
    // The first two columns are number and date. For example, udir has ten columns, so it reads
    // eight floats, a 32-byte body after each stamp.
    return readFloatRecords(stream, int(list.size()) - 2);
}

std::unique_ptr<MemRecordParserBase> createSimpleParser(std::string_view key)
{
    MemRecordParserBase::Columns columns = simpleColumns(key);
    if (columns.isEmpty())
        return nullptr;
    return std::make_unique<ParserSimple>(std::move(columns));
}

} // namespace memutil
