/*
 * Provides the low-level field readers shared by every record parser. These cover byte, word and
 * long readers over a QDataStream, and decoders for the recorder's packed date/time stamp, the
 * IEEE single and the compressed time step. readTimedRecords builds on forEachRecord and
 * readFatDateTime, and readFloatRecords builds on readTimedRecords and readFloat32.
 */
#include "memutil/records/RecordFields.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace memutil {

QDateTime fatDateTimeFromWords(std::uint16_t date, std::uint16_t time)
{
    const int day = date & 0x1F;
    const int month = (date >> 5) & 0x0F;
    const int year = 2000 + (date >> 9);
    // The time word keeps two-second units in its low five bits, so 0x5A23 gives 11:17:06.
    const int seconds = (time & 0x1F) * 2;
    const int minutes = (time >> 5) & 0x3F;
    const int hours = time >> 11;
    // These checks turn erased or zero fields into a null QDateTime rather than a clamped one.
    if (!QDate::isValid(year, month, day) || !QTime::isValid(hours, minutes, seconds))
        return {};
    return QDateTime(QDate(year, month, day), QTime(hours, minutes, seconds), Qt::UTC);
}

QDateTime fatDateTimeFromBytes(const std::array<std::uint8_t, 4>& bytes)
{
    // Bytes 0 and 1 form the date word and bytes 2 and 3 the time word, high byte first.
    return fatDateTimeFromWords(std::uint16_t(bytes[0] << 8 | bytes[1]), std::uint16_t(bytes[2] << 8 | bytes[3]));
}

QDateTime readFatDateTime(QDataStream& stream)
{
    const std::uint16_t date = readWord(stream);
    const std::uint16_t time = readWord(stream);
    return fatDateTimeFromWords(date, time);
}

double float32FromWord(std::uint32_t word)
{
    const bool negative = (word & 0x80000000u) != 0;
    if ((word & 0x7FFFFFFFu) == 0x7FFFFFFFu)
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    const int exponent = int((word >> 23) & 0xFF);
    const double fraction = std::ldexp(double(word & 0x7FFFFFu), -23);
    // Exponent 0 is the subnormal case, without the implicit one. 0x3F800000 has exponent 127 and
    // fraction 0, so it gives 1.0.
    const double magnitude = exponent == 0 ? std::ldexp(fraction, -126) : std::ldexp(1.0 + fraction, exponent - 127);
    return negative ? -magnitude : magnitude;
}

double readFloat32(QDataStream& stream)
{
    return float32FromWord(readLong(stream));
}

QDateTime addTimeDelta(const QDateTime& time, std::uint8_t code)
{
    const int steps = code & 0x3F;
    if (code < 0x80)
        return time.addSecs(code);
    // The six low bits count the steps: 0x85 adds 50 seconds and 0xC3 adds 300.
    return time.addSecs(code < 0xC0 ? steps * 10 : steps * 100);
}

double toDegrees360(double radians)
{
    // fmod keeps the sign of its input, so -π/2 gives -90, which the loop turns into 270.
    double degrees = std::fmod(radians, 2 * std::numbers::pi) * 180.0 / std::numbers::pi;
    while (degrees < 0)
        degrees += 360.0;
    return degrees;
}

std::uint8_t readByte(QDataStream& stream)
{
    // Starting at zero means a read past the end of the data returns 0.
    quint8 value = 0;
    stream >> value;
    return value;
}

std::uint16_t readWord(QDataStream& stream)
{
    quint16 value = 0;
    stream >> value;
    return value;
}

std::uint32_t readLong(QDataStream& stream)
{
    quint32 value = 0;
    stream >> value;
    return value;
}

std::uint16_t readWordLittleEndian(QDataStream& stream)
{
    const std::uint8_t low = readByte(stream);
    const std::uint8_t high = readByte(stream);
    return std::uint16_t(high << 8 | low);
}

std::uint32_t readLongLittleEndian(QDataStream& stream)
{
    const std::uint16_t low = readWordLittleEndian(stream);
    const std::uint16_t high = readWordLittleEndian(stream);
    // The first word read is the low half.
    return std::uint32_t(high) << 16 | low;
}

void skipBytes(QDataStream& stream, int count)
{
    if (count > 0)
        stream.skipRawData(count);
}

RecordRows readFloatRecords(QDataStream& stream, int count)
{
    return readTimedRecords(stream, 4 * count, [&](RecordRows& rows, int number, const QDateTime& stamp) {
        RecordRow row;
        // Number and stamp come first, then the floats, matching the column order ParserSimple
        // builds.
        row.reserve(2 + count);
        row << number << stamp;
        for (int i = 0; i < count; ++i)
            row << readFloat32(stream);
        rows.push_back(std::move(row));
    });
}

} // namespace memutil
