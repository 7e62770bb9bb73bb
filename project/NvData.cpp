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
    const int count = int(std::min<qsizetype>(bytes.size() / 8, MwdRecord::MaxValues));
    const char* in = bytes.constData();
    for (int i = 0; i < count; ++i)
        record.values[size_t(i)] = std::bit_cast<double>(qFromBigEndian<quint64>(in + i * 8));
}
