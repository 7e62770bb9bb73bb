/*
 * Supplies each tool's memory dump reader: a probe that scores how much a file looks like its
 * format, and a convert that describes the format as a MemoryLasLayout for writeLasFromMemory. The
 * headered readers differ only in their required columns, score and layout. The WPR reader has a
 * preamble and fixed columns. rankMemoryReaders rewinds the file before each probe. A headered
 * convert reads its column line from the reader's current position, so the file must be back at
 * its start.
 */
#include "downhole/MemoryReaders.h"

#include "downhole/AbstractTool.h"

#include <algorithm>

namespace tool {

namespace {

// The degree sign as the maker's single byte 0xB0, and in UTF-8 as the memory utility writes it.
const std::vector<std::pair<std::string_view, std::string_view>> kDirRenames = {
    {"Temperature (\xB0" "C)", "Temp"},
    {"Temperature (\xC2\xB0" "C)", "Temp"},
    {"UTemperature (\xB0" "C)", "UTemp"},
    {"UTemperature (\xC2\xB0" "C)", "UTemp"},
    {"Channel 7", "Chan7"},
    {"UChannel 7", "UChan7"},
    {"Azimuth (\xB0)", "Azm"},
    {"Azimuth (\xC2\xB0)", "Azm"},
    {"Magnetic Field", "Bt"},
    {"Dip Angle (\xB0)", "Dip"},
    {"Dip Angle (\xC2\xB0)", "Dip"},
    {"Gravity (G)", "Gt"},
    {"Total Gravity", "Gt"},
    {"Inclination (\xB0)", "Inc"},
    {"Inclination (\xC2\xB0)", "Inc"},
    {"Gravity Tool Face Angle (\xB0)", "GHS"},
    {"Gravity Tool Face Angle (\xC2\xB0)", "GHS"},
    {"Magnetic Tool Face Angle (\xB0)", "MHS"},
    {"Magnetic Tool Face Angle (\xC2\xB0)", "MHS"},
};

// The layout of the memory utility's text export and of the makers' programs
// that follow it: "Record#", then "Date" in the US form.
MemoryLasLayout numberedRecordLayout()
{
    // Record# is not written as a curve; dates are month first with four-digit years.
    MemoryLasLayout layout;
    layout.date_column = "Date";
    layout.date_format = "%m/%d/%Y %H:%M:%S";
    layout.skip_columns = {"Record#"};
    return layout;
}

// The input or the output variables of the tool's correction, in pair order.
std::vector<std::string> correctionVariables(const AbstractTool* tool, bool outputs)
{
    // Empty when there is no tool or it has no correction.
    std::vector<std::string> names;
    if (tool && tool->correction) {
        for (const CorrectionPair& pair : tool->correction->pairs())
            names.emplace_back(outputs ? pair.output : pair.input);
    }
    return names;
}

constexpr std::string_view kWprMarker = "Float - ATBHX;";
constexpr int WprPreambleLines = 9;

// Reads the WPR preamble: up to and including the marker line and the one
// after it; true when the marker was found. After 9 lines without it the
// records start with the next line.
bool skipWprPreamble(MemoryFileReader& reader)
{
    // At most 9 lines or up to the end of the file; the marker may stand anywhere in a line.
    for (int read = 0; read < WprPreambleLines && reader.hasData(); ++read) {
        const std::string_view line = reader.readLine();
        if (line.size() >= kWprMarker.size() && line.find(kWprMarker) != std::string_view::npos) {
            // The line after the marker is consumed as well, so the reader stands at the first
            // record.
            reader.readLine();
            return true;
        }
    }
    return false;
}

} // namespace

float HeaderedMemory::probe(MemoryFileReader& reader)
{
    // Only the first line is read, split at TAB; one missing required column scores 0.
    const std::span<const std::string_view> fields = reader.readFields('\t');
    for (const std::string_view name : requiredColumns()) {
        if (!MemoryFileReader::hasField(fields, name))
            return 0;
    }
    return recognisedScore();
}

bool HeaderedMemory::convert(MemoryFileReader& reader, QIODevice& out)
{
    return writeLasFromMemory(reader, out, layout());
}

std::vector<std::string_view> DirTensorMemory::requiredColumns() const
{
    return {"Record#", "Date"};
}

MemoryLasLayout DirTensorMemory::layout() const
{
    MemoryLasLayout layout = numberedRecordLayout();
    // Replaces the base list, which is why Record# is named again.
    layout.skip_columns = {"Record#", "Event", "Directional Flag Register", "Directional Sensor Fault Register"};
    layout.renames = kDirRenames;
    return layout;
}

std::vector<std::string_view> GammaTensorMemory::requiredColumns() const
{
    return {"Record#", "Gamma Counts"};
}

MemoryLasLayout GammaTensorMemory::layout() const
{
    MemoryLasLayout layout = numberedRecordLayout();
    // GR has no source column, so it is written only as -999.25.
    layout.renames = {{"Gamma Counts", "GRCNT"}};
    layout.extra_curves = {"GR"};
    return layout;
}

std::vector<std::string_view> ResKorvetMemory::requiredColumns() const
{
    return {"PH06H", "PH06L", "PH10H", "PH10L", "ATT06H", "ATT06L", "ATT10H", "ATT10L"};
}

MemoryLasLayout ResKorvetMemory::layout() const
{
    MemoryLasLayout layout;
    layout.date_column = "TIME";
    // Day first, unlike the numbered-record layout; the four TEMPR columns are dropped.
    layout.date_format = "%d/%m/%Y %H:%M:%S";
    layout.skip_columns = {"TEMPR1", "TEMPR2", "TEMPR3", "TEMPR4"};
    layout.extra_curves = correctionVariables(m_tool, true);
    return layout;
}

std::vector<std::string_view> ResCenterfireMemory::requiredColumns() const
{
    std::vector<std::string_view> inputs;
    // With no tool or no correction the list is empty, and probe then scores any file 1.
    if (m_tool && m_tool->correction) {
        for (const CorrectionPair& pair : m_tool->correction->pairs())
            inputs.push_back(pair.input); // views of the tool's constant pairs
    }
    return inputs;
}

MemoryLasLayout ResCenterfireMemory::layout() const
{
    MemoryLasLayout layout = numberedRecordLayout();
    layout.renames = {{"Gamma", "GRCNT"}};
    layout.extra_curves = {"GR"};
    // GR comes first, then the correction outputs in pair order.
    for (std::string& output : correctionVariables(m_tool, true))
        layout.extra_curves.push_back(std::move(output));
    return layout;
}

std::vector<std::string_view> ResVererMemory::requiredColumns() const
{
    return {"AL", "AH", "ALd", "AHd", "ALe", "AHe", "PL", "PH", "PLd", "PHd", "PLe", "PHe"};
}

MemoryLasLayout ResVererMemory::layout() const
{
    MemoryLasLayout layout = numberedRecordLayout();
    layout.extra_curves = correctionVariables(m_tool, true);
    return layout;
}

float ResWprMemory::probe(MemoryFileReader& reader)
{
    // Scores only 1 or 0: whether the marker appeared within 9 lines.
    return skipWprPreamble(reader) ? 1.0F : 0.0F;
}

bool ResWprMemory::convert(MemoryFileReader& reader, QIODevice& out)
{
    // The result is ignored: without the marker, up to 9 lines are passed over and the records
    // start after them.
    skipWprPreamble(reader);
    MemoryLasLayout layout;
    layout.has_header = false;
    layout.delimiter = ',';
    layout.date_column = "Date";
    layout.date_format = "%y/%m/%d %H:%M:%S";
    // No header line, so each record needs exactly these twelve comma-separated fields; the years
    // have two digits.
    layout.columns = {"RecNo", "Date", "TRX", "RTSX", "ATBHX", "PDBHX",
                      "ATBSHX", "PDBSHX", "ATBLX", "PDBLX", "ATBSLX", "PDBSLX"};
    layout.skip_columns = {"RecNo", "RTSX"};
    layout.extra_curves = correctionVariables(m_tool, true);
    return writeLasFromMemory(reader, out, layout);
}

std::vector<RankedMemoryReader> rankMemoryReaders(MemoryFileReader& file, const std::vector<AbstractTool*>& tools)
{
    std::vector<RankedMemoryReader> ranked;
    for (AbstractTool* tool : tools) {
        std::unique_ptr<ToolLasMemory> reader = tool->createMemory();
        if (!reader)
            continue;
        // Each probe starts at position 0; afterwards the file stays where the last probe stopped.
        file.seek(0);
        const float score = reader->probe(file);
        ranked.push_back({score, tool, std::move(reader)});
    }
    // Descending and stable. Example: a file with Record#, Date and Gamma Counts scores 1 for the
    // gamma reader and 0.95 for the directional one, which ranks second.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const RankedMemoryReader& a, const RankedMemoryReader& b) { return a.score > b.score; });
    return ranked;
}

} // namespace tool
