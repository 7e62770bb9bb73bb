// Messages from a worker thread through the logger into the main window's
// shown session view, across trims, mixed with decoded batches rewritten in
// place; beside it, as many empty events posted to a receiver that does nothing.
#include "app/Logger.h"
#include "bench/MainWindowBench.h"
#include "downhole/AbstractTool.h"
#include "session/SessionView.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

namespace {

constexpr double goalMessagesPerSecond = 20000;
constexpr int messagesPerRound = 6000;   // more than a trim's worth

vMainWnd* currentWindow = nullptr;

class IdleReceiver : public QObject {
public:
    bool event(QEvent*) override { return true; }
};

std::vector<VarValue> decodedBatch()
{
    std::vector<VarValue> values;
    for (int i = 0; i < 8; ++i)
        values.push_back({"Var" + std::to_string(i), double(i), std::to_string(i) + ".00"});
    return values;
}

// Runs post() in a worker thread while the GUI thread delivers; between
// deliveries, duringDelivery() does the GUI thread's own share. Seconds taken.
template <class Post, class During>
double deliver(QObject* receiver, Post post, During duringDelivery)
{
    QElapsedTimer clock;
    clock.start();
    std::atomic<bool> done{false};
    std::thread worker([&] {
        post();
        done = true;
    });
    while (!done.load()) {
        QCoreApplication::processEvents();
        duringDelivery();
    }
    worker.join();
    QCoreApplication::sendPostedEvents(receiver);
    return double(clock.nsecsElapsed()) / 1e9;
}

void BM_LoggerIntoSessionView(benchmark::State& state)
{
    vMainWnd& window = *currentWindow;
    SessionView* view = window.sessionView();
    std::shared_ptr<Logger> logger = window.sharedLogger();
    const std::vector<VarValue> batch = decodedBatch();
    IdleReceiver idle;
    double loggerSeconds = 0;
    double emptySeconds = 0;
    int64_t messages = 0;
    int reports = 0;
    for (auto _ : state) {
        loggerSeconds += deliver(
            &window,
            [&] {
                for (int i = 0; i < messagesPerRound; ++i) {
                    const QString text = QStringLiteral("message %1").arg(i);
                    if (i % 7 == 0)
                        logger->error(text);
                    else
                        logger->info(text);
                }
            },
            [&] {
                // A batch grows through three reports, then completes.
                ++reports;
                view->addDecodedValues(batch, 80, reports % 4 == 0);
            });
        emptySeconds += deliver(
            &idle,
            [&] {
                for (int i = 0; i < messagesPerRound; ++i)
                    QCoreApplication::postEvent(&idle, new QEvent(QEvent::User));
            },
            [] {});
        messages += messagesPerRound;
    }
    state.counters["msg_per_s"] = double(messages) / loggerSeconds;
    state.counters["ref_empty_events_per_s"] = double(messages) / emptySeconds;
    state.counters["goal_msg_per_s"] = goalMessagesPerSecond;
    state.counters["rows_now"] = view->model()->rowCount();
}
BENCHMARK(BM_LoggerIntoSessionView)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksBesideMainWindow(argc, argv, currentWindow, true);
}
