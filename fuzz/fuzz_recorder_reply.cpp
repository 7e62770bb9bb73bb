// Recorder replies: each line of the input is one reply of a tool (its type
// from the first byte), read by the reply parser and fed to the information
// task as the tool link would. Nothing undefined; the parser's parts stay
// within the reply, and the memory model stays consistent.
#include "FuzzCheck.h"

#include "comm/QMixToken.h"
#include "memutil/DownholeMemory.h"
#include "memutil/RecorderReply.h"
#include "memutil/ToolGetInfoHandler.h"

#include <QApplication>

#include <cstdint>
#include <memory>
#include <string_view>

namespace {

// Builds one QApplication on the first call and reuses it after; argc and argv are static because
// QApplication keeps referring to them for its whole life.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_recorder_reply";
    static char* argv[] = {name, nullptr};
    // The offscreen platform is chosen before the application is built, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
}

void checkParse(std::string_view text, memutil::RecorderReply& reply)
{
    const bool parsed = memutil::parseRecorderReply(text, reply);
    // Whatever the parser keeps (name, value or data) is never longer than the line it was given.
    fuzzRequire(reply.name.size() <= text.size() && reply.value.size() <= text.size());
    fuzzRequire(std::size_t(reply.data.size()) <= text.size());
    // A refused line leaves the reply wholly empty.
    if (!parsed)
        fuzzRequire(reply.name.empty() && reply.value.empty() && reply.data.isEmpty());
}

void checkModel(const memutil::DownholeMemory& memory)
{
    // Content is built only for items of at most 1 MiB, the size taken in 64 bits.
    constexpr std::uint64_t checkedContent = 1 << 20;
    for (int row = 0; row < memory.rowCount(); ++row) {
        const memutil::DownholeMemory::Item* item = memory.itemAt(row);
        fuzzRequire(item != nullptr);
        for (int column = 0; column < memory.columnCount(); ++column)
            memory.index(row, column).data(Qt::DisplayRole);
        // An item whose status is unknown holds no blocks and no bytes.
        if (!item->statusKnown)
            fuzzRequire(item->blockCount == 0 && item->bytes == 0);
        if (std::uint64_t(item->blockCount) * item->blockSize <= checkedContent) {
            const auto content = item->data();
            fuzzRequire(content && std::uint64_t(content->size()) == std::uint64_t(item->blockCount) * item->blockSize);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceQtMessages();
    ensureApplication();
    // The first byte is read below, so an empty input stops here.
    if (size == 0)
        return 0;
    auto memory = std::make_shared<memutil::DownholeMemory>();
    // The first byte picks one of five recorder types: 7 gives type 2.
    memory->toolInfo().setRecorderType(data[0] % 5);
    memutil::ToolGetInfoHandler task(memory, nullptr);
    task.step(false);
    std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    while (!input.empty() && !task.isDone()) {
        // Without a newline, find gives npos and the line runs to the end; the prefix removed is
        // clamped, so for "ab" (end 2) just two bytes go.
        const std::size_t end = std::min(input.find('\n'), input.size());
        const std::string_view line = input.substr(0, end);
        input.remove_prefix(std::min(end + 1, input.size()));

        const QMixTokenList tokens = tokenizeQMixText(line);
        memutil::RecorderReply reply;
        checkParse(line, reply);
        // The whole line was parsed only to check the parser; the reply is emptied so that only
        // the recorder token's value fills it.
        reply.clear();
        if (const QMixToken* recorder = findQMixToken(tokens, memory->toolInfo().recorderItem))
            if (!memutil::parseRecorderReply(recorder->value, reply))
                reply.clear();
        // A reply the task takes moves it on with false, one it does not with true.
        if (task.handleReply(tokens, reply))
            task.step(false);
        else
            task.step(true);
        checkModel(*memory);
    }
    return 0;
}
