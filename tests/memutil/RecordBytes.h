#pragma once

// Bytes of recorded memory files for the record parser tests: stamps, words
// and floats as the recorder writes them, and a memory document that holds
// one such file as copied from the tool.

#include "memutil/DownholeMemory.h"
#include "tests/support/FakeRecorder.h"

#include <QByteArray>

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

namespace recordbytes {

inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int value : values)
        out.append(char(value));
    return out;
}

inline QByteArray word(std::uint16_t value)
{
    return bytes({value >> 8, value & 0xFF});
}

inline QByteArray wordLittleEndian(std::uint16_t value)
{
    return bytes({value & 0xFF, value >> 8});
}

inline QByteArray longWord(std::uint32_t value)
{
    return word(std::uint16_t(value >> 16)) + word(std::uint16_t(value & 0xFFFF));
}

inline QByteArray float32(float value)
{
    return longWord(std::bit_cast<std::uint32_t>(value));
}

// The recorder's stamp: date word (day, month, year - 2000), time word (seconds / 2, minutes, hours).
inline QByteArray stamp(int year, int month, int day, int hour, int minute, int second)
{
    return word(std::uint16_t((year - 2000) << 9 | month << 5 | day))
        + word(std::uint16_t(hour << 11 | minute << 5 | second / 2));
}

inline QByteArray erasedStamp()
{
    return QByteArray(4, char(0xFF));
}

struct FileLayout {
    bool compact = false;
    double recorderVersion = 1.02;
    std::uint32_t recordSize = 0;
};

// Adds a file of this content to the document, with its status as the tool
// gives it and every block copied.
inline memutil::DownholeMemory::Item& addRecordedFile(memutil::DownholeMemory& memory, const std::string& name,
                                                      const QByteArray& content, FileLayout layout = {})
{
    memory.toolInfo().recorderVersion = layout.recorderVersion;
    testsupport::FakeRecorder::File file;
    file.name = name;
    file.content = content;
    file.compact = layout.compact;
    file.recordSize = layout.recordSize;
    file.records = layout.recordSize > 0 ? std::uint32_t(content.size()) / layout.recordSize
                                         : std::uint32_t(!content.isEmpty());
    memory.setStatus(name, layout.compact ? testsupport::FakeRecorder::compactStatus(file)
                                          : testsupport::FakeRecorder::longStatus(file));
    for (std::uint32_t block = 0; block < file.blockCount(); ++block)
        memory.setBlock(name, block, content.mid(qsizetype(block * file.blockSize), file.blockSize));
    return *memory.findItem(name);
}

// A document of its own holding one such file.
class RecordedFile {
public:
    RecordedFile(const std::string& name, const QByteArray& content, FileLayout layout = {})
        : fileItem(&addRecordedFile(memory, name, content, layout))
    {
    }

    const memutil::DownholeMemory::Item& item() const { return *fileItem; }

private:
    memutil::DownholeMemory memory;
    memutil::DownholeMemory::Item* fileItem;
};

} // namespace recordbytes
