#include "base/BackgroundWork.h"

#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

constexpr int kSteps = 1000;
constexpr int kTickMs = 50;
// Work that ends sooner shows no window at all.
constexpr int kShownAfterMs = 500;

} // namespace

BackgroundWork::End BackgroundWork::run(QWidget* parent, const QString& label, qint64 total,
                                        const std::function<void(const Report&)>& work)
{
    std::atomic<qint64> done{0};
    std::atomic<bool> stopped{false};
    std::atomic<bool> finished{false};
    const Report report = [&](qint64 now) {
        done.store(now, std::memory_order_relaxed);
        return !stopped.load(std::memory_order_relaxed);
    };
    // Made with new: a parent that goes meanwhile takes it along, which ends the wait as a Cancel.
    const QPointer<QProgressDialog> progress = new QProgressDialog(label, tr("Cancel"), 0, kSteps, parent);
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(kShownAfterMs);
    progress->setAutoReset(false);
    progress->setAutoClose(false);
    const std::unique_ptr<QThread> worker(QThread::create([&] {
        work(report);
        finished.store(true, std::memory_order_release);
    }));
    QEventLoop loop;
    bool ended = false;
    bool cancelled = false;
    const auto end = [&] {
        ended = true;
        loop.quit();
    };
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        if (!progress || progress->wasCanceled()) {
            cancelled = true;
            end();
            return;
        }
        // In kibibytes, so that a file of terabytes does not overflow the product.
        const qint64 step = kSteps * (done.load(std::memory_order_relaxed) / 1024) / std::max<qint64>(total / 1024, 1);
        progress->setValue(int(std::clamp<qint64>(step, 0, kSteps - 1)));
        if (finished.load(std::memory_order_acquire))
            end();
    });
    QObject::connect(worker.get(), &QThread::finished, &loop, end);
    timer.start(kTickMs);
    worker->start();
    loop.exec();
    stopped.store(true, std::memory_order_relaxed);
    worker->wait();
    // Acquires what the work wrote for the sanitizer, which does not see the wait's own lock.
    finished.load(std::memory_order_acquire);
    if (progress && progress->wasCanceled())
        cancelled = true;
    delete progress.data();
    // The operator's Cancel holds even when the work was through by then: nothing of it is taken.
    return !ended ? End::Quit : cancelled ? End::Cancelled : End::Done;
}
