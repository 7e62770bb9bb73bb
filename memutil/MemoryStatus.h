#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <span>
#include <string>

namespace memutil {

// Flags of a recorded file's state word.
enum MemFileState : std::uint32_t {
    MemFileOpen = 0x0001,
    MemFileClose = 0x0100,
    MemFileOverflow = 0x1000,
    MemFileFull = 0x4000,
    MemFileFault = 0x8000,
};

// "Open", else "Close", else "Unknown" (translated).
QString memFileStateName(std::uint32_t state);
// "[", the set flags among " Fault", " Full", " Overflow", then " ]".
QString memFileFlagsText(std::uint32_t state);
bool hasMemFileFlags(std::uint32_t state);

// One field of a status block: its name, byte offset and size code.
struct StatusField {
    enum Size : int { Byte = 0, Word = 1, Long = 2 };

    const char* name;
    int offset;
    Size size;
};

using StatusValues = std::map<std::string, std::uint32_t>;

// The fields wholly inside the block, read big-endian.
StatusValues readStatusFields(const QByteArray& block, std::span<const StatusField> layout);

inline constexpr int compactStatusSize = 15;

// The parsed values of a status block in the long (66-byte) or the compact
// (15-byte) layout; the compact one also yields the state word, record size
// and block size its recorder implies. Empty when no field could be read.
StatusValues statusBlockValues(const QByteArray& block, bool compact);

} // namespace memutil
