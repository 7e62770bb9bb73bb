#pragma once

// The raw pressure file: a text header, then one transducer current (mA) per
// line. ".vrraw" files are written and read; ".uvraw" files, four input lines
// to one sample, are read.

#include "base/UtcTimestamp.h"
#include "comm/BiuDevices.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QIODevice;
class TextLineReader;

// Lines 1 to 6 of a recording's header.
struct RawPressureHeader {
    QString application;
    QString version;
    std::optional<BiuVersion> receiver; // the interface block, when the link knows it
    uint32_t sampleRate = 50;
    int64_t startTicks = 0; // 100-ns ticks since 1970-01-01 UTC
    std::string configuration;
};

// The header as it goes into the file, each line ended by '\n'.
std::string rawPressureHeaderText(const RawPressureHeader& header);
// The line that stands where the signal broke off (samples were lost, or
// another receiver box took over): the next sample does not go on from the
// one before. A reader that knows no such line passes over it, as over any
// line that is no number.
inline constexpr std::string_view rawPressureBreakLine = "Signal Break";

// One sample line per value, "{:.6f}"; after the break line when the samples
// do not go on from those written before them.
std::string rawPressureSampleText(std::span<const float> samples, bool afterBreak = false);

// Reads a replay file: the header up to the configuration line (or the first
// sample line, which it swallows), then samples. Any bytes are taken: lines
// end at LF, CR LF, LF CR or a lone CR, a byte order mark before the first is left
// out, an overlong line counts as one line cut at the limit; lines that are no
// number are skipped. A break line, or the header of a recording appended to the
// file, is a break: the samples after it do not go on from those before.
class RawPressureReader {
public:
    RawPressureReader();
    ~RawPressureReader();

    enum Kind : uint32_t { NoKind = 0, Averaged = 1, OneSamplePerLine = 2 };

    // A configuration line the recorder wrote must read back whole: the
    // operator may make it the well's configuration.
    static constexpr size_t headerLineLimit = 65536;
    static constexpr size_t sampleLineLimit = 31;
    static constexpr uint32_t averageLength = 4;

    // ".uvraw" averages, ".vrraw" takes every line; another suffix keeps the kind
    // of the previous file (none before the first).
    void takeKindFromName(const QString& fileName);
    Kind kind() const { return m_kind; }

    // What the start of a file shows.
    enum class Header {
        Read,       // a header, or samples at once
        Utf16,      // UTF-16 text (a byte order mark or NUL bytes), which the recorder never writes
        NoRecording // neither a configuration line nor a sample among the first lines: empty, or no recording
    };
    // Lines a header may take before its configuration line or first sample.
    static constexpr int headerLinesBound = 256;
    // Lines one readSamples reads at most, samples or not: a file of lines that are no
    // number takes many reads, each a moment's work.
    static constexpr size_t linesPerRead = 4096;

    // Starts a file: forgets the previous configuration, position and average.
    // The reader reads the file ahead of the lines it takes: nothing else may read it.
    Header readHeader(QIODevice& file);
    // The text after "MWD Configuration: ", empty when the header has none.
    const std::string& configuration() const { return m_configuration; }
    // Lines read after the header.
    uint64_t position() const { return m_position; }

    // The next at most maxSamples samples, from at most linesPerRead lines; none at
    // the end of the file (atEnd) or without a kind. The samples end before a
    // break, so that only their first may follow one.
    std::vector<float> readSamples(QIODevice& file, size_t maxSamples);
    // The last read came to the end of the file.
    bool atEnd() const { return m_atEnd; }
    // Samples read since the header.
    uint64_t samplesRead() const { return m_samplesRead; }
    // The first of the samples last read follows a break.
    bool followsBreak() const { return m_followsBreak; }

private:
    // The next line without its line end, cut at the limit; none at the end of the file.
    std::optional<std::string_view> nextLine(size_t limit);
    void addSample(float value, std::vector<float>& samples);
    void takeSample(float value, std::vector<float>& samples);

    std::unique_ptr<TextLineReader> m_lines;
    const QIODevice* m_device = nullptr; // the file m_lines reads
    std::string m_cutLine;               // the start of the last line that was too long
    Kind m_kind = NoKind;
    std::string m_configuration;
    uint64_t m_position = 0;
    uint32_t m_averageCount = averageLength;
    double m_averageSum = 0.0;
    uint64_t m_samplesRead = 0;
    bool m_atEnd = false;
    bool m_breakDue = false; // a break was read; the next sample follows it
    bool m_followsBreak = false;
};
