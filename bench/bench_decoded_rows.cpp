// Complete decoded batches from the logger's events through the main window's
// handling into rows of a project file on disk, one row and one commit each,
// with WITS over UDP on; beside it, the same rows inserted and committed one
// by one through the SQLite C API.
#include "app/Logger.h"
#include "bench/MainWindowBench.h"
#include "bench/RawProjectFile.h"
#include "decoder/DecodedValue.h"
#include "project/MwdDatabase.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "session/SessionManager.h"
#include "session/WitsConnection.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr double goalBatchesPerSecond = 200;
constexpr int batchesPerRound = 500;

vMainWnd* currentWindow = nullptr;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

DecodedValue inclination(int i)
{
    DecodedValue dv;
    dv.parameterId = 0;
    dv.name = "Inc";
    dv.value = 10.0 + i % 80;
    dv.quality = 90;
    dv.complete = true;
    return dv;
}

// A logging table that takes the inclination, and WITS to a socket of our own.
MwdTable* prepareWell(const QString& file, const QUdpSocket& receiver)
{
    vMainWnd& window = *currentWindow;
    if (!window.openDatabase(file, true))
        return nullptr;
    MwdTrackHeader header;
    header.name = QStringLiteral("Probe");
    header.kind = MwdTrackHeader::Logging;
    header.number = 3;
    header.setColumns({MwdParam(QStringLiteral("Inc"))});
    SessionManager::instance()->witsConnection()->setSettings(QJsonObject{
        {"device", QJsonObject{{"transport", "udp"},
                               {"remote_udp", QStringLiteral("127.0.0.1:%1").arg(receiver.localPort())}}},
        {"route", QJsonArray{QJsonObject{{"name", "Inc"}, {"code", 713}, {"auto", true}}}}});
    return MwdTables::instance()->insert(header);
}

// The rows the window stored, again through sqlite3: one statement, one commit per row.
double rawInsertSeconds(const QString& file, const QList<MwdRecord>& rows)
{
    sqlite3* db = openRawProjectFile(file, 3);
    sqlite3_stmt* insert = prepareRawRowInsert(db);
    const auto start = std::chrono::steady_clock::now();
    for (const MwdRecord& row : rows)
        insertRawRow(insert, row, 4);
    const double seconds = secondsSince(start);
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return seconds;
}

void BM_DecodedBatchesIntoRows(benchmark::State& state)
{
    std::shared_ptr<Logger> logger = currentWindow->sharedLogger();
    QUdpSocket receiver;
    receiver.bind(QHostAddress::LocalHost, 0);
    double ours = 0;
    double raw = 0;
    int64_t batches = 0;
    int round = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        MwdTable* table = prepareWell(dir.filePath(QStringLiteral("well%1.db").arg(round)), receiver);
        if (!table) {
            state.SkipWithError("cannot create the project file");
            return;
        }
        const int tableId = table->header().trackId;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < batchesPerRound; ++i) {
            logger->decoded(inclination(i));
            QCoreApplication::sendPostedEvents(currentWindow);
        }
        const double seconds = secondsSince(start);
        state.SetIterationTime(seconds);
        ours += seconds;
        const MwdTable* stored = MwdTables::instance()->table(tableId);
        if (stored->rowCount() != batchesPerRound) {
            state.SkipWithError("a batch made no row");
            return;
        }
        raw += rawInsertSeconds(dir.filePath(QStringLiteral("raw%1.db").arg(round)), stored->copyOfRecords());
        while (receiver.hasPendingDatagrams())
            receiver.receiveDatagram();
        batches += batchesPerRound;
        ++round;
    }
    state.counters["batches_per_s"] = double(batches) / ours;
    state.counters["ref_sqlite_rows_per_s"] = double(batches) / raw;
    state.counters["goal_batches_per_s"] = goalBatchesPerSecond;
    state.counters["ratio_vs_ref"] = raw / ours; // goal: at least 1/3
}
BENCHMARK(BM_DecodedBatchesIntoRows)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksBesideMainWindow(argc, argv, currentWindow, false);
}
