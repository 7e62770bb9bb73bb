// Requests of a bus client through the programming-box server to node 20 and
// its 100-byte replies back, on a FakeToolBus line paced at 9600 baud whose
// every node answers its polls. The figure is round trips per second; beside
// it the share of the time the line carried bytes (the fake's busy-line time,
// bytes × 10 / 9600), whose goal is 75 %: the memory copies of the downhole
// memory utility ride on this line.
#include "bench/BenchMain.h"
#include "boxserver/MainWindow.h"
#include "comm/QMixContext.h"
#include "comm/QMixFrame.h"
#include "comm/UvrTcpSocket.h"
#include "tests/support/FakeToolBus.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int roundTrips = 200;
constexpr double goalBusyPercent = 75;

QMixMessage replyTo(const QMixMessage&)
{
    return {"WCom01MPTx20", "Data=" + std::string(95, 'x')};
}

template <typename Condition>
void waitUntil(Condition done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

void BM_BoxServerRoundTrips(benchmark::State& state)
{
    testsupport::FakeToolBus bus;
    bus.setAnswerEveryNode(true);
    bus.addNode("20", [](const QMixMessage& request) { return std::vector<QMixMessage>{replyTo(request)}; });
    quint16 port = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    QSettings().setValue("qbus", QString::fromUtf8(QJsonDocument(QJsonObject{{"device", bus.portPath()}, {"master", true}})
                                                       .toJson(QJsonDocument::Compact)));
    QSettings().setValue("network", port);
    boxserver::MainWindow server;
    waitUntil([] { return qmixInstance()->isConnected(); });

    UvrTcpSocket client;
    std::uint64_t replies = 0;
    QObject::connect(&client, &UvrTcpSocket::receivedQBus, [&replies] { ++replies; });
    client.connectToHost(QHostAddress::LocalHost, port);
    client.waitForConnected(5000);
    const std::string request = encodeQMixFrame({"____20WCom01/?", "Data?"}, true);

    for (auto _ : state) {
        const qint64 busyAtStart = bus.busyUs();
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < roundTrips; ++i) {
            const std::uint64_t expected = replies + 1;
            client.sendBus("bench", request);
            waitUntil([&] { return replies >= expected; });
        }
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        const double busySeconds = double(bus.busyUs() - busyAtStart) / 1e6;
        state.SetIterationTime(seconds);
        state.counters["round_trips_per_s"] = double(roundTrips) / seconds;
        state.counters["line_busy_s"] = busySeconds;
        state.counters["elapsed_s"] = seconds;
        state.counters["busy_pct"] = 100 * busySeconds / seconds;
        state.counters["goal_busy_pct"] = goalBusyPercent;
    }
}
BENCHMARK(BM_BoxServerRoundTrips)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    // The settings of this run stay in a folder of its own.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setOrganizationName("UVK");
    QCoreApplication::setApplicationName("zuberan-bench");
    QApplication app(argc, argv);
    return runRegisteredBenchmarks(argc, argv);
}
