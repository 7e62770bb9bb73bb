#include "base/TextLineReader.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace {

// Large enough that a read costs little per line, small enough for a tiny file.
constexpr std::size_t BlockBytes = std::size_t(1) << 18;

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// The first CR or LF at or after p; end when there is none.
const char* lineEnd(const char* p, const char* end)
{
    while (p < end && *p != '\n' && *p != '\r')
        ++p;
    return p;
}

// CR LF, or LF CR, at the line end found: one line end of two bytes.
bool isPair(const char* found, std::size_t left)
{
    return left > 1 && found[1] != found[0] && (found[1] == '\n' || found[1] == '\r');
}

} // namespace

TextLineReader::TextLineReader(QIODevice& device, std::size_t maxLineBytes)
    : m_device(device)
    , m_maxLineBytes(maxLineBytes)
{
}

TextLineReader::Next TextLineReader::next(std::string_view& line)
{
    if (m_atStart && !skipByteOrderMark())
        return Next::Unreadable;
    for (;;) {
        const char* const begin = m_buffer.get() + m_begin;
        const std::size_t buffered = m_end - m_begin;
        const char* const found = lineEnd(begin + m_scanned, begin + buffered);
        const std::size_t at = std::size_t(found - begin);
        // A line end as the last byte read may be the first half of a pair: it waits for the next byte.
        const bool endWaits = at + 1 == buffered && !m_deviceDone;
        if (at < buffered && !endWaits) {
            const std::size_t length = at + (isPair(found, buffered - at) ? 2 : 1);
            if (length > m_maxLineBytes)
                break;
            line = std::string_view(begin, length);
            m_begin += length;
            m_scanned = 0;
            ++m_lineNumber;
            return Next::Line;
        }
        m_scanned = at;
        if (buffered > m_maxLineBytes)
            break;
        if (m_deviceDone) {
            if (buffered == 0)
                return Next::End;
            line = std::string_view(begin, buffered); // the last line has no line end
            m_begin = m_end;
            m_scanned = 0;
            ++m_lineNumber;
            return Next::Line;
        }
        if (!fill())
            return Next::Unreadable;
    }
    // Counted once, however often it is asked for again before it is passed over.
    if (!m_tooLongHeld)
        ++m_lineNumber;
    m_tooLongHeld = true;
    line = std::string_view(m_buffer.get() + m_begin, m_maxLineBytes);
    return Next::TooLong;
}

bool TextLineReader::skipLine()
{
    if (!m_tooLongHeld)
        return true;
    m_tooLongHeld = false;
    m_scanned = 0;
    for (;;) {
        const char* const begin = m_buffer.get() + m_begin;
        const std::size_t buffered = m_end - m_begin;
        const char* const found = lineEnd(begin, begin + buffered);
        const std::size_t at = std::size_t(found - begin);
        if (at < buffered) {
            const bool endWaits = at + 1 == buffered && !m_deviceDone;
            if (!endWaits) {
                m_begin += at + (isPair(found, buffered - at) ? 2 : 1);
                return true;
            }
            m_begin += at; // the line end stays until the byte after it is read
        } else {
            m_begin = m_end;
            if (m_deviceDone)
                return true;
        }
        if (!fill())
            return false;
    }
}

bool TextLineReader::atEnd() const
{
    return m_begin == m_end && (m_deviceDone || m_device.atEnd());
}

qint64 TextLineReader::bytesLeft() const
{
    return qint64(m_end - m_begin) + m_device.bytesAvailable();
}

std::string_view TextLineReader::withoutLineEnd(std::string_view line)
{
    const std::size_t end = line.find_first_of("\n\r");
    return end == std::string_view::npos ? line : line.substr(0, end);
}

bool TextLineReader::skipByteOrderMark()
{
    m_atStart = false;
    while (m_end - m_begin < ByteOrderMark.size() && !m_deviceDone) {
        if (!fill())
            return false;
    }
    const std::size_t buffered = m_end - m_begin;
    if (std::string_view(m_buffer.get() + m_begin, std::min(buffered, ByteOrderMark.size())) == ByteOrderMark)
        m_begin += ByteOrderMark.size();
    return true;
}

bool TextLineReader::fill()
{
    const std::size_t buffered = m_end - m_begin;
    if (m_end == m_capacity) {
        // Room for a whole line: the buffer grows up to one byte more than the longest line.
        const std::size_t capacity =
            buffered < m_capacity ? m_capacity : std::min(std::max(2 * m_capacity, BlockBytes), m_maxLineBytes + 1);
        if (capacity != m_capacity) {
            auto grown = std::make_unique_for_overwrite<char[]>(capacity);
            std::copy_n(m_buffer.get() + m_begin, buffered, grown.get());
            m_buffer = std::move(grown);
            m_capacity = capacity;
        } else {
            std::memmove(m_buffer.get(), m_buffer.get() + m_begin, buffered);
        }
        m_begin = 0;
        m_end = buffered;
    }
    const qint64 read = m_device.read(m_buffer.get() + m_end, qint64(m_capacity - m_end));
    if (read < 0)
        return false;
    m_end += std::size_t(read);
    m_deviceDone = read == 0;
    return true;
}
