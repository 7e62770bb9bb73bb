/*
 * Parses directional records (dird, sud, atfa, rinc, rssm) into table rows. Each parser's
 * columns() and parse() pick the same layout from compactRecorder() and recorderVersion(), so
 * every row has one value per column. Timed records go through readTimedRecords with the record's
 * body length. Tool-face bursts, rotary records and raw sensor records walk the stream record by
 * record with forEachRecord. Raw counts are scaled to degrees, field units or gravity here, while
 * floats are mostly taken as stored.
 */
#include "memutil/records/DirectionalRecords.h"

#include "memutil/records/RecordFields.h"

#include <bit>
#include <cmath>

namespace memutil {

namespace {

// Eight 4-byte floats and two register bytes: 8 × 4 + 2 = 34.
constexpr int dirdBody = 34;
// Seven 16-bit counts and one temperature byte: 7 × 2 + 1 = 15.
constexpr int sudStandardBody = 15;
// Eight 4-byte floats.
constexpr int sudCompactBody = 32;
constexpr int atfaSamples = 16;
// 2^-13 radian a count: the survey angles' divisor is 8192 * pi / 180.
constexpr double surveyCountsPerDegree = 142.975449;
// 16384 counts give 0.5.
constexpr double magneticFieldScale = 1.0 / 32768.0;
// 8192 counts give 1.0 G.
constexpr double gravityScale = 1.0 / 8192.0;
// The survey's tool-face counts are taken at the scale of its other angles
// (2^-13 radian); the count as radians gives no tool face. To be confirmed
// with recorded data.
constexpr double surveyToolFaceRadiansPerCount = 1.0 / 8192.0;
// 1024 counts give 0.25 radian.
constexpr double atfaRadiansPerCount = 1.0 / 4096.0;
constexpr double rincWordRange = 65535.0;

// Used by the sud and atfa tables in place of recordNumberColumn().
MemRecordParserBase::Column recNumberColumn()
{
    return {QStringLiteral("Rec#"), Qt::AlignLeft, 0};
}

QString registerText(std::uint8_t value)
{
    // Two lower-case hex digits after a dollar sign: 10 gives "$0a".
    return QStringLiteral("$%1").arg(value, 2, 16, QLatin1Char('0'));
}

std::int16_t readSignedWord(QDataStream& stream)
{
    return std::int16_t(readWord(stream));
}

std::int16_t signedWord(std::uint8_t high, std::uint8_t low)
{
    // High byte first: 0xFF and 0xFE give −2.
    return std::int16_t(high << 8 | low);
}

float readFloatLittleEndian(QDataStream& stream)
{
    // The 32-bit pattern read little-endian is taken as the float's bits, not converted as a
    // number.
    return std::bit_cast<float>(readLongLittleEndian(stream));
}

} // namespace

MemRecordParserBase::Columns ParserDird::columns() const
{
    return {recordNumberColumn(),
            dateColumn(),
            valueColumn(u"Inclination (°)", 2),
            valueColumn(u"Azimuth (°)", 2),
            valueColumn(u"Magnetic Field", 5),
            valueColumn(u"Dip Angle (°)", 3),
            valueColumn(u"Temperature (°C)", 3),
            valueColumn(u"Gravity Tool Face Angle (°)", 2),
            valueColumn(u"Magnetic Tool Face Angle (°)", 2),
            valueColumn(u"Gravity (G)", 4),
            valueColumn(u"Directional Flag Register", 2),
            valueColumn(u"Directional Sensor Fault Register", 2)};
}

RecordRows ParserDird::parse(QDataStream& stream)
{
    return readTimedRecords(stream, dirdBody, [&](RecordRows& rows, int number, const QDateTime& stamp) {
        RecordRow row;
        row.reserve(12);
        row << number << stamp;
        row << toDegrees360(readFloat32(stream));   // inclination
        row << toDegrees360(readFloat32(stream));   // azimuth
        row << readFloat32(stream);                 // magnetic field
        row << toDegrees360(readFloat32(stream));   // dip angle
        row << readFloat32(stream);                 // temperature
        row << toDegrees360(readFloat32(stream));   // gravity tool face
        row << toDegrees360(readFloat32(stream));   // magnetic tool face
        row << readFloat32(stream);                 // gravity
        // The flag register, then the sensor fault register, shown as hex text.
        row << registerText(readByte(stream));
        row << registerText(readByte(stream));
        rows.push_back(std::move(row));
    });
}

MemRecordParserBase::Columns ParserSud::columns() const
{
    return {recNumberColumn(),          dateColumn(),           valueColumn(u"Inc", 2),  valueColumn(u"Azm", 2),
            valueColumn(u"MagF", 5),    valueColumn(u"DipA", 3), valueColumn(u"Grav", 4), valueColumn(u"Temp", 1),
            valueColumn(u"gTFA", 2),    valueColumn(u"mTFA", 2)};
}

RecordRows ParserSud::parse(QDataStream& stream)
{
    return compactRecorder() ? parseCompact(stream) : parseStandard(stream);
}

RecordRows ParserSud::parseStandard(QDataStream& stream)
{
    return readTimedRecords(stream, sudStandardBody, [&](RecordRows& rows, int number, const QDateTime& stamp) {
        // 12868 counts / 142.975 gives about 90.0°.
        const double inclination = readSignedWord(stream) / surveyCountsPerDegree;
        const double azimuth = readSignedWord(stream) / surveyCountsPerDegree;
        const double magneticField = readSignedWord(stream) * magneticFieldScale;
        const double dipAngle = readSignedWord(stream) / surveyCountsPerDegree;
        // A signed byte in whole degrees: 0xF6 gives −10.
        const double temperature = std::int8_t(readByte(stream));
        const double gravityToolFace = toDegrees360(readSignedWord(stream) * surveyToolFaceRadiansPerCount);
        const double magneticToolFace = toDegrees360(readSignedWord(stream) * surveyToolFaceRadiansPerCount);
        const double gravity = readSignedWord(stream) * gravityScale;
        // Gravity is placed before temperature to match the Grav, Temp column order, though it is
        // read last.
        rows.push_back({number, stamp, inclination, azimuth, magneticField, dipAngle, gravity, temperature,
                        gravityToolFace, magneticToolFace});
    });
}

RecordRows ParserSud::parseCompact(QDataStream& stream)
{
    return readTimedRecords(stream, sudCompactBody, [&](RecordRows& rows, int number, const QDateTime& stamp) {
        // The compact floats are stored in the same column order as the standard counts, without
        // any scaling.
        const double inclination = readFloat32(stream);
        const double azimuth = readFloat32(stream);
        const double magneticField = readFloat32(stream);
        const double dipAngle = readFloat32(stream);
        const double temperature = readFloat32(stream);
        const double gravityToolFace = readFloat32(stream);
        const double magneticToolFace = readFloat32(stream);
        const double gravity = readFloat32(stream);
        rows.push_back({number, stamp, inclination, azimuth, magneticField, dipAngle, gravity, temperature,
                        gravityToolFace, magneticToolFace});
    });
}

bool ParserAtfa::withAxes() const
{
    // Axis values exist only on compact recorders above version 1.0; columns() and parse() both
    // use this, so the float count matches the column count.
    return compactRecorder() && recorderVersion() > 1.0;
}

MemRecordParserBase::Columns ParserAtfa::columns() const
{
    Columns list{recNumberColumn(), dateColumn(), valueColumn(u"aTFA", 1)};
    if (withAxes())
        list << valueColumn(u"XVal", 1) << valueColumn(u"YVal", 1);
    return list;
}

RecordRows ParserAtfa::parse(QDataStream& stream)
{
    if (!compactRecorder())
        return parseStandard(stream);
    return readFloatRecords(stream, withAxes() ? 3 : 1);
}

RecordRows ParserAtfa::parseStandard(QDataStream& stream)
{
    RecordRows rows;
    int number = 1;
    // The erased test needs three bytes because a record's stamp and every sample start with three
    // bytes.
    const auto readThree = [&] {
        return std::array<std::uint8_t, 3>{readByte(stream), readByte(stream), readByte(stream)};
    };
    const auto erased = [](const std::array<std::uint8_t, 3>& three) {
        return three[0] == 0xFF && three[1] == 0xFF && three[2] == 0xFF;
    };
    forEachRecord(stream, [&] {
        const auto head = readThree();
        // An erased head skips the record without counting it, so record numbers stay consecutive
        // over kept records.
        if (erased(head))
            return;
        QDateTime time = fatDateTimeFromBytes({head[0], head[1], head[2], readByte(stream)});
        for (int i = 0; i < atfaSamples; ++i) {
            const auto sample = readThree();
            // A burst ends at the end of the stream or at an erased sample, so it can give fewer
            // than 16 rows.
            if (stream.atEnd() || erased(sample))
                break;
            std::int16_t count = 0;
            if (i == 0) {
                // The first sample has no time step: its count is its third byte (high) and one
                // more byte (low).
                count = signedWord(sample[2], readByte(stream));
            } else {
                // Each later sample starts with the seconds since the previous sample, then its
                // count in two bytes, high first.
                time = time.addSecs(sample[0]);
                count = signedWord(sample[1], sample[2]);
            }
            rows.push_back({number, time, toDegrees360(count * atfaRadiansPerCount)});
        }
        ++number;
    });
    return rows;
}

bool ParserRinc::withWords() const
{
    // Only the compact recorder's parse and columns use this flag.
    return recorderVersion() > 2.015;
}

MemRecordParserBase::Columns ParserRinc::columns() const
{
    Columns list{recordNumberColumn(), dateColumn(), valueColumn(u"RInc", 2)};
    if (!compactRecorder())
        return list;
    list << valueColumn(u"RAzm", 2) << valueColumn(u"RealRInc", 2) << valueColumn(u"RealRAzm", 2);
    if (withWords())
        list << valueColumn(u"Dbg1", 6) << valueColumn(u"Dbg2", 6);
    return list;
}

RecordRows ParserRinc::parse(QDataStream& stream)
{
    return compactRecorder() ? parseCompact(stream, withWords()) : readFloatRecords(stream, 1);
}

RecordRows ParserRinc::parseCompact(QDataStream& stream, bool withWords)
{
    RecordRows rows;
    int number = 1;
    forEachRecord(stream, [&] {
        const std::uint16_t date = readWord(stream);
        // An erased date word skips the row but still counts the record, unlike atfa.
        if (date != 0xFFFF) {
            const QDateTime stamp = fatDateTimeFromWords(date, readWord(stream));
            RecordRow row;
            row << number << stamp << readFloat32(stream) << readFloat32(stream);
            if (withWords) {
                // The words come as azimuth, inclination, then the second and first debug values,
                // but are shown inclination first.
                const std::uint16_t azimuth = readWord(stream);
                const std::uint16_t inclination = readWord(stream);
                const std::uint16_t debug2 = readWord(stream);
                const std::uint16_t debug1 = readWord(stream);
                // Full word range maps to 0–180° and 0–360°: an inclination of 32768 gives about
                // 90.0°. Debug 1 runs from −1 to 1, and debug 2 from about −1.67 to 1.67.
                row << inclination / rincWordRange * 180 << azimuth / rincWordRange * 360
                    << debug1 / rincWordRange * 2 - 1 << debug2 / rincWordRange * 3.333333 - 1.666667;
            } else {
                row << readFloat32(stream) << readFloat32(stream);
            }
            rows.push_back(std::move(row));
        }
        ++number;
    });
    return rows;
}

MemRecordParserBase::Columns ParserRssm::columns() const
{
    return {recordNumberColumn(),  dateColumn(),         valueColumn(u"ax", 4), valueColumn(u"ay", 4),
            valueColumn(u"az", 4), valueColumn(u"mx", 4), valueColumn(u"my", 4), valueColumn(u"mz", 4),
            valueColumn(u"Lat", 0), valueColumn(u"Lon", 0)};
}

RecordRows ParserRssm::parse(QDataStream& stream)
{
    RecordRows rows;
    int number = 1;
    forEachRecord(stream, [&] {
        RecordRow row;
        row.reserve(10);
        // The stamp is a little-endian count of seconds since the Unix epoch, in UTC; there is no
        // test for erased records here.
        row << number++ << QDateTime::fromSecsSinceEpoch(readLongLittleEndian(stream), Qt::UTC);
        for (int i = 0; i < 6; ++i)
            row << readFloatLittleEndian(stream);
        // The last two words are shown as integers without scaling.
        row << int(readWordLittleEndian(stream)) << int(readWordLittleEndian(stream));
        rows.push_back(std::move(row));
    });
    return rows;
}

} // namespace memutil
