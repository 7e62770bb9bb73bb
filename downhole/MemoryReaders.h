#pragma once

#include "downhole/MemoryLasWriter.h"
#include "downhole/ToolLasMemory.h"

#include <memory>
#include <string_view>
#include <vector>

namespace tool {

class AbstractTool;

// A dump whose first line names its columns, TAB separated, as the memory
// utility's text export and most makers' programs write it. Recognised when
// that line holds every required column.
class HeaderedMemory : public ToolLasMemory {
public:
    explicit HeaderedMemory(AbstractTool* tool) : m_tool(tool) {}
    float probe(MemoryFileReader& reader) override;
    bool convert(MemoryFileReader& reader, QIODevice& out) override;

protected:
    virtual std::vector<std::string_view> requiredColumns() const = 0;
    virtual float recognisedScore() const { return 1; }
    virtual MemoryLasLayout layout() const = 0;

    AbstractTool* m_tool;
};

class DirTensorMemory final : public HeaderedMemory {
public:
    using HeaderedMemory::HeaderedMemory;

protected:
    std::vector<std::string_view> requiredColumns() const override;
    float recognisedScore() const override { return 0.95F; }
    MemoryLasLayout layout() const override;
};

class GammaTensorMemory final : public HeaderedMemory {
public:
    using HeaderedMemory::HeaderedMemory;

protected:
    std::vector<std::string_view> requiredColumns() const override;
    MemoryLasLayout layout() const override;
};

class ResKorvetMemory final : public HeaderedMemory {
public:
    using HeaderedMemory::HeaderedMemory;

protected:
    std::vector<std::string_view> requiredColumns() const override;
    MemoryLasLayout layout() const override;
};

class ResCenterfireMemory final : public HeaderedMemory {
public:
    using HeaderedMemory::HeaderedMemory;

protected:
    std::vector<std::string_view> requiredColumns() const override;
    MemoryLasLayout layout() const override;
};

class ResVererMemory final : public HeaderedMemory {
public:
    using HeaderedMemory::HeaderedMemory;

protected:
    std::vector<std::string_view> requiredColumns() const override;
    MemoryLasLayout layout() const override;
};

// The WPR maker's comma-separated export: a preamble of up to 9 lines ending
// with the line that holds "Float - ATBHX;" and one more, then the records.
class ResWprMemory final : public ToolLasMemory {
public:
    explicit ResWprMemory(AbstractTool* tool) : m_tool(tool) {}
    float probe(MemoryFileReader& reader) override;
    bool convert(MemoryFileReader& reader, QIODevice& out) override;

private:
    AbstractTool* m_tool;
};

// One reader with the score it gave a file.
struct RankedMemoryReader {
    float score = 0;
    AbstractTool* tool = nullptr;
    std::unique_ptr<ToolLasMemory> reader;
};

// Every tool's reader scored on the file (each from position 0), highest
// score first; equal scores keep the tools' order. Tools without reader are left out.
std::vector<RankedMemoryReader> rankMemoryReaders(MemoryFileReader& file, const std::vector<AbstractTool*>& tools);

} // namespace tool
