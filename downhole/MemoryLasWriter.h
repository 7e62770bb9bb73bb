#pragma once

#include "downhole/MemoryFileReader.h"

#include <QIODevice>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tool {

// The text layout of a memory dump, as its reader describes it.
struct MemoryLasLayout {
    bool has_header = true;       // the first line read holds the column names
    char delimiter = '\t';
    std::string date_column;      // source column of the record time
    std::string date_format;      // its strptime format
    std::vector<std::string> columns;      // the column names when there is no header line
    std::vector<std::string> extra_curves; // appended after the source columns, always -999.25
    std::vector<std::string_view> skip_columns;
    std::vector<std::pair<std::string_view, std::string_view>> renames; // source name, mnemonic
};

// One LAS curve while writing: a source column, or -1 for an extra curve.
struct MemoryLasCurve {
    int64_t source = -1;
    std::string mnemonic; // as the LAS import reads it back, and unlike every other curve's
};

// Converts the rest of the file into LAS 2.0 text. Fewer than two columns:
// false, "Error: invalid source file." and nothing written. Record lines with
// the wrong number of fields are left out, and fields that are no finite
// number are written as -999.25, as are record times that cannot be read; all
// are counted: when any were, the result is still true and message says how many.
bool writeLasFromMemory(MemoryFileReader& reader, QIODevice& out, const MemoryLasLayout& layout);

} // namespace tool
