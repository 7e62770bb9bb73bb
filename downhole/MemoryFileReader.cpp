/*
 * Reads a memory file line by line through a TextLineReader, whose lines are at most LineCapacity
 * − 1 bytes. readFields splits the next line into fields, goesOn polls the optional goOn callback
 * now and then, and seek restarts reading at a device position. Views returned point into the
 * reader's buffer, m_cutLine or m_fields and last only until the next read.
 */
#include "downhole/MemoryFileReader.h"

#include <algorithm>

namespace tool {

MemoryFileReader::MemoryFileReader(QIODevice* source)
    : device(source)
    , m_lines(std::make_unique<TextLineReader>(*source, size_t(LineCapacity - 1)))
{
}

std::string_view MemoryFileReader::readLine()
{
    std::string_view line;
    m_lastCut = false;
    switch (m_lines->next(line)) {
    case TextLineReader::Next::Line:
        return line;
    case TextLineReader::Next::TooLong:
        // Kept apart: passing over the rest reads on into the buffer the line is in.
        m_cutLine.assign(line);
        m_lastCut = true;
        // A longer line is returned cut to that length, with m_lastCut set; its rest is skipped,
        // and an empty view comes back if skipping fails.
        return m_lines->skipLine() ? std::string_view(m_cutLine) : std::string_view();
    default:
        return {};
    }
}

bool MemoryFileReader::goesOn()
{
    // A few milliseconds' lines between two questions.
    constexpr int LinesBetweenAsks = 4096;
    // The callback is asked only on every 4096th call, and never when none is set.
    if (!goOn || ++m_linesSinceAsked < LinesBetweenAsks)
        return true;
    m_linesSinceAsked = 0;
    return goOn();
}

bool MemoryFileReader::hasData() const
{
    return !m_lines->atEnd();
}

void MemoryFileReader::seek(qint64 position)
{
    device->seek(position);
    // The reader reads ahead: it starts again from the place.
    m_lines = std::make_unique<TextLineReader>(*device, size_t(LineCapacity - 1));
}

std::span<const std::string_view> MemoryFileReader::readFields(char delimiter)
{
    m_fields.clear();
    std::string_view rest = readLine();
    const size_t end = rest.find_last_not_of(" \t\n\r\f\v");
    // Only trailing whitespace is cut; leading spaces stay part of the first field.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(0, end + 1);
    while (!rest.empty()) {
        const size_t cut = rest.find(delimiter);
        // Empty fields are dropped: "a,,b\r\n" with ',' gives "a" and "b", and "a," gives only
        // "a".
        if (cut != 0)
            m_fields.push_back(rest.substr(0, cut));
        if (cut == std::string_view::npos)
            break;
        rest.remove_prefix(cut + 1);
    }
    return m_fields;
}

bool MemoryFileReader::hasField(std::span<const std::string_view> fields, std::string_view name)
{
    return std::find(fields.begin(), fields.end(), name) != fields.end();
}

} // namespace tool
