/*
 * Decodes resistivity (resv) and channel (pcd) records. Each record is a fixed-size group read as
 * a RecordGroup and turned into one row numbered from 1. readSizedRecords caps the group at the
 * type's largest size and returns nothing for a zero record size. RecordGroup reads with an
 * explicit byte order and returns zeros past its bytes, so a short group reads as zeros rather
 * than failing. Each columns() must list values in the order its parse lambda appends them.
 */
#include "memutil/records/ResistivityRecords.h"

#include "memutil/records/RecordFields.h"

#include <QByteArray>

#include <algorithm>
#include <bit>

namespace memutil {

namespace {

constexpr std::uint32_t resvLargestGroup = 64;
constexpr std::uint32_t resvSizeWithCurrent = 32;
constexpr std::uint32_t pcdLargestGroup = 256;
constexpr int resvAmplitudes = 6;
constexpr int resvPhases = 6;
constexpr double amplitudeScale = 10000.0;
constexpr double phaseScale = 100.0;
constexpr int pcdValues = 9;
constexpr int pcdValuesAt = 7;

// One record of `size` bytes read as a group; fields beyond the group or
// the content read as 0.
class RecordGroup {
public:
    RecordGroup(QDataStream& stream, std::uint32_t size) : bytes(qsizetype(size), '\0')
    {
        // A failed read (-1) leaves the whole group zero; a short read zeroes the part it did not
        // fill.
        const int read = stream.readRawData(bytes.data(), int(size));
        if (read < 0)
            bytes.fill('\0');
        else
            std::fill(bytes.begin() + read, bytes.end(), '\0');
    }

    std::uint8_t byte(qsizetype at) const { return at < bytes.size() ? std::uint8_t(bytes[at]) : 0; }
    // Low byte first: bytes 0x34, 0x12 give 0x1234.
    std::uint16_t wordLittleEndian(qsizetype at) const { return std::uint16_t(byte(at + 1) << 8 | byte(at)); }
    std::uint32_t longLittleEndian(qsizetype at) const
    {
        // Two little-endian words, the high one at at + 2.
        return std::uint32_t(wordLittleEndian(at + 2)) << 16 | wordLittleEndian(at);
    }
    std::uint32_t longBigEndian(qsizetype at) const
    {
        // The byte at `at` is the most significant, the one at at + 3 the least.
        return std::uint32_t(byte(at)) << 24 | std::uint32_t(byte(at + 1)) << 16 | std::uint32_t(byte(at + 2)) << 8
            | byte(at + 3);
    }

private:
    QByteArray bytes;
};

// Records of the file's record size, read in groups of at most `largest`
// bytes; a size of 0 (status not read) gives nothing.
template<class ReadRecord>
RecordRows readSizedRecords(QDataStream& stream, std::uint32_t recordSize, std::uint32_t largest,
                            ReadRecord&& readRecord)
{
    RecordRows rows;
    // E.g. resv with a record size of 32 reads 32-byte groups; a larger size is read only up to
    // `largest`.
    const std::uint32_t groupSize = std::min(recordSize, largest);
    if (groupSize == 0)
        return rows;
    int number = 1;
    // number advances for every group read, also one the callback skips, so a row's number stays
    // its record's position.
    forEachRecord(stream, [&] { readRecord(rows, number++, RecordGroup(stream, groupSize)); });
    return rows;
}

// The recorder's wall clock in six bytes, held as UTC like every other stamp.
QDateTime clockFromBytes(const RecordGroup& group)
{
    // The year is a byte counted from 2000, so 2000 to 2255; an impossible month, day or time
    // gives an invalid stamp, which shows as empty text.
    const int year = 2000 + group.byte(0);
    const QDate date(year, group.byte(1), group.byte(2));
    const QTime time(group.byte(3), group.byte(4), group.byte(5));
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

} // namespace

MemRecordParserBase::Columns ParserResv::columns() const
{
    Columns list{recordNumberColumn(), dateColumn()};
    for (const char16_t* title : {u"AL", u"AH", u"ALd", u"AHd", u"ALe", u"AHe"})
        list << valueColumn(title, 3);
    for (const char16_t* title : {u"PL", u"PH", u"PLd", u"PHd", u"PLe", u"PHe"})
        list << valueColumn(title, 2);
    list << valueColumn(u"Temp", 2);
    // Must match withCurrent in parse, or rows and columns fall out of step.
    if (recordSize() == resvSizeWithCurrent)
        list << valueColumn(u"Ic", 0);
    return list;
}

RecordRows ParserResv::parse(QDataStream& stream)
{
    const bool withCurrent = recordSize() == resvSizeWithCurrent;
    return readSizedRecords(stream, recordSize(), resvLargestGroup,
                            [&](RecordRows& rows, int number, const RecordGroup& group) {
                                const std::uint32_t seconds = group.longLittleEndian(0);
                                // A stamp with every bit set marks an unwritten record; it is
                                // skipped, but its number is still used.
                                if (seconds == 0xFFFFFFFFu)
                                    return;
                                RecordRow row;
                                row.reserve(17);
                                row << number << QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
                                // Layout: stamp at 0, six amplitudes at 4 to 15, six phases at 16
                                // to 27, temperature at 28, current at 30.
                                qsizetype at = 4;
                                for (int i = 0; i < resvAmplitudes; ++i, at += 2)
                                    row << std::int16_t(group.wordLittleEndian(at)) / amplitudeScale;
                                for (int i = 0; i < resvPhases; ++i, at += 2)
                                    row << std::int16_t(group.wordLittleEndian(at)) / phaseScale;
                                row << int(std::int16_t(group.wordLittleEndian(at)));
                                if (withCurrent)
                                    row << int(std::int16_t(group.wordLittleEndian(at + 2)));
                                rows.push_back(std::move(row));
                            });
}

MemRecordParserBase::Columns ParserPCD::columns() const
{
    Columns list{recordNumberColumn(), dateColumn()};
    for (const char16_t* title : {u"CCP1", u"CCA1", u"CCP2", u"CCA2", u"CCP3", u"CCA3", u"CCP4", u"CCA4"})
        list << valueColumn(title, 4);
    list << valueColumn(u"Gamma", 3);
    return list;
}

RecordRows ParserPCD::parse(QDataStream& stream)
{
    return readSizedRecords(stream, recordSize(), pcdLargestGroup,
                            [&](RecordRows& rows, int number, const RecordGroup& group) {
                                RecordRow row;
                                row.reserve(2 + pcdValues);
                                row << number << clockFromBytes(group);
                                for (int i = 0; i < pcdValues; ++i)
                                    row << double(std::bit_cast<float>(group.longBigEndian(pcdValuesAt + 4 * i)));
                                rows.push_back(std::move(row));
                            });
}

} // namespace memutil
