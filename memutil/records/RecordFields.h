#pragma once

#include "memutil/records/MemRecordParserBase.h"

#include <QDataStream>
#include <QDateTime>
#include <QIODevice>

#include <array>
#include <cstdint>

namespace memutil {

// The recorder's four-byte time stamp: a date word (day, month, year - 2000)
// and a time word (seconds / 2, minutes, hours), big-endian. The fields are
// the tool's wall clock: they are kept as they stand, held as UTC so that no
// time zone of the PC moves or drops them. Invalid when a field is out of
// range (erased memory 0xFFFFFFFF and a date word 0 among them).
QDateTime readFatDateTime(QDataStream& stream);
QDateTime fatDateTimeFromBytes(const std::array<std::uint8_t, 4>& bytes);
QDateTime fatDateTimeFromWords(std::uint16_t date, std::uint16_t time);

// An IEEE single decoded by hand: the lower 31 bits all ones give an
// infinity; every other pattern, an exponent of all ones included, the
// finite value of the general rule.
double readFloat32(QDataStream& stream);
double float32FromWord(std::uint32_t word);

// A compressed time step: below 0x80 seconds, 0x80-0xBF tens of seconds,
// 0xC0-0xFF hundreds of seconds (six bits each).
QDateTime addTimeDelta(const QDateTime& time, std::uint8_t code);

// Radians as degrees in [0, 360).
double toDegrees360(double radians);

// Fields beyond the end of the content read as 0.
std::uint8_t readByte(QDataStream& stream);
std::uint16_t readWord(QDataStream& stream);
std::uint32_t readLong(QDataStream& stream);
std::uint16_t readWordLittleEndian(QDataStream& stream);
std::uint32_t readLongLittleEndian(QDataStream& stream);
void skipBytes(QDataStream& stream, int count);

// Calls readRecord until the stream is at its end; a record that takes no
// byte ends the loop, so a layout can never spin on the same place.
template<class ReadRecord>
void forEachRecord(QDataStream& stream, ReadRecord&& readRecord)
{
    QIODevice* device = stream.device();
    while (device && !stream.atEnd()) {
        const qint64 before = device->pos();
        readRecord();
        if (device->pos() == before)
            break;
    }
}

// Records that begin with a time stamp, numbered from 1: readBody(rows,
// number, stamp) reads the rest of a record whose stamp is valid; the
// `bodyBytes` after an invalid stamp are skipped and give no row, but the
// record uses up its number.
template<class ReadBody>
RecordRows readTimedRecords(QDataStream& stream, int bodyBytes, ReadBody&& readBody)
{
    RecordRows rows;
    int number = 1;
    forEachRecord(stream, [&] {
        const QDateTime stamp = readFatDateTime(stream);
        if (stamp.isValid())
            readBody(rows, number, stamp);
        else
            skipBytes(stream, bodyBytes);
        ++number;
    });
    return rows;
}

// Records of a time stamp and `count` floats; a record with an invalid
// stamp gives no row but uses up its number.
RecordRows readFloatRecords(QDataStream& stream, int count);

} // namespace memutil
