#include "project/gui/ProjectBackup.h"

#include "base/BackgroundRemoval.h"
#include "base/BackupZip.h"
#include "base/IoErrorText.h"
#include "base/KeptFiles.h"
#include "project/ProjectFileCopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

namespace {

constexpr int kStageSteps = 1000; // the copy, then the archive, each this share of the bar
constexpr int kZipTickMs = 50;

// The texts of the backup, in a translation context of their own.
struct ProjectBackup {
    Q_DECLARE_TR_FUNCTIONS(ProjectBackup)
};

int share(qint64 done, qint64 total)
{
    return total > 0 ? int(std::min<qint64>(kStageSteps, kStageSteps * done / total)) : 0;
}

// What ended a stage before its work did.
enum class Stop { None, Cancel, Quit };

// The progress window, a child of the window that asked, which may go meanwhile.
using Progress = QPointer<QProgressDialog>;

// Runs step from the event loop every intervalMs until it returns false;
// events are handled between steps. Cancel in the progress window ends it
// early, and so does its window going (as Cancel) or the program quitting,
// which ends every event loop.
Stop stepFromEventLoop(const Progress& progress, int intervalMs, const std::function<bool()>& step)
{
    QEventLoop loop;
    bool ended = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        if (progress && !progress->wasCanceled() && step())
            return;
        ended = true;
        loop.quit();
    });
    timer.start(intervalMs);
    loop.exec();
    if (!ended)
        return Stop::Quit;
    return !progress || progress->wasCanceled() ? Stop::Cancel : Stop::None;
}

// Why a stage that was stopped did not finish.
QString stopReason(Stop stop)
{
    return stop == Stop::Quit ? ProjectBackup::tr("the program is closing")
                              : ProjectBackup::tr("cancelled by the operator");
}

BackupOutcome copyProject(const QString& target, const Progress& progress, QString* error)
{
    ProjectFileCopy copy(target);
    const Stop stop = stepFromEventLoop(progress, 0, [&] {
        const bool more = copy.step();
        progress->setValue(share(copy.pagesDone(), copy.pageCount()));
        return more;
    });
    if (copy.isComplete())
        return BackupOutcome::Written;
    QString reason = copy.errorText().isEmpty() ? stopReason(stop) : copy.errorText();
    if (copy.targetFull())
        reason = ProjectBackup::tr("the disk of the temporary copy \"%1\" is full (%2)")
                     .arg(QDir::toNativeSeparators(target), copy.errorText());
    *error = ProjectBackup::tr("Cannot copy the project file: %1").arg(reason);
    return stop == Stop::Cancel ? BackupOutcome::Cancelled : BackupOutcome::Failed;
}

BackupOutcome zipCopy(const QString& copyPath, const QString& fileName, const QString& entryName,
                      const Progress& progress, QString* error)
{
    const qint64 total = QFileInfo(copyPath).size();
    std::atomic<qint64> zipped{0};
    std::atomic<bool> stopped{false};
    std::atomic<bool> finished{false};
    bool written = false;
    QString reason;
    const std::unique_ptr<QThread> worker(QThread::create([&] {
        {
            BackupZip zip(fileName); // gone, a partial archive with it, before finished is told
            QFile copy(copyPath);
            written = zip.addFile(entryName, &copy,
                                  [&](qint64 read) {
                                      zipped.store(read, std::memory_order_relaxed);
                                      return !stopped.load(std::memory_order_relaxed);
                                  })
                      && zip.close();
            if (!written)
                reason = zip.errorString();
        }
        finished.store(true, std::memory_order_release);
    }));
    worker->start();
    const Stop stop = stepFromEventLoop(progress, kZipTickMs, [&] {
        progress->setValue(kStageSteps + share(zipped.load(std::memory_order_relaxed), total));
        return !finished.load(std::memory_order_acquire);
    });
    stopped.store(stop != Stop::None, std::memory_order_relaxed);
    worker->wait();
    // Acquires what the worker wrote (written, reason) for the sanitizer, which
    // does not see the wait's own lock.
    finished.load(std::memory_order_acquire);
    // A stop that came after the archive was in place leaves it there: it is whole.
    if (written)
        return BackupOutcome::Written;
    if (stop != Stop::None)
        reason = stopReason(stop);
    *error = ProjectBackup::tr("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(fileName), reason);
    return stop == Stop::Cancel ? BackupOutcome::Cancelled : BackupOutcome::Failed;
}

} // namespace

BackupOutcome writeProjectBackup(QWidget* parent, const QString& fileName, const QString& entryName, QString* error)
{
    // Refused before the copy is made: the archive would be put in place of a file the
    // open project keeps (the project file itself, its log or the log's index).
    if (const QString refusal = KeptFiles::refusalToWrite(fileName); !refusal.isEmpty()) {
        *error = refusal;
        return BackupOutcome::Failed;
    }
    QTemporaryFile copy;
    copy.setAutoRemove(false); // removed below, off the GUI thread
    if (!copy.open()) {
        *error = ProjectBackup::tr("Cannot make a temporary file: %1").arg(ioErrorText(copy.errorString()));
        return BackupOutcome::Failed;
    }
    copy.close(); // the name is kept; SQLite writes the copy into it
    const QString copyPath = copy.fileName();
    BackupOutcome outcome = BackupOutcome::Failed;
    {
        const Progress progress = new QProgressDialog(ProjectBackup::tr("Making the backup copy..."),
                                                      ProjectBackup::tr("Cancel"), 0, 2 * kStageSteps, parent);
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(1000);
        progress->setAutoReset(false);
        outcome = copyProject(copyPath, progress, error);
        if (outcome == BackupOutcome::Written)
            outcome = zipCopy(copyPath, fileName, entryName, progress, error);
        delete progress.data();
    }
    // Left behind only if its own folder refuses; the backup itself stands as told.
    removeFileInBackground(copyPath);
    return outcome;
}
