// The memory tasks on replies of any shape: the input is cut into lines, each
// one message from the tool bus (its first byte picks the sending node: the
// recorder, another tool or the PC side). The lines before the first "==" go to
// the information task; each line "==" starts a copy of every file in the
// document (whole, or missing blocks only: by its third character, 'c' or 'm',
// or else by the first byte of the input), which takes the lines after it, so
// that a later copy finds the blocks of an earlier one (a block cut short asked
// for again, a whole copy over blocks held); a line "!" is a time-out. Nothing
// undefined; blocks land only in the file a reply from the recorder names; a
// whole copy leaves the blocks a file held as they were unless every block of
// the file came whole; a copy of the missing blocks changes a held block only
// by bytes that begin with it; no copy stores an empty block; every block a
// copy stores came between two agreeing reads of one block of its file, the
// first of them whole (the later one after it), as a tool that records the
// file anew would change that block past a header both recordings share; no
// request carries a name that would change the call.
#include "FuzzCheck.h"

#include "base/AsciiText.h"
#include "comm/QMixContext.h"
#include "memutil/AbstractTaskHander.h"
#include "memutil/DownholeMemory.h"
#include "memutil/RecorderReply.h"
#include "memutil/RecorderRequest.h"
#include "memutil/ToolConnection.h"

#include <QApplication>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_memtasks";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
}

// The tool bus as the tasks see it: what they send is kept, what the input
// holds arrives.
class FuzzBus : public QMixDeviceHandler {
public:
    FuzzBus() { setConnected(true); }
    ~FuzzBus() override { setConnected(false); }

    bool send(const QMixMessage& message) override
    {
        sent.push_back(message);
        return true;
    }
    void arrive(const QMixMessage& message) { deliver(message); }

    std::vector<QMixMessage> sent;
};

struct Held {
    std::size_t blocks;
    std::uint64_t bytes;
};

std::map<std::string, Held> heldBlocks(const memutil::DownholeMemory& memory)
{
    std::map<std::string, Held> held;
    for (int row = 0; const memutil::DownholeMemory::Item* item = memory.itemAt(row); ++row)
        held[item->name] = {item->blocks.size(), item->copiedBytes()};
    return held;
}

// The recorder's node with its type letters filled in, as a tool would send.
std::string recorderSource(const memutil::ToolInfo& tool)
{
    std::string node(tool.recorderNode());
    for (char& c : node)
        if (c == '_')
            c = 'X';
    return "MAcc01" + node;
}

std::string sourceOf(char selector, const memutil::ToolInfo& tool)
{
    switch (static_cast<unsigned char>(selector) % 3) {
    case 0: return recorderSource(tool);
    case 1: return "MAcc01MPTx21";
    default: return "MAcc01WCom01";
    }
}

// The file a reply from the recorder speaks of; empty for other nodes or
// replies without a recorder part.
std::string repliedName(const QMixMessage& message, const memutil::ToolInfo& tool)
{
    if (message.address != recorderSource(tool))
        return {};
    const QMixTokenList tokens = tokenizeQMixText(message.text);
    const QMixToken* recorder = findQMixToken(tokens, tool.recorderItem);
    memutil::RecorderReply reply;
    if (!recorder || !memutil::parseRecorderReply(recorder->value, reply))
        return {};
    return reply.name;
}

using Blocks = std::map<std::uint32_t, QByteArray>;

std::map<std::string, Blocks> blocksOf(const memutil::DownholeMemory& memory)
{
    std::map<std::string, Blocks> blocks;
    for (int row = 0; const memutil::DownholeMemory::Item* item = memory.itemAt(row); ++row)
        blocks[item->name] = item->blocks;
    return blocks;
}

// The blocks of one file a copy was sent, in the order they came.
struct BlockRead {
    std::uint32_t number;
    QByteArray bytes;
};
using BlockReads = std::vector<BlockRead>;
// File names are one whatever their case.
struct IgnoringCase {
    bool operator()(const std::string& a, const std::string& b) const { return lessIgnoringCase(a, b); }
};
using ReadsByFile = std::map<std::string, BlockReads, IgnoringCase>;

// A block reply from the recorder: its file and the block.
std::optional<std::pair<std::string, BlockRead>> blockReply(const QMixMessage& message, const memutil::ToolInfo& tool)
{
    if (message.address != recorderSource(tool))
        return std::nullopt;
    const QMixTokenList tokens = tokenizeQMixText(message.text);
    const QMixToken* recorder = findQMixToken(tokens, tool.recorderItem);
    memutil::RecorderReply reply;
    if (!recorder || !memutil::parseRecorderReply(recorder->value, reply) || reply.command != 'B')
        return std::nullopt;
    const std::optional<std::uint32_t> number = integerPrefix<std::uint32_t>(reply.value, 16);
    if (!number)
        return std::nullopt;
    return std::pair{reply.name, BlockRead{*number, reply.data}};
}

// For each read r, the last later read that agrees with a whole read at or
// before r: the same block, beginning with the bytes that read brought. Read
// r came between those two. A read cut short agrees with a new recording
// that begins its blocks as the old one did, so it shows nothing.
std::vector<std::size_t> agreeingReach(const BlockReads& reads, const memutil::DownholeMemory::Item& item)
{
    std::vector<std::size_t> reach(reads.size(), 0);
    for (std::size_t i = 0; i < reads.size(); ++i) {
        const bool whole = !reads[i].bytes.isEmpty() && std::uint64_t(reads[i].bytes.size()) >= item.wholeBlockLength(reads[i].number);
        for (std::size_t j = i + 1; j < reads.size() && whole; ++j)
            if (reads[j].number == reads[i].number && reads[j].bytes.startsWith(reads[i].bytes))
                reach[i] = j;
    }
    for (std::size_t r = 1; r < reads.size(); ++r)
        reach[r] = std::max(reach[r], reach[r - 1]);
    return reach;
}

// Every block a copy stored or changed since `before` came between two
// agreeing reads of one block of its file.
void checkShownOneRecording(const std::map<std::string, Blocks>& before, const memutil::DownholeMemory& memory,
                            const ReadsByFile& reads)
{
    for (const auto& [name, after] : blocksOf(memory)) {
        const auto was = before.find(name);
        const auto read = reads.find(name);
        std::vector<std::size_t> reach;
        for (const auto& [number, bytes] : after) {
            if (was != before.end())
                if (const auto held = was->second.find(number); held != was->second.end() && held->second == bytes)
                    continue;
            fuzzRequire(read != reads.end());
            const BlockReads& came = read->second;
            if (reach.empty())
                reach = agreeingReach(came, *memory.findItem(name));
            bool between = false;
            for (std::size_t r = 0; r < came.size() && !between; ++r)
                between = came[r].number == number && came[r].bytes == bytes && reach[r] > r;
            fuzzRequire(between);
        }
    }
}

// A whole copy gives way to the blocks held before only with every block of the file.
void checkWholeCopyReplacedOnlyWhole(const std::map<std::string, Blocks>& heldBefore, const memutil::DownholeMemory& memory)
{
    for (const auto& [name, before] : heldBefore) {
        const memutil::DownholeMemory::Item* item = memory.findItem(name);
        if (item && !before.empty())
            fuzzRequire(item->blocks == before || item->heldBlockCount() == item->blockCount);
    }
}

// What a message of the copy stored: a block no copy stores empty, and a copy
// of the missing blocks keeps every held byte.
void checkStoredBlocks(const std::map<std::string, Blocks>& before, const memutil::DownholeMemory& memory, bool missedOnly)
{
    for (const auto& [name, after] : blocksOf(memory)) {
        const auto was = before.find(name);
        for (const auto& [number, bytes] : after) {
            const QByteArray* held = nullptr;
            if (was != before.end())
                if (const auto found = was->second.find(number); found != was->second.end())
                    held = &found->second;
            fuzzRequire(held || !bytes.isEmpty());
            if (held && missedOnly)
                fuzzRequire(bytes.startsWith(*held));
        }
        if (missedOnly && was != before.end())
            for (const auto& [number, bytes] : was->second)
                fuzzRequire(after.contains(number));
    }
}

void checkRequests(const std::vector<QMixMessage>& sent, const memutil::ToolInfo& tool)
{
    const std::string call = tool.recorderItem + '(';
    for (const QMixMessage& message : sent) {
        const std::string_view text = message.text;
        if (!text.starts_with(call))
            continue;
        fuzzRequire(text.ends_with(')'));
        const std::string_view argument = text.substr(call.size(), text.size() - call.size() - 1);
        const std::size_t slash = argument.find('/');
        fuzzRequire(slash != std::string_view::npos && argument.find('/', slash + 1) == std::string_view::npos);
        const std::string_view name = argument.substr(0, slash);
        fuzzRequire(name.empty() || memutil::isRequestableFileName(name));
        fuzzRequire(memutil::isRequestableFileName(argument.substr(slash + 1)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceQtMessages();
    ensureApplication();
    if (size == 0)
        return 0;
    auto memory = std::make_shared<memutil::DownholeMemory>();
    memory->toolInfo().setRecorderType(data[0] % 5);
    const int defaultCopy = (data[0] & 0x80) ? memutil::TaskCopyMissedBlocks : memutil::TaskCopyFiles;
    FuzzBus bus;
    {
        memutil::ToolConnection connection(memory);
        connection.setPeriods({0, 0});
        connection.startTask(memutil::TaskInformation, {});
        bool copying = false;
        bool missedOnly = false;
        ReadsByFile copyReads;
        std::optional<std::map<std::string, Blocks>> heldBeforeWholeCopy;
        std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
        while (!input.empty()) {
            const std::size_t end = std::min(input.find('\n'), input.size());
            const std::string_view line = input.substr(0, end);
            input.remove_prefix(std::min(end + 1, input.size()));
            if (line.starts_with("==") && line.size() <= 3) {
                // The copy before ends here, whatever it was waiting for.
                if (heldBeforeWholeCopy)
                    checkWholeCopyReplacedOnlyWhole(*heldBeforeWholeCopy, *memory);
                copying = true;
                const int copyTask = line == "==c" ? memutil::TaskCopyFiles
                                   : line == "==m" ? memutil::TaskCopyMissedBlocks
                                                   : defaultCopy;
                missedOnly = copyTask == memutil::TaskCopyMissedBlocks;
                copyReads.clear();
                heldBeforeWholeCopy.reset();
                if (copyTask == memutil::TaskCopyFiles)
                    heldBeforeWholeCopy = blocksOf(*memory);
                std::vector<std::string> names;
                for (int row = 0; const memutil::DownholeMemory::Item* item = memory->itemAt(row); ++row)
                    names.push_back(item->name);
                connection.startTask(copyTask, names);
                continue;
            }
            if (line == "!") {
                const std::map<std::string, Blocks> blocksBefore = blocksOf(*memory);
                QCoreApplication::processEvents();
                if (copying)
                    checkShownOneRecording(blocksBefore, *memory, copyReads);
                continue;
            }
            if (line.empty())
                continue;
            const QMixMessage message{sourceOf(line.front(), memory->toolInfo()), std::string(line.substr(1))};
            const std::map<std::string, Held> before = heldBlocks(*memory);
            const std::map<std::string, Blocks> blocksBefore = copying ? blocksOf(*memory) : std::map<std::string, Blocks>{};
            const std::string named = repliedName(message, memory->toolInfo());
            if (auto block = blockReply(message, memory->toolInfo()); block && copying)
                copyReads[block->first].push_back(std::move(block->second));
            bus.arrive(message);
            if (!copying)
                continue;
            checkStoredBlocks(blocksBefore, *memory, missedOnly);
            checkShownOneRecording(blocksBefore, *memory, copyReads);
            for (const auto& [name, held] : heldBlocks(*memory)) {
                const auto was = before.find(name);
                if (!named.empty() && equalsIgnoringCase(name, named))
                    continue;
                fuzzRequire(was != before.end() && was->second.blocks == held.blocks && was->second.bytes == held.bytes);
            }
        }
        if (heldBeforeWholeCopy)
            checkWholeCopyReplacedOnlyWhole(*heldBeforeWholeCopy, *memory);
        checkRequests(bus.sent, memory->toolInfo());
        connection.startTask(memutil::TaskStop, {});
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
