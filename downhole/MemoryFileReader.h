#pragma once

#include "base/TextLineReader.h"

#include <QIODevice>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tool {

// A memory dump file as the readers see it: read line by line, whatever ends
// the lines (LF, CR LF, LF CR or a lone CR) and without a byte order mark before the
// first, fields being views into the line read.
struct MemoryFileReader {
    static constexpr qint64 LineCapacity = 2048;

    explicit MemoryFileReader(QIODevice* source);

    // Empty, or the text for the operator after a failed or partial conversion.
    std::string message;
    QIODevice* device = nullptr; // open for reading, not owned
    // Asked now and then while a whole file is converted (off the GUI thread a
    // conversion may run on); once it says false the conversion ends, refused.
    std::function<bool()> goOn;

    // The next line, its line end included, at most 2047 bytes: a longer line is
    // cut there and the rest of it passed over (lastLineCut tells so). Empty at the
    // end or when the read fails.
    std::string_view readLine();
    bool lastLineCut() const { return m_lastCut; }
    // Asks goOn every so many lines; false once it said stop.
    bool goesOn();
    bool hasData() const;
    // Reads on from the position; 0 starts the file again.
    void seek(qint64 position);
    // The next line without trailing blanks and line ends, split at the
    // delimiter; empty pieces are dropped, so delimiters in a row count as one.
    // Valid until the next read.
    std::span<const std::string_view> readFields(char delimiter);
    static bool hasField(std::span<const std::string_view> fields, std::string_view name);
    // The file's line number (from 1) of the last line read since the last seek.
    int64_t lineNumber() const { return m_lines->lineNumber(); }

private:
    std::unique_ptr<TextLineReader> m_lines;
    std::string m_cutLine; // the start of the last line that was too long
    std::vector<std::string_view> m_fields;
    bool m_lastCut = false;
    int m_linesSinceAsked = 0;
};

} // namespace tool
