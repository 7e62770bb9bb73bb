#pragma once

#include <QtGlobal>

#include <cstddef>
#include <memory>
#include <string_view>

class QIODevice;

namespace las {

// The lines of a device, read in large blocks and handed out in place; a line
// ends at LF, CR LF or a CR alone, so that a text of any system reads alike.
// It reads ahead of the lines it hands out, so nothing else may read the device after it.
class LasLineReader {
public:
    enum class Next { Line, End, TooLong, Unreadable };

    LasLineReader(QIODevice& device, std::size_t maxLineBytes);

    // The next line with its line end (LF, CR LF or a bare CR), valid until the
    // following call. A line longer than maxLineBytes (its line end counted) is TooLong.
    Next next(std::string_view& line);
    bool atEnd() const;
    // Bytes not handed out yet, as far as the device knows them.
    qint64 bytesLeft() const;

private:
    // More bytes behind the unfinished line; false on a read error.
    bool fill();

    QIODevice& m_device;
    const std::size_t m_maxLineBytes;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_capacity = 0;
    std::size_t m_begin = 0;   // first byte not handed out
    std::size_t m_end = 0;     // end of the bytes read
    std::size_t m_scanned = 0; // bytes from m_begin known to hold no line end
    bool m_deviceDone = false;
};

} // namespace las
