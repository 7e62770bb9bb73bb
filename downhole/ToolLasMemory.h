#pragma once

namespace tool {

// Reader of a tool's memory dump files, converting them to LAS 2.0 text.
// No tool has one yet: every createMemory() gives null.
class ToolLasMemory {
public:
    virtual ~ToolLasMemory() = default;
};

} // namespace tool
