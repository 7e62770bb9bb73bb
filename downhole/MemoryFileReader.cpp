#include "downhole/MemoryFileReader.h"

#include <algorithm>

namespace tool {

std::string_view MemoryFileReader::readLine()
{
    const qint64 count = device->readLine(line.data(), LineCapacity);
    if (count <= 0)
        return {};
    const std::string_view read(line.data(), size_t(count));
    if (m_atLineStart)
        ++m_lineNumber;
    m_atLineStart = read.back() == '\n';
    return read;
}

bool MemoryFileReader::hasData() const
{
    return !device->atEnd();
}

void MemoryFileReader::seek(qint64 position)
{
    device->seek(position);
    if (position == 0) {
        m_lineNumber = 0;
        m_atLineStart = true;
    }
}

std::span<const std::string_view> MemoryFileReader::readFields(char delimiter)
{
    m_fields.clear();
    std::string_view rest = readLine();
    const size_t end = rest.find_last_not_of(" \t\n\r\f\v");
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(0, end + 1);
    while (!rest.empty()) {
        const size_t cut = rest.find(delimiter);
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
