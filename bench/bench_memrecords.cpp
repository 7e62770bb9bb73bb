// Decoding copied memory files for the record viewer and the text export:
// a 1 MB gama file (standard recorder, about 466,000 rows of 3 cells), a
// 1 MB cdir file (about 29,000 rows of 10 cells) and a 1 MB dird file (about
// 27,600 rows of 12 cells, angles converted and registers as text). Shown: the parse alone into
// a row vector, the viewer's table on screen (decode, model, view), and the
// text export, beside a plain QFile write of the same text. Goals: the table
// within 1 s, the export at least 20 MB/s of text.
#include "bench/BenchMain.h"
#include "memutil/DownholeMemory.h"
#include "memutil/MemView.h"
#include "memutil/records/RecordTable.h"
#include "memutil/records/RecordTextExport.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

constexpr std::uint32_t kBlock = 128;
constexpr std::uint32_t kBlocks = 8192;   // 1 MB
constexpr std::uint32_t kDirdRecord = 38;
constexpr std::uint32_t kDirdFloatsEnd = 36;
constexpr double kTableGoalS = 1.0;
constexpr double kExportGoalMBps = 20.0;

void putWord(QByteArray& bytes, qsizetype at, std::uint32_t value, int size)
{
    for (int i = size - 1; i >= 0; --i, value >>= 8)
        bytes[at + i] = char(value & 0xFF);
}

std::uint32_t recordSizeOf(const std::string& type)
{
    return type == "dird" ? kDirdRecord : 36;
}

// One megabyte of records of the type: every gama entry a count a second
// on, every cdir and dird value a float, the dird registers after them.
QByteArray recordBytes(const std::string& type)
{
    const std::uint32_t size = recordSizeOf(type);
    const qsizetype floatsEnd = type == "dird" ? kDirdFloatsEnd : size;
    QByteArray bytes(qsizetype(kBlock) * kBlocks, char(0xFF));
    for (qsizetype at = 0; at + size <= bytes.size(); at += size) {
        const auto n = std::uint32_t(at / size);
        putWord(bytes, at, (24u << 9) | (3u << 5) | (1 + n / 2000 % 28), 2);
        putWord(bytes, at + 2, ((n / 60 % 24) << 11) | ((n % 60) << 5) | (n % 30), 2);
        for (qsizetype i = at + 4; i < at + floatsEnd; i += type == "gama" ? 2 : 4) {
            if (type == "gama")
                putWord(bytes, i, 0x0100 | std::uint32_t(i % 200), 2);
            else
                putWord(bytes, i, 0x3F800000u + std::uint32_t(i * 977 % 0x7FFFFF), 4);
        }
        if (type == "dird")
            putWord(bytes, at + floatsEnd, std::uint32_t(n % 0x10000), 2);
    }
    return bytes;
}

struct RecordFile {
    explicit RecordFile(const std::string& type) : name(type)
    {
        QByteArray status(66, '\0');
        putWord(status, 8, 0x0001, 2);
        putWord(status, 14, recordSizeOf(type), 2);
        putWord(status, 18, kBlock, 2);
        putWord(status, 24, kBlocks - 1, 4);
        putWord(status, 46, kBlock * kBlocks / recordSizeOf(type), 4);
        putWord(status, 50, kBlock * kBlocks, 4);
        memory->setStatus(name, status);
        const QByteArray bytes = recordBytes(type);
        std::map<std::uint32_t, QByteArray> blocks;
        for (std::uint32_t n = 0; n < kBlocks; ++n)
            blocks.emplace(n, bytes.mid(qsizetype(n) * kBlock, kBlock));
        memory->replaceBlocks(name, std::move(blocks));
    }

    const memutil::DownholeMemory::Item& item() const { return *memory->findItem(name); }

    std::string name;
    std::shared_ptr<memutil::DownholeMemory> memory = std::make_shared<memutil::DownholeMemory>();
};

const char* typeOf(const benchmark::State& state)
{
    static const char* const types[] = {"gama", "cdir", "dird"};
    return types[state.range(0)];
}

void BM_ParseIntoRows(benchmark::State& state)
{
    const RecordFile file(typeOf(state));
    std::size_t rows = 0;
    for (auto _ : state)
        rows = memutil::decodeRecords(file.item()).rows.size();
    state.counters["rows"] = double(rows);
    state.counters["goal_s"] = kTableGoalS;
}

void BM_ViewerTable(benchmark::State& state)
{
    const RecordFile file(typeOf(state));
    memutil::MemView view(file.memory);
    view.resize(900, 600);
    view.show();
    for (auto _ : state) {
        view.showFile(file.name);
        QCoreApplication::processEvents();
    }
    state.counters["goal_s"] = kTableGoalS;
}

void setTextCounters(benchmark::State& state, qint64 bytes)
{
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["text_MB"] = double(bytes) / 1e6;
    state.counters["goal_MBps"] = kExportGoalMBps;
}

void BM_TextExport(benchmark::State& state)
{
    const RecordFile file(typeOf(state));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    for (auto _ : state)
        memutil::exportRecordsText(file.item(), path);
    setTextCounters(state, QFile(path).size());
}

void BM_QFileWriteOfTheSameText(benchmark::State& state)
{
    const RecordFile file(typeOf(state));
    QByteArray text;
    QBuffer buffer(&text);
    buffer.open(QIODevice::WriteOnly);
    memutil::writeRecordsText(memutil::decodeRecords(file.item()), buffer);
    QTemporaryDir dir;
    for (auto _ : state) {
        QFile out(dir.filePath(QStringLiteral("plain.txt")));
        out.open(QIODevice::WriteOnly);
        out.write(text);
    }
    setTextCounters(state, text.size());
}

} // namespace

// Argument 0: gama, 1: cdir, 2: dird.
BENCHMARK(BM_ParseIntoRows)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewerTable)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextExport)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QFileWriteOfTheSameText)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarksIn<QApplication>(argc, argv);
}
