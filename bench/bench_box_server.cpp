// Requests of a bus client through the programming-box server to node 20 and
// its 100-byte replies back, on a FakeToolBus line paced at 9600 baud whose
// every node answers its polls. The figure is round trips per second; beside
// it the share of the time the line carried bytes (the fake's busy-line time,
// bytes × 10 / 9600), whose goal is 75 %: the memory copies of the downhole
// memory utility ride on this line.
//
// The connection flood: 1,000 idle connections opened at once from another
// thread while a client asks the server for its version again and again. The
// figures are the time until every connection was taken or closed, and the
// client's longest round trip during the flood beside its round trip to the
// same server without a flood (goals: a few seconds, under 100 ms).
#include "bench/BenchMain.h"
#include "boxserver/MainWindow.h"
#include "comm/QMixContext.h"
#include "comm/QMixFrame.h"
#include "comm/UvrTcpServer.h"
#include "comm/UvrTcpSocket.h"
#include "tests/support/FakeToolBus.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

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

constexpr int floodConnections = 1000;
constexpr double goalRoundTripMs = 100;

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Opens the connections and waits until the server took each (it stays open)
// or closed it (end of stream); the descriptors of those still open are kept.
class ConnectionFlood {
public:
    explicit ConnectionFlood(quint16 port)
        : worker([this, port] { run(port); })
    {
    }
    ~ConnectionFlood()
    {
        worker.join();
        for (int fd : descriptors)
            ::close(fd);
    }
    bool settled() const { return done.load(); }
    int refused() const { return closedCount.load(); }

private:
    void run(quint16 port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        for (int i = 0; i < floodConnections; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
                if (fd >= 0)
                    ::close(fd);
                continue;
            }
            descriptors.push_back(fd);
        }
        // Those the server keeps stay silent; those it refuses end. Each is seen ending once.
        std::vector<pollfd> open;
        for (int fd : descriptors)
            open.push_back({fd, POLLIN, 0});
        const std::size_t served = std::size_t(std::min<qsizetype>(UvrTcpServer::maxClients, floodConnections));
        while (open.size() > served && ::poll(open.data(), open.size(), 10000) > 0) {
            std::erase_if(open, [this](const pollfd& p) {
                if (!(p.revents & (POLLIN | POLLHUP | POLLERR)))
                    return false;
                ++closedCount;
                return true;
            });
        }
        done.store(true);
    }

    std::vector<int> descriptors;
    std::atomic<int> closedCount{0};
    std::atomic<bool> done{false};
    std::thread worker;
};

struct RoundTrips {
    UvrTcpSocket client;
    int replies = 0;
    double longestMs = 0;

    explicit RoundTrips(quint16 port)
    {
        QObject::connect(&client, &UvrTcpSocket::receivedMessage, [this] { ++replies; });
        client.connectToHost(QHostAddress::LocalHost, port);
        client.waitForConnected(5000);
    }
    // One control round trip; its time in ms.
    double once()
    {
        QElapsedTimer clock;
        clock.start();
        const int expected = replies + 1;
        client.send("bench", "ver?");
        waitUntil([&] { return replies >= expected; });
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        longestMs = std::max(longestMs, ms);
        return ms;
    }
};

void BM_BoxServerConnectionFlood(benchmark::State& state)
{
    const quint16 port = freePort();
    QSettings().setValue("qbus", QString::fromUtf8(QJsonDocument(QJsonObject{{"device", "/dev/null-box"}}).toJson(QJsonDocument::Compact)));
    QSettings().setValue("network", port);
    boxserver::MainWindow server;
    server.show();
    RoundTrips plain(port);
    for (int i = 0; i < 20; ++i)
        plain.once();

    for (auto _ : state) {
        RoundTrips during(port);
        QElapsedTimer clock;
        clock.start();
        double settledS = 0;
        {
            ConnectionFlood flood(port);
            while (!flood.settled()) {
                during.once();
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            }
            settledS = double(clock.nsecsElapsed()) / 1e9;
            state.counters["refused"] = flood.refused();
        }
        state.SetIterationTime(settledS);
        state.counters["connections"] = floodConnections;
        state.counters["settled_s"] = settledS;
        state.counters["flood_rtt_max_ms"] = during.longestMs;
        state.counters["plain_rtt_max_ms"] = plain.longestMs;
        state.counters["goal_rtt_ms"] = goalRoundTripMs;
        state.counters["table_rows"] = server.findChild<QAbstractItemView*>() ? server.findChild<QAbstractItemView*>()->model()->rowCount() : -1;
    }
}
BENCHMARK(BM_BoxServerConnectionFlood)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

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
