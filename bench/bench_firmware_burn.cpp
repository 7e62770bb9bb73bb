// A 32 KiB image erased, blank-checked, programmed and verified by the burn
// thread through a FakeBootloader paced at 115200 baud, on a two-wire line
// and on a one-wire line that echoes. The figure is image bytes per second
// from the erase request to the reset's answer; beside it the time the line
// carried bytes in that span (the fake's busy-line time, bytes × 10 / 115200)
// as a rate, and their ratio, whose goal is 90 %: turns follow without pause.
#include "bench/BenchMain.h"
#include "firmware/BootloaderLink.h"
#include "firmware/BurnThread.h"
#include "tests/support/FakeBootloader.h"
#include "tests/support/FirmwareFiles.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int imageSize = 32 * 1024;
constexpr uint32_t imageAddress = 0x1000;
constexpr double goalBusyPercent = 90;

// Each reading is a second later than the last: the power-up delay passes at once.
class HurryingClock : public LinkClock {
public:
    int64_t nanoseconds() const override { return m_now += linkMilliseconds(1000); }

private:
    mutable std::atomic<int64_t> m_now{0};
};

QByteArray image()
{
    QByteArray bytes;
    for (int i = 0; i < imageSize; ++i)
        bytes += char((i * 7 + i / 256) % 255);
    return bytes;
}

void BM_BurnImage(benchmark::State& state)
{
    const bool echo = state.range(0) != 0;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("image.txt"));
    if (!testsupport::makeFirmwareFile(file, {"--device", "0x300", "--baudrate", "115200", "--link", echo ? "1" : "0",
                                              "--data", QStringLiteral("%1:").arg(imageAddress) + QString::fromLatin1(image().toHex())})) {
        state.SkipWithError("make_firmware.py failed");
        return;
    }
    testsupport::storeFirmwareTestKey();

    for (auto _ : state) {
        testsupport::FakeBootloader board;
        board.setEcho(echo);
        QObject sink;
        firmware::BurnThread thread(&sink, std::make_shared<HurryingClock>());
        thread.start(board.portPath(), file);
        thread.wait();
        QCoreApplication::removePostedEvents(&sink);

        const auto requests = board.requests();
        const auto erase = std::find_if(requests.begin(), requests.end(),
                                        [](const auto& request) { return request.command == firmware::CommandErase; });
        if (erase == requests.end() || requests.back().command != firmware::CommandReset
            || board.memory(imageAddress, imageSize) != image()) {
            state.SkipWithError("the image did not reach the board");
            return;
        }
        qint64 busyBytes = 0;
        for (auto request = erase; request != requests.end(); ++request)
            busyBytes += request->bytes.size() + request->answerSize;
        const double seconds = double(requests.back().answerEndUs - erase->startUs) / 1e6;
        const double busySeconds = double(busyBytes * board.byteTimeUs()) / 1e6;
        state.SetIterationTime(seconds);
        state.counters["image_bytes_per_s"] = imageSize / seconds;
        state.counters["line_bytes_per_s_reference"] = imageSize / busySeconds;
        state.counters["busy_pct"] = 100 * busySeconds / seconds;
        state.counters["goal_busy_pct"] = goalBusyPercent;
    }
}
BENCHMARK(BM_BurnImage)->Arg(0)->Arg(1)->ArgName("echo")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    // The settings of this run stay in a folder of its own.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QCoreApplication::setOrganizationName("UVK");
    QCoreApplication::setApplicationName("orrimex-bench");
    QCoreApplication app(argc, argv);
    return runRegisteredBenchmarks(argc, argv);
}
