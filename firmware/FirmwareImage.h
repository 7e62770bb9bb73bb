#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

namespace firmware {

// 16 bytes of the image; a byte no record wrote is 0xFF.
using FirmwareLine = std::array<uint8_t, 16>;
// Lines by line number (address / 16), in address order.
using FirmwareLines = std::map<uint32_t, FirmwareLine>;

// Walks an image in blocks: runs of data, cut where four or more erased
// (0xFF) bytes follow, so that erased gaps are not written.
class FirmwareBlocks {
public:
    explicit FirmwareBlocks(const FirmwareLines& lines) : m_lines(lines) {}

    // The next search starts at the address; the current block becomes empty.
    void reset(uint64_t address);
    // Moves to the next block of at most maximumSize bytes; false when there is none.
    bool next(uint32_t maximumSize);

    uint64_t address() const { return m_address; }
    const std::vector<uint8_t>& bytes() const { return m_bytes; }

private:
    uint8_t byteAt(uint64_t address) const;

    const FirmwareLines& m_lines;
    uint64_t m_address = 0;
    std::vector<uint8_t> m_bytes;
    uint64_t m_search = 0;
};

// One firmware image with what its file's header says about the device.
struct FirmwareImage {
    static constexpr uint16_t defaultDevice = 0x300;
    static constexpr uint32_t defaultBaudrate = 57600;

    uint16_t device = defaultDevice;
    QString version;
    QString target;
    uint32_t baudrate = defaultBaudrate;
    int link = 0;                 // 1: a one-wire line that echoes every byte
    FirmwareLines lines;
    FirmwareBlocks blocks{lines};
    QString error;                // why the last reading failed

    FirmwareImage() = default;
    FirmwareImage(const FirmwareImage&) = delete;
    FirmwareImage& operator=(const FirmwareImage&) = delete;

    // Writes bytes at the address, making missing lines erased first.
    void store(uint64_t address, std::span<const uint8_t> bytes);
    void clear() { lines.clear(); }
    // The first and last address of the lines; (0, 0) for an empty image.
    std::pair<uint64_t, uint64_t> range() const;
};

// The bootloader addresses 16 bits: data above that would land in low memory.
constexpr uint64_t deviceMemorySize = 0x10000;

// Why the image must not go to a device (no data, data beyond the device's
// memory); empty when it may.
QString burnRefusal(const FirmwareImage& image);

} // namespace firmware
