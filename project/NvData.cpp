#include "project/NvData.h"

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>

QByteArray encodeNvData(const MwdRecord& record, int count)
{
    count = std::clamp(count, 0, MwdRecord::MaxValues);
    QByteArray bytes(qsizetype(count) * 8, Qt::Uninitialized);
    char* out = bytes.data();
    for (int i = 0; i < count; ++i)
        qToBigEndian(std::bit_cast<quint64>(record.values[size_t(i)]), out + i * 8);
    return bytes;
}

void decodeNvData(const QByteArray& bytes, MwdRecord& record)
{
    decodeNvData(QByteArrayView(bytes), std::span<double>(record.values));
}

void decodeNvData(QByteArrayView bytes, std::span<double> values)
{
    const size_t count = std::min(size_t(bytes.size() / 8), values.size());
    const char* in = bytes.data();
    for (size_t i = 0; i < count; ++i)
        values[i] = std::bit_cast<double>(qFromBigEndian<quint64>(in + i * 8));
}
