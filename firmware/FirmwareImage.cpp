/*
 * Holds an image as a sparse map of 16-byte lines keyed by address divided by 16; absent lines and
 * unwritten bytes read as the erased value 0xFF. store fills the map, and range and burnRefusal
 * judge its extent. FirmwareBlocks cuts the non-erased parts of its lines into blocks: reset sets
 * where the search starts, and each call to next yields the following block.
 */
#include "firmware/FirmwareImage.h"

#include <QCoreApplication>

#include <algorithm>

namespace firmware {

namespace {

constexpr uint8_t erased = 0xFF;
// Erased bytes in a row that end a block; shorter runs are written through.
constexpr size_t gapRun = 4;
constexpr uint32_t lineSize = 16;

FirmwareLine erasedLine()
{
    FirmwareLine line;
    line.fill(erased);
    return line;
}

} // namespace

void FirmwareBlocks::reset(uint64_t address)
{
    m_search = address;
    m_address = 0;
    m_bytes.clear();
}

uint8_t FirmwareBlocks::byteAt(uint64_t address) const
{
    const auto line = m_lines.find(uint32_t(address / lineSize));
    return line == m_lines.end() ? erased : line->second[address % lineSize];
}

bool FirmwareBlocks::next(uint32_t maximumSize)
{
    m_bytes.clear();
    m_address = 0;
    for (auto line = m_lines.lower_bound(uint32_t(m_search / lineSize)); line != m_lines.end(); ++line) {
        const uint64_t lineStart = uint64_t(line->first) * lineSize;
        const uint64_t scanStart = std::max<uint64_t>(lineStart, m_search);
        const auto first = std::find_if(line->second.begin() + (scanStart - lineStart), line->second.end(),
                                        [](uint8_t byte) { return byte != erased; });
        if (first == line->second.end())
            continue;
        const uint64_t found = lineStart + uint64_t(first - line->second.begin());
        // A short erased lead-in is written with the data rather than split off.
        const uint64_t start = (found - scanStart < gapRun ? scanStart : found) & ~uint64_t(1);
        size_t length = maximumSize;
        size_t run = 0;
        for (size_t i = 0; i < maximumSize; ++i) {
            const uint8_t byte = byteAt(start + i);
            m_bytes.push_back(byte);
            run = byte == erased ? run + 1 : 0;
            // Four erased bytes in a row end the block before them, with its length rounded up to
            // even. Example: from 0x100, the bytes AA FF FF FF FF stop at i = 4; a length of 1
            // becomes 2, so AA FF is written and the next search starts at 0x102.
            if (run == gapRun) {
                length = i + 1 - gapRun;
                length += length % 2;
                break;
            }
        }
        m_bytes.resize(length);
        m_address = start;
        m_search = start + length;
        return true;
    }
    return false;
}

void FirmwareImage::store(uint64_t address, std::span<const uint8_t> bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const uint64_t at = address + done;
        const auto line = lines.try_emplace(uint32_t(at / lineSize), erasedLine()).first;
        const size_t offset = at % lineSize;
        const size_t part = std::min(bytes.size() - done, size_t(lineSize) - offset);
        std::copy_n(bytes.begin() + done, part, line->second.begin() + offset);
        done += part;
    }
}

std::pair<uint64_t, uint64_t> FirmwareImage::range() const
{
    if (lines.empty())
        return {0, 0};
    return {uint64_t(lines.begin()->first) * lineSize, uint64_t(lines.rbegin()->first) * lineSize + lineSize - 1};
}

QString burnRefusal(const FirmwareImage& image)
{
    if (image.lines.empty())
        return QCoreApplication::translate("firmware", "The image holds no data");
    // Empty text means the image may be burned. Otherwise the first line at or past
    // deviceMemorySize is reported by its address in five hex digits.
    const auto beyond = image.lines.lower_bound(uint32_t(deviceMemorySize / lineSize));
    if (beyond != image.lines.end())
        return QCoreApplication::translate("firmware", "The image holds data at %1, beyond the device's 64 KiB")
            .arg(uint64_t(beyond->first) * lineSize, 5, 16, QLatin1Char('0'));
    return {};
}

} // namespace firmware
