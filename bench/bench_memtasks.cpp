// The PC's cost of one block reply of a copy: the hub hands it to the tool
// link, which tokenizes and parses it, gives it to the copy task (missing
// blocks only, one block per request), stores it in the document and shows
// the progress, with the file table on screen. The file already holds 1,000
// or 131,072 blocks of 128 bytes (16 MB). Beside it: one block's time on the
// 38,400-baud line, and tokenizing and parsing the reply alone. The goal is
// under 1 ms per reply with 131,072 blocks held, and at most twice the cost
// with 1,000.
#include "bench/BenchMain.h"
#include "comm/QMixContext.h"
#include "comm/QMixToken.h"
#include "memutil/AbstractTaskHander.h"
#include "memutil/DownholeMemory.h"
#include "memutil/RecorderReply.h"
#include "memutil/ToolConnection.h"

#include <QApplication>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <cstdint>
#include <memory>

namespace {

constexpr std::uint32_t kBlockSize = 128;
// 10 bits a byte at 38,400 baud, with the frame around the block.
constexpr double kLineMsRaw = 45.0;
constexpr double kLineMsHex = 80.0;
constexpr double kGoalMs = 1.0;

// The tool side of the hub: requests are dropped, replies are handed in.
class BenchBus : public QMixDeviceHandler {
public:
    BenchBus() { setConnected(true); }
    ~BenchBus() override { setConnected(false); }
    bool send(const QMixMessage&) override { return true; }
    void arrive(const QMixMessage& message) { deliver(message); }
};

QByteArray longStatus(std::uint32_t blocks)
{
    QByteArray block(66, '\0');
    const auto put = [&block](int offset, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            block[offset + i] = char(value >> (8 * (bytes - 1 - i)));
    };
    put(8, 0x0001, 2);
    put(18, kBlockSize, 2);
    put(24, blocks - 1, 4);
    put(50, blocks * kBlockSize, 4);
    return block;
}

std::string blockReply(std::uint32_t number, const std::string& hex)
{
    return fmt::format("Rcdr(GAMA/B:{:08X}|${}|)", number, hex);
}

void setLineCounters(benchmark::State& state)
{
    state.counters["goal_ms"] = kGoalMs;
    state.counters["line_ms_raw"] = kLineMsRaw;
    state.counters["line_ms_hex"] = kLineMsHex;
}

void BM_BlockReplyThroughTheCopy(benchmark::State& state)
{
    const auto held = std::uint32_t(state.range(0));
    // Room for every reply the run may take.
    const std::uint32_t total = held + 100000;
    auto memory = std::make_shared<memutil::DownholeMemory>();
    memory->toolInfo().setRecorderType(0);
    memory->setStatus("GAMA", longStatus(total));
    const QByteArray bytes(kBlockSize, '\x5A');
    std::map<std::uint32_t, QByteArray> blocks;
    for (std::uint32_t n = 0; n < held; ++n)
        blocks.emplace_hint(blocks.end(), n, bytes);
    memory->replaceBlocks("GAMA", std::move(blocks));

    BenchBus bus;
    QTableView table;
    table.setModel(memory.get());
    table.resize(825, 400);
    table.show();
    memutil::ToolConnection connection(memory);
    connection.setPeriods({600000, 600000});
    connection.startTask(memutil::TaskCopyMissedBlocks, {"GAMA"});
    const std::string address = "MAcc01MPTx20";
    bus.arrive({address, "Rcdr(GAMA/S|$" + longStatus(total).toHex().toUpper().toStdString() + "|)"});
    QCoreApplication::processEvents();

    const std::string hex = bytes.toHex().toUpper().toStdString();
    std::uint32_t next = held;
    for (auto _ : state) {
        bus.arrive({address, blockReply(next++, hex)});
        QCoreApplication::processEvents();
    }
    if (memory->findItem("GAMA")->heldBlockCount() != next)
        state.SkipWithError("blocks were not stored");
    connection.startTask(memutil::TaskStop, {});
    setLineCounters(state);
}

void BM_TokenizeAndParseAlone(benchmark::State& state)
{
    const std::string text = blockReply(1234, QByteArray(kBlockSize, '\x5A').toHex().toUpper().toStdString());
    for (auto _ : state) {
        const QMixTokenList tokens = tokenizeQMixText(text);
        memutil::RecorderReply reply;
        if (const QMixToken* recorder = findQMixToken(tokens, "Rcdr"))
            memutil::parseRecorderReply(recorder->value, reply);
        benchmark::DoNotOptimize(reply);
    }
    setLineCounters(state);
}

} // namespace

BENCHMARK(BM_BlockReplyThroughTheCopy)->Arg(1000)->Arg(131072)->Unit(benchmark::kMillisecond)->Iterations(2000);
BENCHMARK(BM_TokenizeAndParseAlone)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarksIn<QApplication>(argc, argv);
}
