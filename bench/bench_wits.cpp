// Logging rows sent as WITS records over UDP on loopback, with every send
// logged (and the log trimmed); beside it, the same packet written to the
// same socket kind with plain QUdpSocket::writeDatagram.
#include "bench/BenchMain.h"
#include "decoder/AbstractLogger.h"
#include "project/MwdRecord.h"
#include "project/MwdTrackHeader.h"
#include "session/WitsConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QUdpSocket>

#include <benchmark/benchmark.h>

namespace {

// These goals are only reported beside the measured counters; missing them does not fail the
// benchmark.
constexpr double goalPacketsPerSecond = 20000;
constexpr double goalRatioToReference = 3;
// Each timed round sends this many packets by each path, so the ten fixed iterations below send
// 50,000 packets of each kind.
constexpr int packetsPerRound = 5000;

// Holds the per-well store in memory.
class MemoryLogger : public AbstractLogger {
public:
    void error(const QString&) override {}
    void info(const QString&) override {}
    void pressure(double) override {}
    void pumps(bool, int) override {}
    void decoded(const DecodedValue&) override {}
    QVariant value(std::string_view, int) override { return stored; }
    void setValue(std::string_view, const QVariant& value, int) override { stored = value; }

    QVariant stored;
};

void BM_SendRecordOverUdp(benchmark::State& state)
{
    QUdpSocket receiver; // bound and never read: the kernel drops what does not fit
    // Port 0 lets the system choose a free port. The chosen port goes into the connection's remote
    // address and is also the reference socket's target, so both paths send to the same place.
    receiver.bind(QHostAddress::LocalHost, 0);
    const QString address = QStringLiteral("127.0.0.1:%1").arg(receiver.localPort());
    auto logger = std::make_shared<MemoryLogger>();
    logger->stored = QVariant::fromValue(QJsonObject{
        {"ACTCOD", 2},
        {"device", QJsonObject{{"transport", "udp"}, {"remote_udp", address}}},
        {"route", QJsonArray{QJsonObject{{"name", "GR"}, {"code", 824}}}},
    });
    WitsConnection wits(logger);

    MwdTrackHeader header;
    header.kind = MwdTrackHeader::Logging;
    MwdParam gr;
    gr.name = gr.las_name = QStringLiteral("GR");
    header.setColumns({gr});
    MwdRecord row;
    row.setDateTime(QDateTime::currentDateTimeUtc());
    row.values[1] = 1234.5;
    row.values[3] = 55.5;
    const QByteArray packet("&&\r\n08010000\r\n080200\r\n08038\r\n08040\r\n0805240501\r\n0806123456\r\n08072\r\n"
                            "08081234.50\r\n08211234.50\r\n082455.50\r\n!!\r\n");
    QUdpSocket plain;

    double witsSeconds = 0;
    double plainSeconds = 0;
    int64_t packets = 0;
    int64_t refused = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < packetsPerRound; ++i)
            refused += !wits.sendRecord(header, row, true);
        witsSeconds += double(clock.nsecsElapsed()) / 1e9;
        // The same timer is reset, so the plain loop is timed on its own and the wits time stays
        // out of it.
        clock.restart();
        for (int i = 0; i < packetsPerRound; ++i)
            plain.writeDatagram(packet, QHostAddress::LocalHost, receiver.localPort());
        plainSeconds += double(clock.nsecsElapsed()) / 1e9;
        packets += packetsPerRound;
        // Queued socket events run between rounds, outside both timed loops, so neither rate pays
        // for them.
        QCoreApplication::processEvents();
    }
    // Both rates use only the summed time of their own loops. For example, 50,000 packets in 2.5 s
    // of wits time gives 20,000 pkt/s, exactly the goal.
    const double rate = double(packets) / witsSeconds;
    const double reference = double(packets) / plainSeconds;
    state.counters["pkt_per_s"] = rate;
    state.counters["ref_plain_udp_pkt_per_s"] = reference;
    state.counters["goal_pkt_per_s"] = goalPacketsPerSecond;
    // This is how many times faster the plain writes are. With 60,000 plain and 20,000 wits
    // packets per second it is 3, equal to the goal value.
    state.counters["ref_over_pkt"] = reference / rate;
    state.counters["goal_ref_over_pkt"] = goalRatioToReference;
    state.counters["refused"] = double(refused);
}
// The iteration count is fixed so the totals are always 50,000 packets per path, and wall-clock
// time is reported.
BENCHMARK(BM_SendRecordOverUdp)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksIn<QCoreApplication>(argc, argv);
}
