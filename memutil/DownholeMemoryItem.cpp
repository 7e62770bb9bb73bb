#include "memutil/DownholeMemory.h"

#include <QCborStreamWriter>

namespace memutil {

namespace {

std::uint32_t statusValue(const StatusValues& values, const char* name)
{
    const auto found = values.find(name);
    return found == values.end() ? 0 : found->second;
}

QString isoText(const QDateTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")) : QString();
}

} // namespace

void DownholeMemory::Item::setStatus(const QByteArray& block)
{
    statusText = block;
    statusTime = QDateTime::currentDateTime();
    updateFromStatus();
}

bool DownholeMemory::Item::hasCompactStatus() const
{
    return statusText.size() == compactStatusSize || tool->compactRecorder;
}

StatusValues DownholeMemory::Item::statusValues() const
{
    return statusBlockValues(statusText, hasCompactStatus());
}

void DownholeMemory::Item::updateFromStatus()
{
    const StatusValues values = statusValues();
    statusKnown = !values.empty();
    blockSize = statusValue(values, "outblock_size");
    recordSize = statusValue(values, "record_size");
    bytes = statusValue(values, "num_bytes_written");
    records = statusValue(values, "num_records_written");
    fileType = statusValue(values, "filetype");
    status = statusValue(values, "status");
    if (!statusKnown)
        blockCount = 0;
    else if (hasCompactStatus())
        blockCount = statusValue(values, "num_of_output_blocks");
    else
        blockCount = statusValue(values, "cur_block") + 1;
}

std::uint64_t DownholeMemory::Item::copiedBytes() const
{
    std::uint64_t sum = 0;
    for (auto block = blocks.begin(); block != blocks.end() && block->first < blockCount; ++block)
        sum += std::uint64_t(block->second.size());
    return sum;
}

double DownholeMemory::Item::copiedFraction() const
{
    const std::uint64_t size = std::uint64_t(blockCount) * blockSize;
    return size == 0 ? 0.0 : double(copiedBytes()) / double(size);
}

std::optional<std::uint32_t> DownholeMemory::Item::findMissingBlock(std::uint32_t start) const
{
    auto block = blocks.lower_bound(start);
    for (std::uint32_t number = start; number < blockCount; ++number, ++block)
        if (block == blocks.end() || block->first != number)
            return number;
    return std::nullopt;
}

void DownholeMemory::Item::setBlock(std::uint32_t number, QByteArray content)
{
    blocks.insert_or_assign(number, std::move(content));
}

std::optional<QByteArray> DownholeMemory::Item::data() const
{
    const std::uint64_t size = std::uint64_t(blockCount) * blockSize;
    if (size > maxDataBytes)
        return std::nullopt;
    QByteArray content(qsizetype(size), char(0xFF));
    for (auto block = blocks.begin(); block != blocks.end() && block->first < blockCount; ++block) {
        const qsizetype length = std::min<qsizetype>(block->second.size(), blockSize);
        std::copy_n(block->second.constData(), length, content.data() + qsizetype(block->first) * blockSize);
    }
    return content;
}

bool DownholeMemory::Item::fromCbor(const QCborValue& value)
{
    const QCborMap map = value.toMap();
    const QCborValue storedName = map.value(QLatin1String("name"));
    if (!storedName.isByteArray())
        return false;
    name = storedName.toByteArray().toStdString();
    statusTime = QDateTime::fromString(map.value(QLatin1String("updated")).toString(), Qt::ISODate).toLocalTime();
    statusText = map.value(QLatin1String("status")).toByteArray();
    blocks.clear();
    const QCborMap stored = map.value(QLatin1String("blocks")).toMap();
    for (auto block = stored.constBegin(); block != stored.constEnd(); ++block) {
        // Block numbers are 32-bit: a key outside them names no block.
        const QCborValue key = block.key();
        const qint64 number = key.toInteger(-1);
        if (key.isInteger() && number >= 0 && number <= qint64(UINT32_MAX))
            blocks.insert_or_assign(std::uint32_t(number), block.value().toByteArray());
    }
    updateFromStatus();
    return true;
}

// Streamed: a project holds up to hundreds of thousands of blocks, and a
// QCborMap looks every new key up among the old ones.
void DownholeMemory::Item::writeCbor(QCborStreamWriter& writer) const
{
    writer.startMap(4);
    writer.append(QLatin1String("name"));
    writer.append(QByteArray::fromStdString(name));
    writer.append(QLatin1String("updated"));
    writer.append(isoText(statusTime));
    writer.append(QLatin1String("status"));
    writer.append(statusText);
    writer.append(QLatin1String("blocks"));
    writer.startMap(quint64(blocks.size()));
    for (const auto& [number, content] : blocks) {
        writer.append(quint64(number));
        writer.append(content);
    }
    writer.endMap();
    writer.endMap();
}

} // namespace memutil
