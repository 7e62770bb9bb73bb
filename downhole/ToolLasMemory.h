#pragma once

#include <QIODevice>

namespace tool {

struct MemoryFileReader;

// Reader of one tool's memory dump files, converting them to LAS 2.0 text.
class ToolLasMemory {
public:
    virtual ~ToolLasMemory() = default;
    // How well this reader knows the file, read from the current position:
    // 0 when it cannot read it, 0.9 or more only when it recognises it.
    virtual float probe(MemoryFileReader& reader) = 0;
    // Writes the whole LAS text to out and returns true, or returns false with
    // the operator's message in reader.message. The caller seeks to 0 first.
    virtual bool convert(MemoryFileReader& reader, QIODevice& out) = 0;
};

} // namespace tool
