#pragma once

#include <QIODevice>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tool {

// A memory dump file as the readers see it: read line by line through one
// fixed buffer, fields being views into that buffer.
struct MemoryFileReader {
    static constexpr qint64 LineCapacity = 2048;

    explicit MemoryFileReader(QIODevice* source) : device(source) {}

    // Empty, or the text for the operator after a failed or partial conversion.
    std::string message;
    std::array<char, LineCapacity> line{};
    QIODevice* device = nullptr; // open for reading, not owned

    // The next line, LF included, at most 2047 bytes: a longer line comes in
    // pieces on later calls. Empty when the read fails.
    std::string_view readLine();
    bool hasData() const;
    void seek(qint64 position);
    // The next line without trailing blanks and line ends, split at the
    // delimiter; empty pieces are dropped, so delimiters in a row count as one.
    // Valid until the next read.
    std::span<const std::string_view> readFields(char delimiter);
    static bool hasField(std::span<const std::string_view> fields, std::string_view name);
    // The file's line number (from 1) of the last line read since the last seek to 0.
    int64_t lineNumber() const { return m_lineNumber; }

private:
    std::vector<std::string_view> m_fields;
    int64_t m_lineNumber = 0;
    bool m_atLineStart = true;
};

} // namespace tool
