// Tool-bus messages from a client through the bus server to a loop-back tool
// transport and back, with a second subscribed client receiving the fan-out.
#include "bench/BenchMain.h"
#include "comm/QMixFrame.h"
#include "comm/UvrTcpServer.h"
#include "comm/UvrTcpSocket.h"
#include "tests/support/FakeToolTransport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

// These targets are printed beside the measured figures as counters; nothing compares them or
// enforces them.
constexpr double goalMessagesPerSecond = 20000;
constexpr double goalMedianRoundTripUs = 1000;

// A server with its loop-back tool, a requesting client and a subscriber.
struct BusRig {
    testsupport::FakeToolTransport tool;
    UvrTcpServer server{"Velmora", nullptr, 0};
    UvrTcpSocket requester;
    UvrTcpSocket subscriber;
    std::uint64_t replies = 0;
    std::uint64_t fanOut = 0;
    // The request is encoded once and sent unchanged by both benchmarks.
    const std::string request = encodeQMixFrame({"MPTx20WCom01/?", "Flow?"}, true);

    BusRig()
    {
        tool.setEchoAll(true);
        server.listen(0);
        // replies counts bus frames reaching the requester and fanOut those reaching the
        // subscriber. The benchmarks read both as differences from a snapshot.
        QObject::connect(&requester, &UvrTcpSocket::receivedQBus, [this] { ++replies; });
        QObject::connect(&subscriber, &UvrTcpSocket::receivedQBus, [this] { ++fanOut; });
        for (UvrTcpSocket* socket : {&requester, &subscriber}) {
            socket->connectToHost(QHostAddress::LocalHost, server.serverPort());
            socket->waitForConnected(3000);
        }
        subscriber.send("bench", "subscribe_tool=1");
        // Benchmarks start only once the server lists both clients and the subscriber has taken in
        // one frame after its subscribe request.
        waitUntil([this] { return server.clients().size() == 2 && subscriber.framesIn() == 1; });
    }

    template <typename Condition>
    static void waitUntil(Condition done)
    {
        // There is no timeout: a condition that never holds blocks here for good, handling events
        // as they arrive.
        while (!done())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
};

// Lives in main, between the application object's birth and death.
BusRig* currentRig = nullptr;

// The reference is valid only while main's rig lives, which spans every benchmark run.
BusRig& rig()
{
    return *currentRig;
}

void BM_BusThroughput(benchmark::State& state)
{
    BusRig& bus = rig();
    const std::uint64_t batch = std::uint64_t(state.range(0));
    // At most 64 requests are in flight. With a batch of 2000, 64 go out first and each reply lets
    // one more go.
    const std::uint64_t window = 64;
    QElapsedTimer clock;
    std::uint64_t total = 0;
    qint64 elapsedNs = 0;
    for (auto _ : state) {
        const std::uint64_t repliesAtStart = bus.replies;
        const std::uint64_t fanOutAtStart = bus.fanOut;
        clock.start();
        std::uint64_t sent = 0;
        // An iteration ends only when both the replies and the subscriber's copies reach the
        // batch, so the fan-out is timed too.
        while (bus.replies - repliesAtStart < batch || bus.fanOut - fanOutAtStart < batch) {
            while (sent < batch && sent - (bus.replies - repliesAtStart) < window) {
                bus.requester.sendBus("bench", bus.request);
                ++sent;
            }
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        elapsedNs += clock.nsecsElapsed();
        total += batch;
    }
    const double seconds = double(elapsedNs) / 1e9;
    // The rate counts replies only, over the loop's own clock: 2000 per iteration in 0.1 s gives
    // 20000 per second.
    state.counters["msg_per_s"] = benchmark::Counter(double(total) / seconds);
    state.counters["goal_msg_per_s"] = goalMessagesPerSecond;
}
BENCHMARK(BM_BusThroughput)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BusRoundTrip(benchmark::State& state)
{
    BusRig& bus = rig();
    std::vector<double> roundTripsUs;
    QElapsedTimer clock;
    for (auto _ : state) {
        const std::uint64_t expected = bus.replies + 1;
        clock.start();
        bus.requester.sendBus("bench", bus.request);
        BusRig::waitUntil([&] { return bus.replies >= expected; });
        // Each sample times one request alone, from the send until its reply is counted.
        roundTripsUs.push_back(double(clock.nsecsElapsed()) / 1000.0);
    }
    // The subscriber's copies are still on their way; let them arrive.
    BusRig::waitUntil([&] { return bus.fanOut >= bus.replies; });
    // The partial sort places the median at index size/2. With 5000 samples that is index 2500,
    // the upper of the two middle ones.
    std::nth_element(roundTripsUs.begin(), roundTripsUs.begin() + roundTripsUs.size() / 2, roundTripsUs.end());
    state.counters["median_rtt_us"] = roundTripsUs[roundTripsUs.size() / 2];
    state.counters["goal_median_rtt_us"] = goalMedianRoundTripUs;
}
BENCHMARK(BM_BusRoundTrip)->Iterations(5000)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The application is made before the rig and, being declared first, is destroyed after it, as
    // the server and sockets run on its event loop.
    QCoreApplication app(argc, argv);
    BusRig bus;
    currentRig = &bus;
    return runRegisteredBenchmarks(argc, argv);
}
