/*
 * Tracks one recorded file of the tool's memory: the status block the tool reports, the blocks
 * copied from it, and how much of the recording those blocks make whole. A status block decodes
 * into values in either the compact or the full layout. From those values an Extent is derived:
 * block size, block count and bytes written. The content extent comes from whichever status the
 * copied blocks belong to, either the tool's current status or the one pinned when copying began.
 * heldBytes is a running sum of block bytes within that extent; updateContent rebuilds it and
 * setBlock adjusts it.
 */
#include "memutil/DownholeMemory.h"

#include <QCborStreamWriter>

#include <algorithm>

namespace memutil {

namespace {

std::uint32_t statusValue(const StatusValues& values, const char* name)
{
    const auto found = values.find(name);
    // A field the status lacks reads as 0.
    return found == values.end() ? 0 : found->second;
}

QString isoText(const QDateTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")) : QString();
}

using Extent = DownholeMemory::Item::Extent;

bool compactLayout(const QByteArray& block, bool compactRecorder)
{
    // A block of exactly compactStatusSize bytes is read in the compact layout even when the tool
    // is not set as a compact recorder.
    return block.size() == compactStatusSize || compactRecorder;
}

Extent statusExtent(const QByteArray& block, bool compactRecorder)
{
    const bool compact = compactLayout(block, compactRecorder);
    const StatusValues values = statusBlockValues(block, compact);
    // An undecodable status gives an empty extent: no blocks and no bytes.
    if (values.empty())
        return {};
    // The compact layout counts its blocks directly, while the full layout gives the index of the
    // current block. So a cur_block of 4 means 5 blocks, numbered 0 to 4.
    return {statusValue(values, "outblock_size"),
            compact ? statusValue(values, "num_of_output_blocks") : statusValue(values, "cur_block") + 1,
            statusValue(values, "num_bytes_written")};
}

bool covers(const Extent& extent, const Extent& other)
{
    // Both the block count and the bytes must reach the other's, so a status with more blocks but
    // fewer bytes does not cover the other.
    return extent.blockCount >= other.blockCount && extent.bytes >= other.bytes;
}

// The fields a recording keeps as it grows: what it records and how its
// blocks are laid out. The compact status gives only its layout.
StatusValues recordingHeader(const QByteArray& block, bool compactRecorder)
{
    const bool compact = compactLayout(block, compactRecorder);
    const StatusValues values = statusBlockValues(block, compact);
    StatusValues header;
    for (const char* field : {"filetype", "record_size", "records_per_outblock", "outblock_size"})
        if (const auto found = values.find(field); found != values.end() && !(compact && found->first == "record_size"))
            header.insert(*found);
    // The layout is itself part of the header, so a compact status and a full status never compare
    // equal.
    header.emplace("compact", compact);
    return header;
}

// What block `number` holds when whole: the block size, or, for the last
// block of a recording that ends inside it, the bytes written there.
std::uint32_t wholeLength(const Extent& extent, std::uint32_t number)
{
    const std::uint64_t start = std::uint64_t(number) * extent.blockSize;
    const bool last = extent.blockCount > 0 && number == extent.blockCount - 1;
    // Example: with blockSize 4096, blockCount 3 and bytes 9000, block 2 starts at 8192 and holds
    // 808 bytes. If bytes were 12288 or more, or did not reach past 8192, the last block would
    // count as a full 4096.
    return last && extent.bytes > start && extent.bytes - start < extent.blockSize ? std::uint32_t(extent.bytes - start)
                                                                                  : extent.blockSize;
}

// An empty block holds nothing of any recording, whatever a status says.
bool isWhole(const Extent& extent, std::uint32_t number, const QByteArray& block)
{
    return !block.isEmpty() && std::uint64_t(block.size()) >= wholeLength(extent, number);
}

// The bytes of the file when every block is whole.
std::uint64_t wholeSize(const Extent& extent)
{
    if (extent.blockCount == 0)
        return 0;
    // With the extent of the example above: 2 × 4096 + 808 = 9000 bytes.
    return std::uint64_t(extent.blockCount - 1) * extent.blockSize + wholeLength(extent, extent.blockCount - 1);
}

} // namespace

void DownholeMemory::Item::setStatus(const QByteArray& block)
{
    statusText = block;
    // Records the local time of receipt; it is later written as ISO text without a zone.
    statusTime = QDateTime::currentDateTime();
    updateFromStatus();
}

bool DownholeMemory::Item::hasCompactStatus() const
{
    return compactLayout(contentStatus(), tool->compactRecorder);
}

const QByteArray& DownholeMemory::Item::contentStatus() const
{
    // With no separate copy status, or one equal to the current status, the current status
    // describes the content.
    if (copiedStatus.isEmpty() || copiedStatus == statusText)
        return statusText;
    const Extent current = statusExtent(statusText, tool->compactRecorder);
    // The current status is taken only when it is known and at least as large as the copy's in
    // both blocks and bytes. Otherwise the held blocks are measured against the status they were
    // copied under.
    return statusKnown && covers(current, statusExtent(copiedStatus, tool->compactRecorder)) ? statusText : copiedStatus;
}

bool DownholeMemory::Item::toolHoldsLessThanCopied() const
{
    // Compares by address: this is true exactly when contentStatus chose the copy's status over
    // the current one.
    return statusKnown && holdsBlocks() && !copiedStatus.isEmpty() && &contentStatus() == &copiedStatus;
}

bool DownholeMemory::Item::toolRecordsOtherwiseThanCopied() const
{
    return statusKnown && holdsBlocks() && !copiedStatus.isEmpty()
        && recordingHeader(statusText, tool->compactRecorder) != recordingHeader(copiedStatus, tool->compactRecorder);
}

// Bytes held are kept as blocks come, so that each block costs the same
// however many are held; the sum is taken anew only when the content's
// extent changes.
void DownholeMemory::Item::updateContent()
{
    content = statusExtent(contentStatus(), tool->compactRecorder);
    heldBytes = 0;
    // Blocks are ordered by number, so the loop stops at the first block beyond the content's
    // count. Those later blocks stay held but add nothing to heldBytes.
    for (auto block = blocks.begin(); block != blocks.end() && block->first < content.blockCount; ++block)
        heldBytes += heldLength(block->first, block->second);
}

std::uint64_t DownholeMemory::Item::heldLength(std::uint32_t number, const QByteArray& block) const
{
    // A block longer than its whole length counts only up to that length, so heldBytes never
    // exceeds wholeSize(content).
    return std::min<std::uint64_t>(std::uint64_t(block.size()), wholeLength(content, number));
}

void DownholeMemory::Item::takeCurrentStatusForCopy()
{
    // The first block taken after a status change pins that status as the copy's. An unknown
    // status, or one already pinned, changes nothing.
    if (!statusKnown || copiedStatus == statusText)
        return;
    copiedStatus = statusText;
    updateContent();
}

StatusValues DownholeMemory::Item::statusValues() const
{
    return statusBlockValues(statusText, compactLayout(statusText, tool->compactRecorder));
}

void DownholeMemory::Item::updateFromStatus()
{
    const StatusValues values = statusValues();
    // An empty decode marks the status unknown, and every field below then reads as 0.
    statusKnown = !values.empty();
    blockSize = statusValue(values, "outblock_size");
    recordSize = statusValue(values, "record_size");
    bytes = statusValue(values, "num_bytes_written");
    records = statusValue(values, "num_records_written");
    fileType = statusValue(values, "filetype");
    status = statusValue(values, "status");
    if (!statusKnown)
        blockCount = 0;
    else if (compactLayout(statusText, tool->compactRecorder))
        blockCount = statusValue(values, "num_of_output_blocks");
    else
        blockCount = statusValue(values, "cur_block") + 1;
    updateContent();
}

double DownholeMemory::Item::copiedFraction() const
{
    const std::uint64_t size = wholeSize(content);
    // The result is a fraction from 0 to 1 of the whole recording, and 0 when no bytes are
    // expected.
    return size == 0 ? 0.0 : double(heldBytes) / double(size);
}

// At most 2^48 bytes whole: the product stays within 64 bits.
std::uint32_t DownholeMemory::Item::copiedHundredthsOfPercent() const
{
    const std::uint64_t size = wholeSize(content);
    // 10000 stands for 100 percent: 4500 bytes held of 9000 gives 5000, that is 50.00 %.
    return size == 0 ? 0 : std::uint32_t(heldBytes * 10000 / size);
}

std::uint32_t DownholeMemory::Item::wholeBlockCount(const std::map<std::uint32_t, QByteArray>& copied) const
{
    // Unlike heldBytes, counting whole blocks goes by toolExtent and blockCount, not by the
    // content's extent.
    const Extent extent = toolExtent();
    // lower_bound(blockCount) limits the count to block numbers below blockCount.
    return std::uint32_t(std::count_if(copied.begin(), copied.lower_bound(blockCount), [&extent](const auto& block) {
        return isWhole(extent, block.first, block.second);
    }));
}

std::optional<std::uint32_t> DownholeMemory::Item::findMissingBlock(std::uint32_t start) const
{
    const Extent extent = toolExtent();
    auto block = blocks.lower_bound(start);
    // The map iterator advances together with the number. When the block at hand does not carry
    // that number, the number is missing and the search ends there, so a gap never misaligns the
    // two.
    for (std::uint32_t number = start; number < blockCount; ++number, ++block)
        if (block == blocks.end() || block->first != number || !isWhole(extent, number, block->second))
            return number;
    // Reached when every block from start up to blockCount is present and whole, including when
    // start is already at or past blockCount.
    return std::nullopt;
}

std::optional<std::uint32_t> DownholeMemory::Item::findWholeBlock(std::uint32_t start) const
{
    const Extent extent = toolExtent();
    for (auto block = blocks.lower_bound(start); block != blocks.end() && block->first < blockCount; ++block)
        if (isWhole(extent, block->first, block->second))
            return block->first;
    return std::nullopt;
}

std::optional<std::uint32_t> DownholeMemory::Item::findBlockWithBytes(std::uint32_t start) const
{
    for (auto block = blocks.lower_bound(start); block != blocks.end() && block->first < blockCount; ++block)
        if (!block->second.isEmpty())
            return block->first;
    return std::nullopt;
}

std::uint32_t DownholeMemory::Item::wholeBlockLength(std::uint32_t number) const
{
    return wholeLength(toolExtent(), number);
}

void DownholeMemory::Item::setBlock(std::uint32_t number, QByteArray bytes)
{
    // Must come first: pinning the status may change content, and the held length below is
    // measured against it.
    takeCurrentStatusForCopy();
    // try_emplace leaves an existing block in place, so its old held length can be subtracted
    // before it is overwritten.
    const auto [block, added] = blocks.try_emplace(number);
    if (number < content.blockCount)
        heldBytes += heldLength(number, bytes) - (added ? 0 : heldLength(number, block->second));
    block->second = std::move(bytes);
}

void DownholeMemory::Item::replaceBlocks(std::map<std::uint32_t, QByteArray> copied)
{
    blocks = std::move(copied);
    // Replacing all blocks pins the current status as the one they were copied under; with an
    // unknown status the old pin stays.
    if (statusKnown)
        copiedStatus = statusText;
    updateContent();
}

void DownholeMemory::Item::clearBlocks()
{
    blocks.clear();
    // With no blocks nothing is copied, so the pinned status is dropped as well.
    copiedStatus.clear();
    updateContent();
}

std::optional<QByteArray> DownholeMemory::Item::data() const
{
    // The image has a slot for every block of the content, with the last slot at full size, so it
    // can be larger than wholeSize.
    const std::uint64_t size = std::uint64_t(content.blockCount) * content.blockSize;
    if (size > maxDataBytes)
        return std::nullopt;
    // Slots with no block keep the 0xFF fill.
    QByteArray bytes(qsizetype(size), char(0xFF));
    for (auto block = blocks.begin(); block != blocks.end() && block->first < content.blockCount; ++block) {
        // A block longer than blockSize is cut, so it cannot spill into the next slot.
        const qsizetype length = std::min<qsizetype>(block->second.size(), content.blockSize);
        std::copy_n(block->second.constData(), length, bytes.data() + qsizetype(block->first) * content.blockSize);
    }
    return bytes;
}

bool DownholeMemory::Item::fromCbor(const QCborValue& value)
{
    const QCborMap map = value.toMap();
    const QCborValue storedName = map.value(QLatin1String("name"));
    if (!storedName.isByteArray())
        return false;
    name = storedName.toByteArray().toStdString();
    // The time is stored without a zone and shown in local time. An absent or malformed text gives
    // an invalid time, which is written back as an empty string.
    statusTime = QDateTime::fromString(map.value(QLatin1String("updated")).toString(), Qt::ISODate).toLocalTime();
    statusText = map.value(QLatin1String("status")).toByteArray();
    // The item's previous blocks and pin are cleared before the stored ones are read.
    blocks.clear();
    copiedStatus.clear();
    const QCborMap stored = map.value(QLatin1String("blocks")).toMap();
    for (auto block = stored.constBegin(); block != stored.constEnd(); ++block) {
        // Block numbers are 32-bit: a key outside them names no block. The type comes
        // first: a key beyond the 64-bit integers is a double, whose conversion is undefined.
        const QCborValue key = block.key();
        if (!key.isInteger())
            continue;
        const qint64 number = key.toInteger();
        if (number >= 0 && number <= qint64(UINT32_MAX))
            blocks.insert_or_assign(std::uint32_t(number), block.value().toByteArray());
    }
    // Projects written before the copy's own status was kept: their blocks
    // were copied under the stored status.
    const QCborValue copied = map.value(QLatin1String("copied_status"));
    if (copied.isByteArray())
        copiedStatus = copied.toByteArray();
    else if (!blocks.empty())
        copiedStatus = statusText;
    // The status is decoded last, so content and heldBytes are computed from the blocks and pin
    // just read.
    updateFromStatus();
    // Only a missing name, or one that is not a byte string, refuses the item; every other field
    // may be absent.
    return true;
}

// Streamed: a project holds up to hundreds of thousands of blocks, and a
// QCborMap looks every new key up among the old ones.
void DownholeMemory::Item::writeCbor(QCborStreamWriter& writer) const
{
    // The copy's status is written only when it differs from the current one. On reading back, a
    // missing entry with blocks present falls back to the current status, which gives the same
    // content.
    const bool ownCopyStatus = !copiedStatus.isEmpty() && copiedStatus != statusText;
    // The map's size is declared ahead, so it must match the keys appended below: four, plus
    // copied_status.
    writer.startMap(ownCopyStatus ? 5 : 4);
    writer.append(QLatin1String("name"));
    writer.append(QByteArray::fromStdString(name));
    writer.append(QLatin1String("updated"));
    writer.append(isoText(statusTime));
    writer.append(QLatin1String("status"));
    writer.append(statusText);
    writer.append(QLatin1String("blocks"));
    writer.startMap(quint64(blocks.size()));
    for (const auto& [number, content] : blocks) {
        // Keys are written as unsigned integers, which fromCbor reads back as block numbers.
        writer.append(quint64(number));
        writer.append(content);
    }
    writer.endMap();
    if (ownCopyStatus) {
        writer.append(QLatin1String("copied_status"));
        writer.append(copiedStatus);
    }
    writer.endMap();
}

} // namespace memutil
