/*
 * Turns a delimited memory dump into LAS 2.0 text. writeLasFromMemory first takes the column names
 * from the first line or from the layout. It then maps each kept column to a curve and writes the
 * header and curve block. Records are then read one by one and appended by writeRecord to a
 * LasOutput buffer that reaches the device in 64 KiB writes. RecordTime carries one broken-down
 * time across all records, and SkippedLines counts every left-out line and replaced value for the
 * closing message.
 */
#include "downhole/MemoryLasWriter.h"

#include "base/AsciiText.h"
#include "base/LasMnemonic.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>

namespace tool {

namespace {

// The fixed header up to the curve block; the NULL value it declares is the same text as kNull,
// which every missing, skipped or unreadable value is written as.
constexpr std::string_view kHead = "~Version Information\n"
                                   "VERS    .      2.0 : CWLS log ASCII Standard - VERSION 2.0\n"
                                   "WRAP    .       NO : One line per depth step\n"
                                   "~Well Information Block\n"
                                   "NULL    .  -999.25 : NULL VALUE\n"
                                   "~Curve Information Block\n";
constexpr std::string_view kDateCurve = "DATE    .SEC       : Unix Timestamp (GMT)\n";
constexpr std::string_view kNull = "-999.25";
constexpr std::string_view kDateMnemonic = "DATE";
constexpr size_t FlushSize = 64 * 1024;

// Collects the text and hands it to the device in large writes.
class LasOutput {
public:
    // Headroom above FlushSize, because a whole record is appended before flushIfFull looks at the
    // size, so the buffer runs past the threshold by up to one record.
    explicit LasOutput(QIODevice& out) : m_out(out) { m_text.reserve(FlushSize + MemoryFileReader::LineCapacity * 2); }
    std::string& text() { return m_text; }
    bool flushIfFull() { return m_text.size() < FlushSize || flush(); }
    bool flush()
    {
        // True only when the device took every byte; the buffer is cleared either way, so the text
        // of a failed write is gone.
        const bool ok = m_out.write(m_text.data(), qint64(m_text.size())) == qint64(m_text.size());
        m_text.clear();
        return ok;
    }

private:
    QIODevice& m_out;
    std::string m_text;
};

// Parses record times into one broken-down time kept from record to record,
// as strptime and mktime leave it: each parse sets only what the format names,
// and the daylight-saving flag one conversion leaves is where the next starts.
class RecordTime {
public:
    explicit RecordTime(const std::string& format) : m_format(format) {}
    bool parse(std::string_view field, long long& seconds)
    {
        // strptime needs a NUL-terminated string; a field comes from a line of at most 2047 bytes,
        // so with its terminator it fits the 2049-byte buffer.
        std::copy(field.begin(), field.end(), m_text.begin());
        m_text[field.size()] = '\0';
        // Text after the matched format is not checked, and fields the format does not name keep
        // what the previous record left in m_time.
        if (!strptime(m_text.data(), m_format.c_str(), &m_time))
            return false;
        // mktime reads m_time as local time and normalises it in place, also setting the
        // daylight-saving flag the next parse starts from.
        seconds = static_cast<long long>(mktime(&m_time));
        return true;
    }

private:
    std::string m_format;
    std::tm m_time{};
    std::array<char, MemoryFileReader::LineCapacity + 1> m_text{};
};

// Record lines left out for a wrong number of fields, counted by the file's
// lines, fields written as -999.25 because they are no number, and record
// times written so because they could not be read.
class SkippedLines {
public:
    void seen(int64_t line)
    {
        // Counts distinct line numbers, so seeing one line twice adds it once; m_lines is the
        // total the message reports.
        m_lines += line != m_lastSeen ? 1 : 0;
        m_lastSeen = line;
    }
    void skip(int64_t line)
    {
        // A repeat of the last skipped line is not counted again; the first one is kept. Example:
        // skip(7), skip(7), skip(9) gives 2 skipped, the first at 7.
        if (line != m_lastSkipped && m_skipped++ == 0)
            m_first = line;
        m_lastSkipped = line;
    }
    void replace(int64_t line)
    {
        if (m_replaced++ == 0)
            m_firstReplaced = line;
    }
    void unreadableTime(int64_t line)
    {
        if (m_unreadableTimes++ == 0)
            m_firstUnreadableTime = line;
    }
    // A record line longer than a line is read: what of it was read is no record.
    void tooLong(int64_t line)
    {
        if (m_tooLong++ == 0)
            m_firstTooLong = line;
    }
    // Empty when nothing was left out or replaced.
    std::string message() const
    {
        std::string text;
        if (m_skipped != 0)
            text = fmt::format("{} of {} record lines skipped, the first at line {}", m_skipped, m_lines, m_first);
        if (m_replaced != 0)
            fmt::format_to(std::back_inserter(text), "{}{} {} no number and written as {}, the first at line {}",
                           text.empty() ? "" : "; ", m_replaced, m_replaced == 1 ? "value was" : "values were",
                           kNull, m_firstReplaced);
        if (m_tooLong != 0)
            fmt::format_to(std::back_inserter(text), "{}{} record {} longer than {} bytes left out, the first at line {}",
                           text.empty() ? "" : "; ", m_tooLong, m_tooLong == 1 ? "line" : "lines",
                           MemoryFileReader::LineCapacity - 1, m_firstTooLong);
        if (m_unreadableTimes != 0)
            fmt::format_to(std::back_inserter(text), "{}{} {} unreadable and written as {}, the first at line {}",
                           text.empty() ? "" : "; ", m_unreadableTimes,
                           m_unreadableTimes == 1 ? "record time was" : "record times were", kNull,
                           m_firstUnreadableTime);
        return text;
    }

private:
    int64_t m_lines = 0;
    int64_t m_skipped = 0;
    int64_t m_first = 0;
    int64_t m_lastSeen = 0;
    int64_t m_lastSkipped = 0;
    int64_t m_replaced = 0;
    int64_t m_firstReplaced = 0;
    int64_t m_unreadableTimes = 0;
    int64_t m_firstUnreadableTime = 0;
    int64_t m_tooLong = 0;
    int64_t m_firstTooLong = 0;
};

bool contains(const std::vector<std::string_view>& list, std::string_view name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The mnemonic of the first rename whose source name matches exactly; a name without a rename is
// kept as it is.
std::string_view mnemonicOf(const MemoryLasLayout& layout, std::string_view name)
{
    const auto it = std::find_if(layout.renames.begin(), layout.renames.end(),
                                 [&](const auto& rename) { return rename.first == name; });
    return it == layout.renames.end() ? name : it->second;
}

void writeCurveLines(std::string& text, const std::vector<MemoryLasCurve>& curves, int64_t dateIndex)
{
    for (const MemoryLasCurve& curve : curves) {
        // The record time column gets the fixed DATE line with its SEC unit; extra curves have
        // source -1 and never match, even when dateIndex is -1. Other mnemonics are padded to 8
        // but not cut.
        if (curve.source >= 0 && curve.source == dateIndex)
            text += kDateCurve;
        else
            fmt::format_to(std::back_inserter(text), "{:<8}.          :\n", curve.mnemonic);
    }
}

// The field when it is a finite number as the LAS import reads one; else the NULL value, counted.
void writeValue(std::string& text, std::string_view field, int64_t line, SkippedLines& counts)
{
    const std::string_view value = trimmedAscii(field);
    if (doubleText(value)) {
        text += value;
    } else {
        text += kNull;
        counts.replace(line);
    }
}

void writeRecord(std::string& text, std::span<const std::string_view> fields,
                 const std::vector<MemoryLasCurve>& curves, int64_t dateIndex, RecordTime& time, int64_t line,
                 SkippedLines& counts)
{
    bool first = true;
    for (const MemoryLasCurve& curve : curves) {
        if (!first)
            text += ' ';
        first = false;
        // Values follow curve order, one space apart. fields is indexed by curve.source, a column
        // index below names.size(), and the caller passes only records whose field count equals
        // it.
        if (curve.source < 0) {
            text += kNull;
        } else if (curve.source == dateIndex) {
            long long seconds = 0;
            if (time.parse(fields[size_t(curve.source)], seconds)) {
                fmt::format_to(std::back_inserter(text), "{}", seconds);
            } else {
                text += kNull;
                counts.unreadableTime(line);
            }
        } else {
            writeValue(text, fields[size_t(curve.source)], line, counts);
        }
    }
    text += '\n';
}

} // namespace

bool writeLasFromMemory(MemoryFileReader& reader, QIODevice& out, const MemoryLasLayout& layout)
{
    std::vector<std::string> names;
    if (layout.has_header) {
        for (const std::string_view field : reader.readFields(layout.delimiter))
            names.emplace_back(field);
        if (reader.lastLineCut()) {
            reader.message = fmt::format("Error: the line of column names is longer than {} bytes.",
                                         MemoryFileReader::LineCapacity - 1);
            return false;
        }
    } else {
        names = layout.columns;
    }
    if (names.size() < 2) {
        reader.message = "Error: invalid source file.";
        return false;
    }

    int64_t dateIndex = -1;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == layout.date_column)
            dateIndex = int64_t(i);
    }
    LasMnemonics mnemonics;
    // DATE is taken before any column's mnemonic, so no renamed column is handed it; a date column
    // listed in skip_columns gets no DATE curve at all.
    if (dateIndex >= 0 && !contains(layout.skip_columns, names[size_t(dateIndex)]))
        mnemonics.add(kDateMnemonic);
    std::vector<MemoryLasCurve> curves;
    for (size_t i = 0; i < names.size(); ++i) {
        if (contains(layout.skip_columns, names[i]))
            continue;
        const bool isDate = int64_t(i) == dateIndex;
        // source keeps the column index, so skipped columns leave gaps. Example: Record#, Date,
        // Temp with Record# skipped give two curves, with sources 1 and 2.
        curves.push_back({int64_t(i), isDate ? std::string(kDateMnemonic) : mnemonics.add(mnemonicOf(layout, names[i]))});
    }
    for (const std::string& extra : layout.extra_curves)
        curves.push_back({-1, mnemonics.add(extra)});

    LasOutput output(out);
    std::string& text = output.text();
    text += kHead;
    writeCurveLines(text, curves, dateIndex);
    text += "~Ascii\n";

    RecordTime time(layout.date_format);
    SkippedLines skipped;
    bool written = true;
    while (written && reader.hasData()) {
        // A cancel returns at once: text still in the buffer is not written, though earlier
        // flushes may already have reached the device.
        if (!reader.goesOn()) {
            reader.message = "The conversion was cancelled.";
            return false;
        }
        const std::span<const std::string_view> fields = reader.readFields(layout.delimiter);
        // A cut line counts as seen and as too long, and nothing of it is written.
        if (reader.lastLineCut()) {
            skipped.seen(reader.lineNumber());
            skipped.tooLong(reader.lineNumber());
            continue;
        }
        if (fields.empty())
            continue; // a blank line holds no record
        skipped.seen(reader.lineNumber());
        if (fields.size() != names.size()) {
            skipped.skip(reader.lineNumber());
            continue;
        }
        writeRecord(text, fields, curves, dateIndex, time, reader.lineNumber(), skipped);
        written = output.flushIfFull();
    }
    if (!written || !output.flush()) {
        reader.message = "Error: cannot write the LAS text.";
        return false;
    }
    // True even when lines were skipped or values replaced; message then holds the counts, and is
    // empty otherwise.
    reader.message = skipped.message();
    return true;
}

} // namespace tool
