#pragma once

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

class QIODevice;

// The lines of a device too big to hold whole, read in large blocks and handed
// out in place. A line ends at LF, CR LF, LF CR or a CR alone, so that a text of
// any system reads alike and its lines are numbered as an editor shows them; a
// UTF-8 byte order mark before the first line is left out, as forEachTextLine
// does for a text held whole. It reads ahead of the lines it hands out, so
// nothing else may read the device after it.
class TextLineReader {
public:
    enum class Next { Line, End, TooLong, Unreadable };

    TextLineReader(QIODevice& device, std::size_t maxLineBytes);

    // The next line with its line end (LF, CR LF, LF CR or a bare CR), valid until the
    // following call. A line longer than maxLineBytes (its line end counted) is
    // TooLong: `line` then holds its first maxLineBytes bytes, and the reader
    // stays at its start until skipLine passes over it.
    Next next(std::string_view& line);
    // Passes over the rest of the line last handed out as TooLong, line end included.
    // False when the device could not be read.
    bool skipLine();
    bool atEnd() const;
    // Bytes not handed out yet, as far as the device knows them.
    qint64 bytesLeft() const;
    // The number (from 1) of the line last handed out, a TooLong one included.
    std::int64_t lineNumber() const { return m_lineNumber; }

    // The line without its line end.
    static std::string_view withoutLineEnd(std::string_view line);

private:
    // More bytes behind the unfinished line; false on a read error.
    bool fill();
    // Leaves out a byte order mark at the start of the device; false on a read error.
    bool skipByteOrderMark();

    QIODevice& m_device;
    const std::size_t m_maxLineBytes;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_capacity = 0;
    std::size_t m_begin = 0;   // first byte not handed out
    std::size_t m_end = 0;     // end of the bytes read
    std::size_t m_scanned = 0; // bytes from m_begin known to hold no line end
    std::int64_t m_lineNumber = 0;
    bool m_deviceDone = false;
    bool m_atStart = true;      // the byte order mark is still to be looked for
    bool m_tooLongHeld = false; // the last line handed out was TooLong and is not passed over
};
