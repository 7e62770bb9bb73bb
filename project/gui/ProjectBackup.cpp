#include "project/gui/ProjectBackup.h"

#include "base/BackupZip.h"
#include "project/ProjectFileCopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

namespace {

constexpr int kStageSteps = 1000; // the copy, then the archive, each this share of the bar

// The translation context of the backup's texts.
struct ProjectBackup {
    Q_DECLARE_TR_FUNCTIONS(ProjectBackup)
};

int share(qint64 done, qint64 total)
{
    return total > 0 ? int(std::min<qint64>(kStageSteps, kStageSteps * done / total)) : 0;
}

// Runs step from the event loop until it returns false; events are handled between steps.
void stepFromEventLoop(const std::function<bool()>& step)
{
    QEventLoop loop;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        if (!step())
            loop.quit();
    });
    timer.start(0);
    loop.exec();
}

bool copyProject(const QString& target, QProgressDialog& progress, QString* error)
{
    ProjectFileCopy copy(target);
    stepFromEventLoop([&] {
        const bool more = copy.step();
        progress.setValue(share(copy.pagesDone(), copy.pageCount()));
        return more;
    });
    if (!copy.isComplete())
        *error = ProjectBackup::tr("Cannot copy the project file: %1").arg(copy.errorText());
    return copy.isComplete();
}

bool zipCopy(const QString& copyPath, const QString& fileName, const QString& entryName, QProgressDialog& progress,
             QString* error)
{
    const qint64 total = QFileInfo(copyPath).size();
    std::atomic<qint64> zipped{0};
    bool written = false;
    QString reason;
    const std::unique_ptr<QThread> worker(QThread::create([&] {
        BackupZip zip(fileName);
        QFile copy(copyPath);
        written = zip.addFile(entryName, &copy, &zipped) && zip.close();
        if (!written)
            reason = zip.errorString();
    }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &progress,
                     [&] { progress.setValue(kStageSteps + share(zipped.load(std::memory_order_relaxed), total)); });
    ticker.start(100);
    worker->start();
    loop.exec();
    worker->wait();
    if (!written)
        *error = ProjectBackup::tr("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(fileName), reason);
    return written;
}

} // namespace

bool writeProjectBackup(QWidget* parent, const QString& fileName, const QString& entryName, QString* error)
{
    QTemporaryFile copy;
    if (!copy.open()) {
        *error = ProjectBackup::tr("Cannot make a temporary file: %1").arg(copy.errorString());
        return false;
    }
    copy.close(); // the name is kept; SQLite writes the copy into it
    QProgressDialog progress(ProjectBackup::tr("Making the backup copy..."), QString(), 0, 2 * kStageSteps, parent);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(1000);
    return copyProject(copy.fileName(), progress, error) && zipCopy(copy.fileName(), fileName, entryName, progress, error);
}
