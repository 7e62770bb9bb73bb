/*
 * Converts a logging row's doubles to and from packed bytes, 8 per value. Each double is bit-cast
 * through a 64-bit integer and stored big-endian.
 */
#include "project/NvData.h"

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>

QByteArray encodeNvData(const MwdRecord& record, int count)
{
    QByteArray bytes;
    encodeNvData(record.values, count, bytes);
    return bytes;
}

void encodeNvData(std::span<const double> values, int count, QByteArray& bytes)
{
    // A negative count gives no bytes; a count above MaxValues is cut to it. A count of 3 gives 24
    // bytes.
    count = std::clamp(count, 0, MwdRecord::MaxValues);
    bytes.resize(qsizetype(count) * 8);
    char* out = bytes.data();
    for (int i = 0; i < count; ++i) {
        // Positions past the given values are written as MwdNullValue.
        const double value = size_t(i) < values.size() ? values[size_t(i)] : MwdNullValue;
        qToBigEndian(std::bit_cast<quint64>(value), out + i * 8);
    }
}

void decodeNvData(const QByteArray& bytes, MwdRecord& record)
{
    decodeNvData(QByteArrayView(bytes), std::span<double>(record.values));
}

void decodeNvData(QByteArrayView bytes, std::span<double> values)
{
    // Only whole doubles are read: 20 bytes give 2 values and the last 4 bytes are ignored.
    const size_t count = std::min(size_t(bytes.size() / 8), values.size());
    const char* in = bytes.data();
    for (size_t i = 0; i < count; ++i)
        values[i] = std::bit_cast<double>(qFromBigEndian<quint64>(in + i * 8));
}
