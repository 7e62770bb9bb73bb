#include "decoder/RawPressureFile.h"

#include "base/AsciiText.h"
#include "base/TextLineReader.h"

#include <QIODevice>

#include <fmt/format.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

namespace {

constexpr std::string_view configurationPrefix = "MWD Configuration: ";
constexpr std::string_view firstHeaderPrefix = "Created from: ";

// A digit, or a minus sign and a digit, as the recorder writes negative currents.
bool isSampleLine(std::string_view line)
{
    if (line.empty())
        return false;
    if (line.front() == '-')
        line.remove_prefix(1);
    return !line.empty() && isAsciiDigit(line.front());
}

// The number at the start of a sample line, independent of the locale; the
// rest of the line is ignored. None when it is no float.
std::optional<float> sampleValue(std::string_view line)
{
    if (!isSampleLine(line))
        return std::nullopt;
    const std::optional<double> value = doublePrefix(line);
    if (!value || !(std::fabs(*value) <= std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(*value);
}

// A recording appended to the file begins with a header of its own: its
// signal does not go on from the one before either.
bool isBreakLine(std::string_view line)
{
    return line == rawPressureBreakLine || line.starts_with(firstHeaderPrefix);
}

} // namespace

std::string rawPressureHeaderText(const RawPressureHeader& header)
{
    std::string text = fmt::format("{}{} v{}\n", firstHeaderPrefix, header.application.toStdString(), header.version.toStdString());
    if (header.receiver)
        text += fmt::format("Receiver Version: hw:{:06X}, sw:{:06X}\n", header.receiver->hardware, header.receiver->software);
    text += "Data Type: Raw Pressure\n";
    text += fmt::format("Sample Rate: {} sps\n", header.sampleRate);
    text += fmt::format("Start Time: {}\n", utcTimestamp(header.startTicks));
    text += fmt::format("{}{}\n", configurationPrefix, header.configuration);
    return text;
}

std::string rawPressureSampleText(std::span<const float> samples, bool afterBreak)
{
    std::string text;
    text.reserve(samples.size() * 12 + (afterBreak ? rawPressureBreakLine.size() + 1 : 0));
    if (afterBreak)
        fmt::format_to(std::back_inserter(text), "{}\n", rawPressureBreakLine);
    for (const float sample : samples)
        fmt::format_to(std::back_inserter(text), "{:.6f}\n", sample);
    return text;
}

RawPressureReader::RawPressureReader() = default;

RawPressureReader::~RawPressureReader() = default;

void RawPressureReader::takeKindFromName(const QString& fileName)
{
    if (fileName.endsWith(QLatin1String(".uvraw"), Qt::CaseInsensitive))
        m_kind = Averaged;
    else if (fileName.endsWith(QLatin1String(".vrraw"), Qt::CaseInsensitive))
        m_kind = OneSamplePerLine;
}

RawPressureReader::Header RawPressureReader::readHeader(QIODevice& file)
{
    m_configuration.clear();
    m_position = 0;
    m_samplesRead = 0;
    m_atEnd = false;
    m_averageCount = averageLength;
    m_averageSum = 0.0;
    m_breakDue = false;
    m_followsBreak = false;
    m_lines = std::make_unique<TextLineReader>(file, headerLineLimit);
    m_device = &file;
    for (int read = 0; read < headerLinesBound; ++read) {
        const std::optional<std::string_view> line = nextLine(headerLineLimit);
        if (!line)
            break;
        // The recorder writes 8-bit text: a NUL beside each character is UTF-16, read as nothing else.
        if ((read == 0 && (line->starts_with("\xFF\xFE") || line->starts_with("\xFE\xFF")))
            || line->find('\0') != std::string_view::npos)
            return Header::Utf16;
        // A file without a configuration line: its first sample ends the header.
        if (isSampleLine(*line))
            return Header::Read;
        if (line->starts_with(configurationPrefix)) {
            m_configuration = line->substr(configurationPrefix.size());
            return Header::Read;
        }
    }
    m_atEnd = true;
    return Header::NoRecording;
}

std::vector<float> RawPressureReader::readSamples(QIODevice& file, size_t maxSamples)
{
    std::vector<float> samples;
    m_followsBreak = false;
    if (m_kind == NoKind) {
        m_atEnd = true; // nothing of it can be read
        return samples;
    }
    // Lines are read ahead: a device read without its header starts a reader of its own.
    if (m_device != &file) {
        m_lines = std::make_unique<TextLineReader>(file, headerLineLimit);
        m_device = &file;
    }
    for (size_t lines = 0; samples.size() < maxSamples && lines < linesPerRead; ++lines) {
        const std::optional<std::string_view> line = nextLine(sampleLineLimit);
        if (!line) {
            m_atEnd = true;
            break;
        }
        ++m_position;
        if (const std::optional<float> value = sampleValue(*line)) {
            addSample(*value, samples);
        } else if (isBreakLine(*line)) {
            // No average spans a break, and the samples before it go first.
            m_breakDue = true;
            m_averageCount = averageLength;
            if (!samples.empty())
                break;
        }
    }
    return samples;
}

std::optional<std::string_view> RawPressureReader::nextLine(size_t limit)
{
    std::string_view line;
    switch (m_lines->next(line)) {
    case TextLineReader::Next::Line:
        line = TextLineReader::withoutLineEnd(line);
        break;
    case TextLineReader::Next::TooLong:
        // Kept apart: passing over the rest reads on into the buffer the line is in.
        m_cutLine.assign(line);
        if (!m_lines->skipLine())
            return std::nullopt;
        line = m_cutLine;
        break;
    default:
        return std::nullopt;
    }
    // A longer line counts as one line cut at the limit: no piece of it passes for a line of its own.
    return line.substr(0, limit);
}

void RawPressureReader::takeSample(float value, std::vector<float>& samples)
{
    if (samples.empty())
        m_followsBreak = std::exchange(m_breakDue, false);
    samples.push_back(value);
    ++m_samplesRead;
}

void RawPressureReader::addSample(float value, std::vector<float>& samples)
{
    if (m_kind == OneSamplePerLine) {
        takeSample(value, samples);
        return;
    }
    if (m_averageCount >= averageLength) {
        m_averageSum = value;
        m_averageCount = 1;
    } else {
        m_averageSum += value;
        ++m_averageCount;
    }
    // Summed in double: four floats near the largest cannot overflow the average.
    if (m_averageCount == averageLength)
        takeSample(float(m_averageSum / averageLength), samples);
}
