/*
 * Parses recorder status blocks into named values and renders a file's state word as text.
 * readStatusFields walks a layout table and reads each field big-endian from its offset, skipping
 * any field that runs past the block's end. statusBlockValues picks the long or the compact table.
 * For a compact block it also derives the record size as bytes over records, maps the status code
 * to a state word through compactState, and fixes the block size at 128. The state helpers only
 * test MemFileState bits.
 */
#include "memutil/MemoryStatus.h"

#include <QCoreApplication>

#include <array>

namespace memutil {

namespace {

using F = StatusField;

// The fields start at byte 6; the last one, a Word at offset 64, ends at byte 66, the long block's
// length.
constexpr std::array<StatusField, 26> longLayout{{
    {"mem_class", 6, F::Byte},
    {"bad_chains", 7, F::Byte},
    {"status", 8, F::Word},
    {"controls", 10, F::Word},
    {"filetype", 12, F::Word},
    {"record_size", 14, F::Word},
    {"records_per_outblock", 16, F::Word},
    {"outblock_size", 18, F::Word},
    {"outblock_num", 20, F::Long},
    {"cur_block", 24, F::Long},
    {"cur_record", 28, F::Word},
    {"rcb_page", 30, F::Word},
    {"rcb_addr", 32, F::Word},
    {"fcb_page", 34, F::Word},
    {"fcb_addr", 36, F::Word},
    {"num_alloc_records", 38, F::Long},
    {"outblocks_per_memblock", 42, F::Word},
    {"records_per_memblock", 44, F::Word},
    {"num_records_written", 46, F::Long},
    {"num_bytes_written", 50, F::Long},
    {"fileblock_num", 54, F::Word},
    {"diskblock_num", 56, F::Word},
    {"block_offset", 58, F::Word},
    {"end_block_offset", 60, F::Word},
    {"memclass_spec1", 62, F::Word},
    {"memclass_spec2", 64, F::Word},
}};

// The status code's last byte is also the first of the record count.
constexpr std::array<StatusField, 4> compactLayout{{
    {"status", 0, F::Long},
    {"num_records_written", 3, F::Long},
    {"num_bytes_written", 7, F::Long},
    {"num_of_output_blocks", 11, F::Long},
}};

constexpr std::uint32_t compactBlockSize = 128;

int fieldBytes(StatusField::Size size)
{
    // Byte gives 1, Word gives 2, and any other code gives 4.
    return size == StatusField::Byte ? 1 : size == StatusField::Word ? 2 : 4;
}

// The state word a compact status code stands for: the first three bytes
// say closed (0x000xxx), or open (0x001000) or full (0x001004).
std::uint32_t compactState(std::uint32_t statusCode)
{
    // Drops the lowest byte, which is shared with the record count. For example, 0x00100400
    // becomes 0x001004; its top part (code >> 12) is 1 and its low 12 bits are 4, so the result is
    // MemFileFull.
    const std::uint32_t code = statusCode >> 8;
    // Every code from 0x000000 to 0x000FFF counts as closed, whatever its low bits are.
    if (code >> 12 == 0)
        return MemFileClose;
    // Any other top part gives state 0, which memFileStateName shows as "Unknown".
    if (code >> 12 != 1)
        return 0;
    switch (code & 0xFFF) {
    case 0: return MemFileOpen;
    case 4: return MemFileFull;
    default: return 0;
    }
}

} // namespace

QString memFileStateName(std::uint32_t state)
{
    // When both bits are set, Open is chosen over Close.
    const char* name = (state & MemFileOpen) ? QT_TRANSLATE_NOOP("MemFile", "Open")
                     : (state & MemFileClose) ? QT_TRANSLATE_NOOP("MemFile", "Close")
                                              : QT_TRANSLATE_NOOP("MemFile", "Unknown");
    // The macros only mark the texts; the lookup happens here at each call, so the language
    // currently in force is used.
    return QCoreApplication::translate("MemFile", name);
}

bool hasMemFileFlags(std::uint32_t state)
{
    return state & (MemFileFault | MemFileFull | MemFileOverflow);
}

QString memFileFlagsText(std::uint32_t state)
{
    // Fault and Full set give "[ Fault Full ]"; no flags give "[ ]".
    QString text = QStringLiteral("[");
    if (state & MemFileFault)
        text += u' ' + QCoreApplication::translate("MemFile", "Fault");
    if (state & MemFileFull)
        text += u' ' + QCoreApplication::translate("MemFile", "Full");
    if (state & MemFileOverflow)
        text += u' ' + QCoreApplication::translate("MemFile", "Overflow");
    return text + QLatin1String(" ]");
}

StatusValues readStatusFields(const QByteArray& block, std::span<const StatusField> layout)
{
    StatusValues values;
    for (const StatusField& field : layout) {
        const int size = fieldBytes(field.size);
        // A field is dropped when it ends past the block. A 15-byte compact block holds
        // num_of_output_blocks at bytes 11 to 14, but a 14-byte block loses it.
        if (field.offset + size > block.size())
            continue;
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i)
            value = value << 8 | std::uint8_t(block[field.offset + i]);
        // If a layout named a field twice, emplace would keep the first value.
        values.emplace(field.name, value);
    }
    return values;
}

StatusValues statusBlockValues(const QByteArray& block, bool compact)
{
    if (!compact)
        return readStatusFields(block, longLayout);
    StatusValues values = readStatusFields(block, compactLayout);
    // A block too short for any field gets no derived values either.
    if (values.empty())
        return values;
    const auto records = values.find("num_records_written");
    const auto bytes = values.find("num_bytes_written");
    // The division only happens when the count is nonzero: 1200 bytes over 100 records gives a
    // record_size of 12, and 0 records leaves record_size out.
    if (records != values.end() && records->second != 0)
        values["record_size"] = (bytes == values.end() ? 0 : bytes->second) / records->second;
    const auto status = values.find("status");
    // The raw status code is replaced by the state word it stands for.
    values["status"] = status == values.end() ? 0 : compactState(status->second);
    values["outblock_size"] = compactBlockSize;
    return values;
}

} // namespace memutil
